/*
 * Builds small effect models: a bullet and its trail, muzzle flash, hit mark, confetti and an
 * escape marker. Each function registers colours with a ModelBuilder, adds shapes in those slots
 * and returns the built model, with no state kept between calls. Star and Ring supply 2D outlines
 * and positions. The bullet and flash point along +Z, and the trail runs back along -Z.
 */
#include "game/art/world/effect_art.h"

#include <cmath>

namespace game::art::world {
namespace {

using engine::Vec2;
constexpr float kPi = 3.14159265f;

// Alternates outer and inner radii over 2 * points corners, starting straight up. Six points give
// corners 30 degrees apart; `turn` rotates the whole star, in radians.
std::vector<Vec2> Star(int points, float outer, float inner, float turn = 0) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = turn + kPi / 2 + kPi * float(i) / float(points);
        float r = i % 2 ? inner : outer;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

std::vector<Vec2> Ring(float radius, int segments) {
    std::vector<Vec2> v;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        v.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return v;
}

}  // namespace

ArtModel DrawBullet() {
    ModelBuilder b;
    int copper = b.Colour(Colour(0xFFD27A)), tip = b.Colour(Colour(0xFFF4D6));
    // The case spans z = -0.015 to 0.003, and the tip's base starts exactly at 0.003.
    b.Tube(copper, 0.006f, 0.018f, {0, 0, -0.006f}, 8);
    b.Cone(tip, 0.006f, 0.014f, Place({0, 0, 0.003f}), 8);
    return b.Build("Bullet");
}

ArtModel DrawBulletTrail(float length) {
    ModelBuilder b;
    // See-through parts draw in slot order without depth writes: the glow first, the core over it.
    int glow = b.Colour(Colour(0xFFB347, 0.45f)), core = b.Colour(Colour(0xFFFBE8, 0.95f));
    // Cones pointing back from the bullet: a thin bright core inside a wider soft glow.
    b.Cone(core, 0.007f, length, Place({0, 0, 0}, {0, 180, 0}), 6);
    // At length 1 the glow runs from 0.005 to -0.695, while the core reaches -1 and tapers out
    // beyond it.
    b.Cone(glow, 0.016f, length * 0.7f, Place({0, 0, 0.005f}, {0, 180, 0}), 6);
    return b.Build("BulletTrail");
}

ArtModel DrawMuzzleFlash() {
    ModelBuilder b;
    int flame = b.Colour(Colour(0xFF9F1C, 0.8f)), hot = b.Colour(Colour(0xFFF6C8, 0.95f));
    b.Prism(flame, Star(6, 0.06f, 0.022f), 0.004f, Place({0, 0, 0}));
    // Points are 60 degrees apart, so a 30 degree turn sets the hot star's points in the gaps of
    // the flame's.
    b.Prism(hot, Star(6, 0.03f, 0.014f, kPi / 6), 0.006f, Place({0, 0, -0.002f}));
    b.Cone(flame, 0.025f, 0.11f, Place({0, 0, 0}), 6);
    return b.Build("MuzzleFlash");
}

ArtModel DrawHitMark() {
    ModelBuilder b;
    int red = b.Colour(Colour(0xE0533D, 0.9f)), white = b.Colour(Colour(0xFFFFFF, 0.95f));
    b.Prism(red, Star(8, 0.08f, 0.03f), 0.004f, Place({0, 0, 0}));
    // The 22.5 degree turn places the four white points midway between red ones, which are 45
    // degrees apart.
    b.Prism(white, Star(4, 0.04f, 0.012f, kPi / 8), 0.006f, Place({0, 0, -0.003f}));
    return b.Build("HitMark");
}

ArtModel DrawConfetti(int index) {
    static const unsigned kColours[kConfettiColours] = {0xF5C542, 0xF29E38, 0x2BA39B,
                                                        0xE0533D, 0x6EC6F5, 0xF28DB2};
    ModelBuilder b;
    // The double modulo keeps negative indices in range: with six colours, -1 gives -1, then 5,
    // the last entry.
    int c = b.Colour(
        Colour(kColours[((index % kConfettiColours) + kConfettiColours) % kConfettiColours]));
    b.Box(c, {0.05f, 0.08f, 0.004f}, {0, 0, 0});
    return b.Build("Confetti");
}

ArtModel DrawEscapeMarker() {
    ModelBuilder b;
    int red = b.Colour(Colour(0xE0533D)), white = b.Colour(Colour(0xF6F3EA));
    // The arrow points down at the spot: a shaft and a head, with a white band; the ring below.
    b.Prism(red, {{-0.12f, 0.0f}, {0.0f, -0.22f}, {0.12f, 0.0f}}, 0.06f, Place({0, 0.72f, 0}));
    b.Box(red, {0.1f, 0.5f, 0.06f}, {0, 0.97f, 0});
    b.Box(white, {0.104f, 0.07f, 0.064f}, {0, 1.05f, 0});
    // Sixteen boxes 0.19 m long overlap slightly on a circumference of about 2.83 m, closing the
    // ring. Each p.y is used as Z. The angle is negated because a positive turn about Y carries X
    // towards -Z; the extra 90 lays each box along the circle.
    for (const Vec2& p : Ring(0.45f, 16))
        b.Box(red, {0.19f, 0.04f, 0.09f}, {p.x, 0.02f, p.y},
              {0, -(std::atan2(p.y, p.x) * 57.29578f + 90), 0});
    return b.Build("EscapeMarker");
}

}  // namespace game::art::world
