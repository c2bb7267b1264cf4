#include "game/art/world/weapon_art.h"

namespace game::art::world {
namespace {

struct Palette {
    int body, metal, dark, accent, glass;
};

Palette Paint(ModelBuilder& b, unsigned body, unsigned metal, unsigned dark, unsigned accent) {
    return {b.Colour(Colour(body)), b.Colour(Colour(metal)), b.Colour(Colour(dark)),
            b.Colour(Colour(accent)), b.Colour(Colour(0x7FD3F0))};
}

/// A telescopic sight above the receiver: tube, two bells, turrets and the two rings.
void Scope(ModelBuilder& b, const Palette& p, float z0, float z1, float radius, float height) {
    const float mid = (z0 + z1) / 2, len = z1 - z0;
    b.Tube(p.dark, radius, len * 0.6f, {0, height, mid}, 10);
    b.Tube(p.dark, radius * 1.45f, len * 0.22f, {0, height, z1 - len * 0.11f}, 10);
    b.Tube(p.dark, radius * 1.25f, len * 0.18f, {0, height, z0 + len * 0.09f}, 10);
    b.Tube(p.glass, radius * 1.3f, 0.004f, {0, height, z1 + 0.002f}, 10);
    b.Tube(p.metal, radius * 0.55f, radius * 1.6f, {0, height + radius * 1.1f, mid}, 6, true);
    b.Tube(p.metal, radius * 0.5f, radius * 1.4f, {radius * 1.1f, height, mid}, 6, false,
           {0, 90, 0});
    for (float z : {mid - len * 0.22f, mid + len * 0.22f})
        b.Box(p.metal, {radius * 1.6f, height * 0.45f, 0.018f}, {0, height * 0.775f, z});
}

/// Trigger guard and trigger, the same on every rifle but for the colour.
void Trigger(ModelBuilder& b, int colour) {
    b.Box(colour, {0.012f, 0.008f, 0.07f}, {0, -0.05f, 0.005f});
    b.Box(colour, {0.012f, 0.04f, 0.008f}, {0, -0.032f, 0.04f});
    b.Box(colour, {0.006f, 0.028f, 0.006f}, {0, -0.026f, 0.012f}, {-15, 0, 0});
}

RifleArt Classic() {
    // A bolt-action hunting rifle: long wooden stock in one piece, a slim long barrel, the bolt
    // handle sticking out on the right, no magazine below.
    ModelBuilder b;
    Palette p = Paint(b, 0x8A5A32, 0x4A5058, 0x23262C, 0xC8A46A);
    b.Box(p.body, {0.05f, 0.07f, 0.52f}, {0, -0.005f, 0.12f});              // fore-end and action
    b.Box(p.body, {0.045f, 0.1f, 0.3f}, {0, -0.035f, -0.28f}, {-8, 0, 0});  // butt
    b.Box(p.body, {0.046f, 0.13f, 0.09f}, {0, -0.06f, -0.43f}, {-8, 0, 0});
    b.Box(p.dark, {0.048f, 0.132f, 0.02f}, {0, -0.064f, -0.485f}, {-8, 0, 0});  // butt pad
    b.Box(p.body, {0.04f, 0.09f, 0.05f}, {0, -0.055f, -0.06f}, {20, 0, 0});     // wrist
    b.Box(p.metal, {0.036f, 0.04f, 0.2f}, {0, 0.045f, 0.0f});                   // receiver
    b.Tube(p.metal, 0.011f, 0.62f, {0, 0.045f, 0.41f}, 8);
    b.Tube(p.metal, 0.015f, 0.06f, {0, 0.045f, 0.12f}, 8);
    b.Tube(p.metal, 0.006f, 0.05f, {0.03f, 0.05f, -0.06f}, 6, false, {0, 90, 0});  // bolt
    b.Sphere(p.metal, 0.011f, {0.058f, 0.05f, -0.06f}, 6, 4);
    Trigger(b, p.metal);
    Scope(b, p, -0.12f, 0.2f, 0.016f, 0.11f);
    return {b.Build("Rifle_Classic"), {0, 0.045f, 0.72f}, {0, -0.045f, 0.3f}, "classic"};
}

RifleArt Carbine() {
    // A short carbine: skeleton stock of three bars, a curved magazine, a stubby barrel with a
    // muzzle brake.
    ModelBuilder b;
    Palette p = Paint(b, 0x8F8452, 0x3C4046, 0x24272C, 0xB5A46A);
    b.Box(p.dark, {0.045f, 0.07f, 0.3f}, {0, 0.02f, 0.02f});  // receiver
    b.Box(p.body, {0.05f, 0.06f, 0.22f}, {0, 0.02f, 0.27f});  // handguard
    b.Tube(p.metal, 0.011f, 0.22f, {0, 0.025f, 0.48f}, 8);
    b.Box(p.metal, {0.034f, 0.03f, 0.06f}, {0, 0.025f, 0.61f});             // brake
    b.Box(p.dark, {0.03f, 0.08f, 0.04f}, {0, -0.05f, -0.06f}, {18, 0, 0});  // grip
    // Curved magazine: three boxes bending forward.
    b.Box(p.body, {0.03f, 0.07f, 0.055f}, {0, -0.04f, 0.1f}, {-8, 0, 0});
    b.Box(p.body, {0.03f, 0.07f, 0.055f}, {0, -0.1f, 0.115f}, {-22, 0, 0});
    b.Box(p.body, {0.03f, 0.06f, 0.055f}, {0, -0.155f, 0.14f}, {-36, 0, 0});
    // Skeleton stock: top bar, bottom bar, butt plate.
    b.Box(p.metal, {0.014f, 0.014f, 0.26f}, {0, 0.035f, -0.25f});
    b.Box(p.metal, {0.014f, 0.014f, 0.28f}, {0, -0.04f, -0.25f}, {-12, 0, 0});
    b.Box(p.dark, {0.035f, 0.12f, 0.025f}, {0, -0.01f, -0.38f});
    Trigger(b, p.dark);
    Scope(b, p, -0.06f, 0.16f, 0.014f, 0.09f);
    return {b.Build("Rifle_Carbine"), {0, 0.025f, 0.64f}, {0, -0.01f, 0.36f}, "carbine"};
}

RifleArt Bullpup() {
    // A bullpup: the action and magazine sit behind the grip, so the rifle is short and tall
    // with a thick barrel shroud and a carry handle.
    ModelBuilder b;
    Palette p = Paint(b, 0xC9B27C, 0x4B4F55, 0x2A2C30, 0x8C7A4E);
    b.Box(p.body, {0.06f, 0.12f, 0.5f}, {0, 0.0f, -0.08f});                // one-piece body
    b.Box(p.body, {0.058f, 0.05f, 0.14f}, {0, -0.07f, -0.24f});            // cheek and butt
    b.Box(p.dark, {0.062f, 0.15f, 0.025f}, {0, -0.02f, -0.34f});           // butt pad
    b.Box(p.dark, {0.03f, 0.1f, 0.045f}, {0, -0.1f, 0.0f}, {15, 0, 0});    // grip
    b.Box(p.dark, {0.032f, 0.12f, 0.06f}, {0, -0.11f, -0.16f});            // magazine behind
    b.Box(p.dark, {0.05f, 0.04f, 0.05f}, {0, -0.09f, 0.1f}, {-20, 0, 0});  // fore grip
    b.Tube(p.body, 0.026f, 0.22f, {0, 0.02f, 0.28f}, 8);                   // shroud
    b.Tube(p.metal, 0.012f, 0.16f, {0, 0.02f, 0.46f}, 8);
    b.Box(p.dark, {0.02f, 0.05f, 0.28f}, {0, 0.085f, -0.02f});  // carry handle
    Trigger(b, p.dark);
    Scope(b, p, -0.1f, 0.14f, 0.018f, 0.14f);
    return {b.Build("Rifle_Bullpup"), {0, 0.02f, 0.54f}, {0, -0.03f, 0.24f}, "bullpup"};
}

RifleArt Heavy() {
    // A heavy long-range rifle: a very long barrel with a big square brake, a bipod folded
    // down, a box magazine and a thumbhole stock with a raised cheek piece.
    ModelBuilder b;
    Palette p = Paint(b, 0x3E5A3A, 0x454A50, 0x1F2226, 0x6E8A4E);
    b.Box(p.dark, {0.06f, 0.08f, 0.36f}, {0, 0.02f, 0.06f});  // receiver
    b.Box(p.body, {0.065f, 0.07f, 0.3f}, {0, 0.01f, 0.36f});  // handguard
    b.Tube(p.metal, 0.016f, 0.6f, {0, 0.03f, 0.8f}, 8);
    b.Box(p.dark, {0.06f, 0.045f, 0.1f}, {0, 0.03f, 1.13f});  // brake
    b.Box(p.dark, {0.066f, 0.01f, 0.04f}, {0, 0.03f, 1.1f});
    // Bipod legs splayed forward and down.
    for (float side : {-1.0f, 1.0f})
        b.Box(p.metal, {0.012f, 0.24f, 0.012f}, {side * 0.03f, -0.1f, 0.55f}, {-30, 0, side * 12});
    b.Box(p.dark, {0.04f, 0.13f, 0.09f}, {0, -0.08f, 0.1f});                  // box magazine
    b.Box(p.dark, {0.035f, 0.09f, 0.045f}, {0, -0.06f, -0.06f}, {16, 0, 0});  // grip
    // Thumbhole stock: frame around a hole, a cheek piece, a tall butt.
    b.Box(p.body, {0.05f, 0.04f, 0.34f}, {0, 0.03f, -0.3f});
    b.Box(p.body, {0.05f, 0.035f, 0.3f}, {0, -0.1f, -0.32f});
    b.Box(p.body, {0.05f, 0.16f, 0.06f}, {0, -0.035f, -0.46f});
    b.Box(p.accent, {0.052f, 0.035f, 0.16f}, {0, 0.065f, -0.32f});
    b.Box(p.dark, {0.055f, 0.18f, 0.02f}, {0, -0.035f, -0.5f});
    Trigger(b, p.metal);
    Scope(b, p, -0.14f, 0.28f, 0.022f, 0.14f);
    return {b.Build("Rifle_Heavy"), {0, 0.03f, 1.18f}, {0, -0.03f, 0.46f}, "heavy"};
}

RifleArt Tactical() {
    // A tactical marksman rifle: a long suppressor, a railed handguard, a long straight
    // magazine and an adjustable stock on a buffer tube.
    ModelBuilder b;
    Palette p = Paint(b, 0x6B7280, 0x3B3F46, 0x202328, 0x2F6FD1);
    b.Box(p.body, {0.046f, 0.075f, 0.3f}, {0, 0.015f, 0.03f});  // receiver
    b.Box(p.dark, {0.052f, 0.06f, 0.34f}, {0, 0.02f, 0.35f});   // handguard
    for (float z = 0.2f; z < 0.5f; z += 0.06f)                  // rail teeth
        b.Box(p.metal, {0.03f, 0.012f, 0.025f}, {0, 0.055f, z});
    b.Tube(p.metal, 0.011f, 0.1f, {0, 0.025f, 0.56f}, 8);
    b.Tube(p.dark, 0.022f, 0.26f, {0, 0.025f, 0.73f}, 10);  // suppressor
    b.Tube(p.accent, 0.023f, 0.02f, {0, 0.025f, 0.62f}, 10);
    b.Box(p.accent, {0.03f, 0.2f, 0.05f}, {0, -0.11f, 0.12f}, {-4, 0, 0});  // straight magazine
    b.Box(p.dark, {0.032f, 0.085f, 0.04f}, {0, -0.055f, -0.06f}, {18, 0, 0});
    b.Tube(p.metal, 0.016f, 0.22f, {0, 0.02f, -0.22f}, 8);       // buffer tube
    b.Box(p.dark, {0.045f, 0.09f, 0.16f}, {0, -0.01f, -0.33f});  // stock
    b.Box(p.dark, {0.045f, 0.03f, 0.1f}, {0, 0.045f, -0.31f});
    b.Box(p.accent, {0.048f, 0.13f, 0.02f}, {0, -0.015f, -0.42f});
    Trigger(b, p.dark);
    Scope(b, p, -0.1f, 0.2f, 0.017f, 0.12f);
    return {b.Build("Rifle_Tactical"), {0, 0.025f, 0.86f}, {0, -0.02f, 0.42f}, "tactical"};
}

RifleArt Ornate() {
    // A lever-action marksman rifle in cream and gold: octagonal barrel over a tube magazine,
    // a lever loop under the wrist, a curved crescent butt.
    ModelBuilder b;
    Palette p = Paint(b, 0xE8E2D0, 0xD9A934, 0x5A3A22, 0xB83A3A);
    b.Box(p.metal, {0.044f, 0.08f, 0.2f}, {0, 0.02f, 0.03f});                // brass receiver
    b.Box(p.dark, {0.048f, 0.05f, 0.3f}, {0, 0.0f, 0.28f});                  // fore-end
    b.Tube(p.body, 0.014f, 0.6f, {0, 0.045f, 0.42f}, 6);                     // octagon-ish barrel
    b.Tube(p.metal, 0.009f, 0.5f, {0, 0.015f, 0.37f}, 8);                    // tube magazine
    b.Tube(p.metal, 0.016f, 0.03f, {0, 0.045f, 0.7f}, 6);                    // muzzle band
    b.Box(p.dark, {0.04f, 0.07f, 0.1f}, {0, -0.02f, -0.11f}, {12, 0, 0});    // wrist
    b.Box(p.dark, {0.042f, 0.1f, 0.28f}, {0, -0.055f, -0.28f}, {-7, 0, 0});  // butt
    b.Box(p.metal, {0.044f, 0.125f, 0.014f}, {0, -0.07f, -0.42f}, {-7, 0, 0});  // butt plate
    b.Box(p.accent, {0.045f, 0.04f, 0.09f}, {0, -0.05f, -0.28f}, {-7, 0, 0});   // inlay
    // Lever loop: three bars around the fingers.
    b.Box(p.metal, {0.01f, 0.01f, 0.14f}, {0, -0.06f, -0.01f});
    b.Box(p.metal, {0.01f, 0.05f, 0.01f}, {0, -0.04f, -0.08f});
    b.Box(p.metal, {0.01f, 0.05f, 0.01f}, {0, -0.04f, 0.06f});
    Trigger(b, p.metal);
    Scope(b, p, -0.08f, 0.18f, 0.015f, 0.12f);
    return {b.Build("Rifle_Ornate"), {0, 0.045f, 0.72f}, {0, -0.035f, 0.36f}, "ornate"};
}

}  // namespace

RifleArt DrawRifle(int design) {
    switch ((design < 0 ? 0 : design) % kRifleDesigns) {
        case 1:
            return Carbine();
        case 2:
            return Bullpup();
        case 3:
            return Heavy();
        case 4:
            return Tactical();
        case 5:
            return Ornate();
        default:
            return Classic();
    }
}

}  // namespace game::art::world
