#include "game/art/world/pendant_art.h"

#include <cmath>

namespace game::art::world {
namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265f;
constexpr float kCord = 0.022f;  // cord length above the charm

/// The ring the cord hangs from and the cord itself.
void Cord(ModelBuilder& b, int metal, int cord) {
    b.Tube(metal, 0.0045f, 0.003f, {0, 0, 0}, 6, false, {0, 90, 0});
    b.Tube(cord, 0.0016f, kCord, {0, -kCord / 2, 0}, 5, true);
}

std::vector<Vec2> StarOutline(int points, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * float(i) / float(points);
        float r = i % 2 ? inner : outer;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

std::vector<Vec2> Circle(float radius, int segments) {
    std::vector<Vec2> v;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        v.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return v;
}

PendantArt StarCharm() {
    ModelBuilder b;
    int gold = b.Colour(Colour(0xF5C542)), dark = b.Colour(Colour(0x2A2C30));
    int shine = b.Colour(Colour(0xFFF1B8));
    Cord(b, gold, dark);
    const float c = kCord + 0.017f;
    b.Prism(gold, StarOutline(5, 0.018f, 0.008f), 0.006f, Place({0, -c, 0}));
    b.Prism(shine, StarOutline(5, 0.007f, 0.003f), 0.0076f, Place({0, -c, 0}));
    return {b.Build("Pendant_Star"), c, "star"};
}

PendantArt Die() {
    ModelBuilder b;
    int white = b.Colour(Colour(0xF2F2F2)), red = b.Colour(Colour(0xD62828));
    int metal = b.Colour(Colour(0xB4BAC6)), dark = b.Colour(Colour(0x2A2C30));
    Cord(b, metal, dark);
    const float s = 0.02f, c = kCord + s * 0.5f + 0.002f;
    // Hung from the middle of a face, a little turned so that two faces show.
    const Vec3 turn{0, 25, 0};
    const engine::Mat4 die = Place({0, -c, 0}, turn);
    b.Box(white, Vec3(s), {0, -c, 0}, turn);
    auto pip = [&](Vec3 local) {
        b.Sphere(red, 0.0026f, Vec3(die * engine::Vec4(local, 1)), 6, 4);
    };
    const float f = s / 2;
    pip({0, 0, -f});            // one on the front
    pip({-f, 0.005f, 0.005f});  // two on the left
    pip({-f, -0.005f, -0.005f});
    for (float t : {-0.0055f, 0.0f, 0.0055f}) pip({t, -f, -t});  // three underneath
    return {b.Build("Pendant_Die"), c, "die"};
}

PendantArt Crystal() {
    ModelBuilder b;
    int ice = b.Colour(Colour(0x6EC6F5)), deep = b.Colour(Colour(0x1D5FD1));
    int metal = b.Colour(Colour(0xE6E9EE)), dark = b.Colour(Colour(0x2A2C30));
    Cord(b, metal, dark);
    // A long double point: a short six-sided cone up to the cord, a long one down.
    const float widest = kCord + 0.012f;
    b.Cone(ice, 0.012f, 0.012f, Place({0, -widest, 0}, {-90, 0, 0}), 6);
    b.Cone(deep, 0.012f, 0.034f, Place({0, -widest, 0}, {90, 0, 0}), 6);
    b.Tube(metal, 0.0035f, 0.004f, {0, -kCord - 0.001f, 0}, 6, true);
    return {b.Build("Pendant_Crystal"), widest + 0.006f, "crystal"};
}

PendantArt Cartridge() {
    ModelBuilder b;
    int brass = b.Colour(Colour(0xD9A934)), copper = b.Colour(Colour(0xB8693A));
    int dark = b.Colour(Colour(0x2A2C30));
    Cord(b, brass, dark);
    // A rifle cartridge hanging bullet down: rim, case, neck and the pointed bullet.
    const float top = kCord;
    b.Tube(brass, 0.0056f, 0.002f, {0, -top - 0.001f, 0}, 8, true);
    b.Tube(brass, 0.005f, 0.03f, {0, -top - 0.017f, 0}, 8, true);
    b.Cone(brass, 0.005f, 0.004f, Place({0, -top - 0.032f, 0}, {90, 0, 0}), 8);
    b.Tube(copper, 0.003f, 0.006f, {0, -top - 0.037f, 0}, 8, true);
    b.Cone(copper, 0.003f, 0.012f, Place({0, -top - 0.04f, 0}, {90, 0, 0}), 8);
    return {b.Build("Pendant_Cartridge"), top + 0.024f, "cartridge"};
}

PendantArt Clover() {
    ModelBuilder b;
    int leaf = b.Colour(Colour(0x2A9D4A)), light = b.Colour(Colour(0x7FD08A));
    int metal = b.Colour(Colour(0xE6E9EE)), dark = b.Colour(Colour(0x2A2C30));
    Cord(b, metal, dark);
    // Four round leaves in a cross and a short stem, flat like a cut-out.
    const float c = kCord + 0.019f;
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 2 * float(i);
        const Vec3 at{0.011f * std::cos(a), -c + 0.011f * std::sin(a), 0};
        b.Prism(leaf, Circle(0.0072f, 10), 0.004f, Place(at));
    }
    b.Prism(light, Circle(0.004f, 8), 0.005f, Place({0, -c, 0}));
    b.Box(leaf, {0.003f, 0.012f, 0.003f}, {0.003f, -c - 0.017f, 0}, {0, 0, 20});
    return {b.Build("Pendant_Clover"), c, "clover"};
}

PendantArt Bear() {
    ModelBuilder b;
    int fur = b.Colour(Colour(0x7A4B2A)), snout = b.Colour(Colour(0xE3C9A1));
    int eye = b.Colour(Colour(0x1A1A1A)), metal = b.Colour(Colour(0xE6E9EE));
    Cord(b, metal, eye);
    // A bear's head: round face, two round ears above, a light snout with a black nose.
    const float c = kCord + 0.016f;
    b.Sphere(fur, 0.014f, {0, -c, 0}, 10, 7, {1.05f, 0.92f, 0.8f});
    for (float side : {-1.0f, 1.0f}) {
        b.Sphere(fur, 0.0068f, {side * 0.0125f, -c + 0.0115f, 0}, 8, 5);
        b.Sphere(eye, 0.0018f, {side * 0.0048f, -c + 0.003f, -0.0102f}, 6, 4);
    }
    b.Sphere(snout, 0.0058f, {0, -c - 0.004f, -0.009f}, 8, 5, {1, 0.8f, 0.7f});
    b.Sphere(eye, 0.002f, {0, -c - 0.0025f, -0.0128f}, 6, 4);
    return {b.Build("Pendant_Bear"), c, "bear"};
}

}  // namespace

PendantArt DrawPendant(int design) {
    switch ((design < 0 ? 0 : design) % kPendantDesigns) {
        case 1:
            return Die();
        case 2:
            return Crystal();
        case 3:
            return Cartridge();
        case 4:
            return Clover();
        case 5:
            return Bear();
        default:
            return StarCharm();
    }
}

}  // namespace game::art::world
