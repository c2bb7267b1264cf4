#include "game/art/world/figure_art.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/anim.h"
#include "game/art/world/shape_builder.h"

namespace game::art::world {
namespace {

using engine::HumanoidBone;

constexpr int B(HumanoidBone b) {
    return int(b);
}
constexpr int kPelvis = B(HumanoidBone::Pelvis), kSpine = B(HumanoidBone::Spine),
              kHead = B(HumanoidBone::Head);
int UpperArm(int side) {
    return side < 0 ? B(HumanoidBone::UpperArm_L) : B(HumanoidBone::UpperArm_R);
}
int LowerArm(int side) {
    return side < 0 ? B(HumanoidBone::LowerArm_L) : B(HumanoidBone::LowerArm_R);
}
int Hand(int side) {
    return side < 0 ? B(HumanoidBone::Hand_L) : B(HumanoidBone::Hand_R);
}
int UpperLeg(int side) {
    return side < 0 ? B(HumanoidBone::UpperLeg_L) : B(HumanoidBone::UpperLeg_R);
}
int LowerLeg(int side) {
    return side < 0 ? B(HumanoidBone::LowerLeg_L) : B(HumanoidBone::LowerLeg_R);
}
int Foot(int side) {
    return side < 0 ? B(HumanoidBone::Foot_L) : B(HumanoidBone::Foot_R);
}

// Joints of the 1.75 m rig in its rest pose (metres, feet on the origin).
constexpr float kShoulderX = 0.25f, kHipX = 0.1f;
constexpr float kHipY = 0.8995f, kKneeY = 0.45f, kAnkleY = 0.07f;
constexpr float kElbowY = 1.181f, kWristY = 0.892f;

/// A point of a limb or torso outline: height, half widths, bones.
struct ProfilePoint {
    float y, rx, rz;
    Bones bones;
};
using Profile = std::vector<ProfilePoint>;  // from the top down

ProfilePoint At(const Profile& p, float y) {
    if (y >= p.front().y) return p.front();
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (y <= p[i].y && y >= p[i + 1].y) {
            const float t = (p[i].y - y) / (p[i].y - p[i + 1].y);
            ProfilePoint q = t < 0.5f ? p[i] : p[i + 1];
            q.y = y;
            q.rx = p[i].rx + (p[i + 1].rx - p[i].rx) * t;
            q.rz = p[i].rz + (p[i + 1].rz - p[i].rz) * t;
            return q;
        }
    return p.back();
}

/// Lofts the part of a profile between yTop and yBottom at (x, z), widened by `grow` metres and
/// scaled by `scale`.
void ProfileLoft(ShapeBuilder& s, const Profile& p, float x, float z, float yTop, float yBottom,
                 float grow = 0, float scale = 1, int sides = 8, bool capTop = true,
                 bool capBottom = true) {
    std::vector<Ring> rings;
    auto push = [&](const ProfilePoint& q) {
        rings.push_back({Vec3(x, q.y, z), q.rx * scale + grow, q.rz * scale + grow, q.bones});
    };
    push(At(p, yTop));
    for (const ProfilePoint& q : p)
        if (q.y < yTop - 1e-4f && q.y > yBottom + 1e-4f) push(q);
    push(At(p, yBottom));
    s.Loft(rings, sides, capTop, capBottom);
}

Profile ArmProfile(int side) {
    const int u = UpperArm(side), l = LowerArm(side), h = Hand(side);
    return {{1.515f, 0.040f, 0.040f, Bones::Blend(kSpine, u, 0.6f)},
            {1.49f, 0.060f, 0.058f, Bones::Of(u)},
            {1.40f, 0.058f, 0.056f, Bones::Of(u)},
            {kElbowY + 0.04f, 0.049f, 0.049f, Bones::Of(u)},
            {kElbowY, 0.047f, 0.047f, Bones::Blend(u, l)},
            {kElbowY - 0.05f, 0.045f, 0.045f, Bones::Of(l)},
            {kWristY + 0.02f, 0.036f, 0.034f, Bones::Of(l)},
            {kWristY, 0.034f, 0.032f, Bones::Blend(l, h)}};
}

Profile LegProfile(int side) {
    const int u = UpperLeg(side), l = LowerLeg(side), f = Foot(side);
    return {{0.98f, 0.096f, 0.096f, Bones::Of(kPelvis)},
            {kHipY, 0.090f, 0.090f, Bones::Blend(kPelvis, u, 0.6f)},
            {0.70f, 0.074f, 0.076f, Bones::Of(u)},
            {kKneeY + 0.04f, 0.058f, 0.060f, Bones::Of(u)},
            {kKneeY, 0.056f, 0.058f, Bones::Blend(u, l)},
            {kKneeY - 0.05f, 0.055f, 0.058f, Bones::Of(l)},
            {0.26f, 0.048f, 0.052f, Bones::Of(l)},
            {kAnkleY + 0.03f, 0.036f, 0.038f, Bones::Of(l)},
            {kAnkleY, 0.036f, 0.038f, Bones::Blend(l, f)}};
}

Profile TorsoProfile(float bulk) {
    return {{1.53f, 0.060f, 0.055f, Bones::Of(kSpine)},
            {1.495f, 0.150f, 0.095f, Bones::Of(kSpine)},
            {1.44f, 0.205f + bulk, 0.120f + bulk, Bones::Of(kSpine)},
            {1.32f, 0.190f + bulk, 0.120f + bulk, Bones::Of(kSpine)},
            {1.15f, 0.160f + bulk, 0.105f + bulk, Bones::Of(kSpine)},
            {1.02f, 0.158f + bulk, 0.100f + bulk, Bones::Blend(kPelvis, kSpine, 0.5f)},
            {0.90f, 0.165f + bulk, 0.105f + bulk, Bones::Of(kPelvis)}};
}

void Torso(ShapeBuilder& s, float bulk = 0, float bottom = 0.90f, float top = 1.53f) {
    ProfileLoft(s, TorsoProfile(bulk), 0, 0, top, bottom, 0, 1, 12);
}

/// One arm (side -1 left, +1 right) from yTop down to the wrist.
void Arm(ShapeBuilder& s, int side, float yTop, float yBottom, float grow = 0, float scale = 1) {
    ProfileLoft(s, ArmProfile(side), side * kShoulderX, 0, yTop, yBottom, grow, scale, 8);
}

void HandShape(ShapeBuilder& s, int side, float grow = 0) {
    const float x = side * (kShoulderX + 0.005f);
    s.Box({x, kWristY - 0.075f, 0.01f}, {0.05f + grow, 0.15f + grow, 0.09f + grow},
          Bones::Of(Hand(side)));
    s.Box({x - side * 0.03f, kWristY - 0.06f, 0.04f}, {0.03f, 0.08f, 0.03f}, Bones::Of(Hand(side)),
          0, 0, side * 20.0f);  // thumb
}

/// Both arms as skin from yTop (or garment, depending on the sub-mesh set by the caller).
void BothArms(ShapeBuilder& s, float yTop, float yBottom, float grow = 0, float scale = 1) {
    for (int side : {-1, 1}) Arm(s, side, yTop, yBottom, grow, scale);
}
void BothHands(ShapeBuilder& s, float grow = 0) {
    for (int side : {-1, 1}) HandShape(s, side, grow);
}

/// A ring of cloth standing out around a limb or the torso (cuffs, hems, puffs).
void Band(ShapeBuilder& s, const Profile& p, float x, float z, float y, float height, float grow,
          int sides = 8) {
    ProfileLoft(s, p, x, z, y + height * 0.5f, y - height * 0.5f, grow, 1, sides);
}

// ---- body garments --------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> BodyPlain() {
    ShapeBuilder s;
    Torso(s);
    BothArms(s, 1.515f, kWristY);
    BothHands(s);
    return s.Build("body_plain", 1);
}

std::shared_ptr<engine::Mesh> TShirt() {
    ShapeBuilder s;  // 2: garment, skin
    Torso(s, 0.01f);
    for (int side : {-1, 1}) {
        // Short sleeves, flared, ending at mid upper arm.
        ProfileLoft(s, ArmProfile(side), side * kShoulderX, 0, 1.515f, 1.33f, 0.018f, 1.05f, 8);
    }
    s.sub = 1;
    BothArms(s, 1.34f, kWristY);
    BothHands(s);
    return s.Build("tshirt", 2);
}

std::shared_ptr<engine::Mesh> LongShirt() {
    ShapeBuilder s;
    Torso(s, 0.008f);
    BothArms(s, 1.515f, kWristY, 0.01f);
    for (int side : {-1, 1}) {
        Band(s, ArmProfile(side), side * kShoulderX, 0, kWristY + 0.03f, 0.05f, 0.018f);
        // Pointed collar: two flaps either side of the neck, tips down and forward.
        s.Taper({side * 0.05f, 1.485f, 0.085f}, {0.07f, 0.07f, 0.02f}, 0.3f, 1, Bones::Of(kSpine),
                side * -25.0f, -20, side * 180.0f);
    }
    // Button placket down the front.
    s.Box({0, 1.18f, 0.122f}, {0.035f, 0.50f, 0.02f}, Bones::Of(kSpine));
    s.sub = 1;
    BothHands(s);
    return s.Build("long_shirt", 2);
}

std::shared_ptr<engine::Mesh> Hoodie() {
    ShapeBuilder s;
    Torso(s, 0.02f, 0.86f);
    BothArms(s, 1.515f, kWristY, 0.018f);
    for (int side : {-1, 1})
        Band(s, ArmProfile(side), side * kShoulderX, 0, kWristY + 0.03f, 0.06f, 0.022f);
    // The hood lying on the shoulders behind the neck, and its opening's rim at the front.
    s.Ellipsoid({0, 1.50f, -0.085f}, {0.15f, 0.085f, 0.10f}, Bones::Of(kSpine), 10, 5);
    s.Loft({{Vec3(0, 1.47f, 0.0f), 0.12f, 0.11f, Bones::Of(kSpine)},
            {Vec3(0, 1.53f, -0.01f), 0.10f, 0.09f, Bones::Of(kSpine)}},
           10);
    // Front pouch pocket.
    s.Taper({0, 1.02f, 0.12f}, {0.24f, 0.13f, 0.04f}, 0.75f, 1, Bones::Of(kPelvis));
    s.sub = 1;
    BothHands(s);
    return s.Build("hoodie", 2);
}

std::shared_ptr<engine::Mesh> Jacket() {
    ShapeBuilder s;  // 1: skin, garment
    s.sub = 1;
    Torso(s, 0.018f, 0.86f);
    BothArms(s, 1.515f, kWristY, 0.016f);
    for (int side : {-1, 1}) {
        // Wide lapels folded open over the chest.
        s.Taper({side * 0.075f, 1.36f, 0.13f}, {0.10f, 0.24f, 0.025f}, 1.6f, 1, Bones::Of(kSpine),
                0, 0, side * -12.0f);
        Band(s, ArmProfile(side), side * kShoulderX, 0, kWristY + 0.025f, 0.05f, 0.02f);
    }
    s.sub = 0;
    // The open front: a skin-coloured V panel from the neck to the waist.
    s.Taper({0, 1.28f, 0.118f}, {0.15f, 0.40f, 0.02f}, 1.0f, 1, Bones::Of(kSpine), 0, 0, 180);
    BothHands(s);
    return s.Build("jacket", 2);
}

std::shared_ptr<engine::Mesh> TankTop() {
    ShapeBuilder s;
    // Torso up to the armpits, then two straps over the shoulders.
    Torso(s, 0.005f, 0.90f, 1.40f);
    for (int side : {-1, 1})
        s.Box({side * 0.11f, 1.455f, 0.0f}, {0.05f, 0.11f, 0.22f}, Bones::Of(kSpine));
    s.sub = 1;
    // Bare shoulders, the deep neckline and the whole arms.
    ProfileLoft(s, TorsoProfile(-0.006f), 0, 0, 1.53f, 1.39f, 0, 1, 12);
    BothArms(s, 1.515f, kWristY);
    BothHands(s);
    return s.Build("tank_top", 2);
}

std::shared_ptr<engine::Mesh> SuitTie() {
    ShapeBuilder s;
    Torso(s, 0.015f, 0.84f);
    // Square padded shoulders.
    for (int side : {-1, 1}) {
        s.Box({side * 0.19f, 1.475f, 0}, {0.14f, 0.06f, 0.22f}, Bones::Of(kSpine));
        Arm(s, side, 1.515f, kWristY, 0.014f);
    }
    // A long tie standing out from the front, knot at the collar, pointed tip at the belt.
    s.Box({0, 1.475f, 0.118f}, {0.05f, 0.045f, 0.04f}, Bones::Of(kSpine));
    s.Taper({0, 1.25f, 0.138f}, {0.085f, 0.40f, 0.025f}, 0.5f, 1, Bones::Of(kSpine), 0, 0, 180);
    s.Taper({0, 1.025f, 0.138f}, {0.085f, 0.05f, 0.025f}, 0.05f, 1, Bones::Of(kSpine), 0, 0, 180);
    s.sub = 1;
    // The shirt's V between the lapels, behind the tie.
    s.Taper({0, 1.40f, 0.121f}, {0.13f, 0.17f, 0.02f}, 0.15f, 1, Bones::Of(kSpine), 0, 0, 180);
    BothHands(s);
    return s.Build("suit_tie", 2);
}

std::shared_ptr<engine::Mesh> Sweater() {
    ShapeBuilder s;
    Torso(s, 0.03f, 0.88f);
    BothArms(s, 1.515f, kWristY, 0.025f);
    const Profile torso = TorsoProfile(0.03f);
    // Ribbed hem, cuffs and a crew neck.
    Band(s, torso, 0, 0, 0.90f, 0.05f, 0.02f, 12);
    Band(s, TorsoProfile(0), 0, 0, 1.51f, 0.04f, 0.035f, 12);
    for (int side : {-1, 1})
        Band(s, ArmProfile(side), side * kShoulderX, 0, kWristY + 0.03f, 0.06f, 0.035f);
    s.sub = 1;
    BothHands(s);
    return s.Build("sweater", 2);
}

std::shared_ptr<engine::Mesh> Puffer() {
    ShapeBuilder s;
    // Three horizontal puffs, each a swollen ring, over a bulky body; a high collar.
    Torso(s, 0.04f, 0.86f);
    const Profile torso = TorsoProfile(0.04f);
    for (float y : {0.97f, 1.15f, 1.33f}) Band(s, torso, 0, 0, y, 0.14f, 0.035f, 12);
    s.Loft({{Vec3(0, 1.46f, 0), 0.11f, 0.10f, Bones::Of(kSpine)},
            {Vec3(0, 1.58f, 0), 0.095f, 0.09f, Bones::Of(kSpine)}},
           10, false, true);
    for (int side : {-1, 1}) {
        Arm(s, side, 1.515f, kWristY, 0.04f);
        Band(s, ArmProfile(side), side * kShoulderX, 0, 1.30f, 0.12f, 0.05f);
        Band(s, ArmProfile(side), side * kShoulderX, 0, 1.05f, 0.12f, 0.05f);
    }
    s.sub = 1;
    BothHands(s);
    return s.Build("puffer", 2);
}

std::shared_ptr<engine::Mesh> LongCoat() {
    ShapeBuilder s;  // 0: the coat, gloves included
    Torso(s, 0.025f, 0.90f);
    // The skirt of the coat down to the knees, flaring a little.
    s.Loft({{Vec3(0, 0.95f, 0), 0.19f, 0.13f, Bones::Of(kPelvis)},
            {Vec3(0, 0.72f, 0), 0.215f, 0.15f, Bones::Of(kPelvis)},
            {Vec3(0, 0.50f, 0.0f), 0.235f, 0.165f, Bones::Of(kPelvis)}},
           12, false, true);
    BothArms(s, 1.515f, kWristY, 0.022f);
    // Two rows of buttons and a wide collar.
    for (int side : {-1, 1})
        for (int k = 0; k < 4; ++k)
            s.Box({side * 0.06f, 1.33f - 0.11f * float(k), 0.135f}, {0.03f, 0.03f, 0.02f},
                  Bones::Of(kSpine));
    s.Loft({{Vec3(0, 1.46f, 0), 0.13f, 0.115f, Bones::Of(kSpine)},
            {Vec3(0, 1.55f, -0.01f), 0.11f, 0.10f, Bones::Of(kSpine)}},
           10, false, true);
    BothHands(s, 0.012f);  // gloves
    return s.Build("long_coat", 1);
}

// ---- leg garments ---------------------------------------------------------------------------

/// The hips and crotch between the legs.
void Hips(ShapeBuilder& s, float grow = 0, float bottom = 0.84f) {
    s.Loft({{Vec3(0, 1.02f, 0), 0.162f + grow, 0.103f + grow, Bones::Of(kPelvis)},
            {Vec3(0, 0.93f, 0), 0.17f + grow, 0.108f + grow, Bones::Of(kPelvis)},
            {Vec3(0, bottom, 0), 0.13f + grow, 0.09f + grow, Bones::Of(kPelvis)}},
           12);
}

void Leg(ShapeBuilder& s, int side, float yTop, float yBottom, float grow = 0, float scale = 1) {
    ProfileLoft(s, LegProfile(side), side * kHipX, 0, yTop, yBottom, grow, scale, 8);
}

/// A foot or shoe from the ankle to the toe.
void FootShape(ShapeBuilder& s, int side, float grow = 0, bool sandal = false) {
    const Bones f = Bones::Of(Foot(side));
    s.Taper({side * kHipX, 0.04f, 0.055f}, {0.09f + grow, 0.08f + grow, 0.25f + grow}, 0.85f, 0.7f,
            f);
    if (sandal) s.Box({side * kHipX, 0.008f, 0.055f}, {0.10f, 0.016f, 0.27f}, f);
}

std::shared_ptr<engine::Mesh> LegsPlain() {
    ShapeBuilder s;
    Hips(s);
    for (int side : {-1, 1}) {
        Leg(s, side, 0.98f, kAnkleY);
        FootShape(s, side);
    }
    return s.Build("legs_plain", 1);
}

std::shared_ptr<engine::Mesh> Trousers() {
    ShapeBuilder s;  // 0
    Hips(s, 0.012f);
    for (int side : {-1, 1}) {
        // Straight: the same width from the knee to the shoe.
        ProfileLoft(s,
                    {{0.98f, 0.10f, 0.10f, Bones::Of(kPelvis)},
                     {kHipY, 0.098f, 0.098f, Bones::Blend(kPelvis, UpperLeg(side), 0.6f)},
                     {kKneeY, 0.072f, 0.074f, Bones::Blend(UpperLeg(side), LowerLeg(side))},
                     {0.10f, 0.07f, 0.072f, Bones::Of(LowerLeg(side))},
                     {0.06f, 0.07f, 0.072f, Bones::Blend(LowerLeg(side), Foot(side))}},
                    side * kHipX, 0, 0.98f, 0.06f);
        FootShape(s, side, 0.012f);
    }
    return s.Build("trousers", 1);
}

std::shared_ptr<engine::Mesh> Jeans() {
    ShapeBuilder s;  // 0
    Hips(s, 0.01f);
    for (int side : {-1, 1}) {
        Leg(s, side, 0.98f, kAnkleY, 0.012f);
        // Turn-ups at the ankle and seams of the front pockets.
        Band(s, LegProfile(side), side * kHipX, 0, 0.12f, 0.06f, 0.03f);
        s.Box({side * 0.12f, 0.95f, 0.10f}, {0.09f, 0.018f, 0.02f}, Bones::Of(kPelvis), 0, 0,
              side * 30.0f);
        s.Box({side * kHipX, 0.60f, 0.0f}, {0.16f, 0.012f, 0.165f}, Bones::Of(UpperLeg(side)));
        FootShape(s, side, 0.012f);
    }
    return s.Build("jeans", 1);
}

std::shared_ptr<engine::Mesh> Shorts() {
    ShapeBuilder s;  // 2: garment, skin
    Hips(s, 0.015f);
    for (int side : {-1, 1})
        ProfileLoft(s, LegProfile(side), side * kHipX, 0, 0.98f, 0.53f, 0.022f, 1.06f);
    s.sub = 1;
    for (int side : {-1, 1}) {
        Leg(s, side, 0.54f, kAnkleY);
        FootShape(s, side);
    }
    return s.Build("shorts", 2);
}

std::shared_ptr<engine::Mesh> Skirt() {
    ShapeBuilder s;  // 1: skin, garment
    for (int side : {-1, 1}) {
        Leg(s, side, 0.62f, kAnkleY);
        FootShape(s, side);
    }
    s.sub = 1;
    // Flared to the knee.
    s.Loft({{Vec3(0, 1.03f, 0), 0.165f, 0.108f, Bones::Of(kPelvis)},
            {Vec3(0, 0.88f, 0), 0.21f, 0.15f, Bones::Of(kPelvis)},
            {Vec3(0, 0.52f, 0), 0.30f, 0.25f, Bones::Of(kPelvis)}},
           14, true, true);
    return s.Build("skirt", 2);
}

std::shared_ptr<engine::Mesh> Cargo() {
    ShapeBuilder s;  // 0
    Hips(s, 0.02f);
    for (int side : {-1, 1}) {
        Leg(s, side, 0.98f, kAnkleY, 0.03f, 1.05f);
        // Big side pockets on the thighs.
        s.Box({side * (kHipX + 0.105f), 0.66f, 0.0f}, {0.05f, 0.17f, 0.13f},
              Bones::Of(UpperLeg(side)));
        FootShape(s, side, 0.012f);
    }
    return s.Build("cargo", 1);
}

std::shared_ptr<engine::Mesh> LongSkirt() {
    ShapeBuilder s;  // 2: garment, skin
    s.Loft({{Vec3(0, 1.03f, 0), 0.165f, 0.108f, Bones::Of(kPelvis)},
            {Vec3(0, 0.85f, 0), 0.20f, 0.14f, Bones::Of(kPelvis)},
            {Vec3(0, 0.12f, 0.01f), 0.215f, 0.16f, Bones::Of(kPelvis)}},
           14, true, true);
    s.sub = 1;
    for (int side : {-1, 1}) {
        Leg(s, side, 0.20f, kAnkleY);
        FootShape(s, side, 0, true);
    }
    return s.Build("long_skirt", 2);
}

std::shared_ptr<engine::Mesh> Joggers() {
    ShapeBuilder s;  // 0
    Hips(s, 0.02f);
    for (int side : {-1, 1}) {
        ProfileLoft(s,
                    {{0.98f, 0.11f, 0.11f, Bones::Of(kPelvis)},
                     {kHipY, 0.105f, 0.105f, Bones::Blend(kPelvis, UpperLeg(side), 0.6f)},
                     {kKneeY, 0.08f, 0.082f, Bones::Blend(UpperLeg(side), LowerLeg(side))},
                     {0.19f, 0.075f, 0.077f, Bones::Of(LowerLeg(side))},
                     {0.14f, 0.042f, 0.044f, Bones::Of(LowerLeg(side))},
                     {0.06f, 0.042f, 0.044f, Bones::Blend(LowerLeg(side), Foot(side))}},
                    side * kHipX, 0, 0.98f, 0.06f);
        // A stripe down the outer side.
        s.Box({side * (kHipX + 0.095f), 0.55f, 0}, {0.02f, 0.60f, 0.04f},
              Bones::Of(UpperLeg(side)));
        FootShape(s, side, 0.015f);
    }
    return s.Build("joggers", 1);
}

// ---- head, face and hair --------------------------------------------------------------------

// The skull: an ellipsoid around (0, kHeadCentreY, kHeadCentreZ).
constexpr float kHeadCentreY = 1.625f, kHeadCentreZ = 0.012f;
constexpr Vec3 kHeadRadii{0.118f, 0.135f, 0.128f};
constexpr float kFaceZ = kHeadCentreZ + 0.122f;  // front of the face
constexpr float kEyeY = 1.64f;

/// The head and what sits on it are drawn a little larger than the rig's proportions, so that
/// faces and hair read through the scope: scaled about the chin.
std::shared_ptr<engine::Mesh> LargerHead(std::shared_ptr<engine::Mesh> mesh) {
    if (!mesh) return mesh;
    const Vec3 pivot(0, 1.49f, 0.01f);
    for (Vec3& p : mesh->positions) p = pivot + (p - pivot) * 1.12f;
    mesh->MarkDirty();
    return mesh;
}

}  // namespace

std::shared_ptr<engine::Mesh> HeadMesh() {
    ShapeBuilder s;
    const Bones head = Bones::Of(kHead);
    s.Loft({{Vec3(0, 1.45f, 0), 0.055f, 0.052f, Bones::Of(kSpine)},
            {Vec3(0, 1.49f, 0), 0.052f, 0.05f, Bones::Blend(kSpine, kHead)},
            {Vec3(0, 1.56f, -0.005f), 0.05f, 0.05f, head}},
           8);
    s.Ellipsoid({0, kHeadCentreY, kHeadCentreZ}, kHeadRadii, head, 12, 8);
    // Ears and nose.
    for (int side : {-1, 1})
        s.Ellipsoid({side * 0.118f, 1.625f, 0.0f}, {0.018f, 0.035f, 0.025f}, head, 6, 3);
    s.Taper({0, 1.605f, kFaceZ + 0.012f}, {0.03f, 0.05f, 0.03f}, 0.6f, 0.6f, head);
    s.sub = 1;
    for (int side : {-1, 1}) {
        s.Box({side * 0.042f, kEyeY, kFaceZ - 0.006f}, {0.026f, 0.03f, 0.02f}, head);
        s.Box({side * 0.045f, kEyeY + 0.035f, kFaceZ - 0.008f}, {0.045f, 0.011f, 0.02f}, head, 0, 0,
              side * 8.0f);
    }
    s.Box({0, 1.565f, kFaceZ - 0.014f}, {0.05f, 0.012f, 0.02f}, head);
    // One sub-mesh, coloured by texture: skin on the left texel, the features on the right.
    std::shared_ptr<engine::Mesh> mesh = s.Build("head", 2);
    const engine::SubMesh features = mesh->subMeshes[1];
    for (Vec2& uv : mesh->uvs) uv = {0.25f, 0.5f};
    for (uint32_t i = features.firstIndex; i < features.firstIndex + features.indexCount; ++i)
        mesh->uvs[mesh->indices[i]] = {0.75f, 0.5f};
    mesh->subMeshes.clear();
    return LargerHead(mesh);
}

std::shared_ptr<engine::Texture> HeadTexture(engine::Vec4 skin, engine::Vec4 features) {
    std::vector<uint8_t> px;
    for (const engine::Vec4& c : {skin, features})
        for (float v : {c.r, c.g, c.b, c.a}) px.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    auto tex = engine::Texture::FromPixels(2, 1, std::move(px));
    tex->filter = false;
    return tex;
}

namespace {

std::shared_ptr<engine::Mesh> Glasses() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    const float z = kFaceZ + 0.01f, t = 0.014f;
    for (int side : {-1, 1}) {
        const float cx = side * 0.045f;
        // A thick square frame around each eye.
        s.Box({cx, kEyeY + 0.026f, z}, {0.066f, t, t}, h);
        s.Box({cx, kEyeY - 0.026f, z}, {0.066f, t, t}, h);
        s.Box({cx - 0.026f, kEyeY, z}, {t, 0.066f, t}, h);
        s.Box({cx + 0.026f, kEyeY, z}, {t, 0.066f, t}, h);
        // Temple arm back to the ear.
        s.Box({side * 0.112f, kEyeY + 0.02f, 0.06f}, {0.01f, 0.012f, 0.13f}, h);
    }
    s.Box({0, kEyeY + 0.012f, z}, {0.03f, 0.01f, 0.01f}, h);
    return s.Build("glasses", 1);
}

std::shared_ptr<engine::Mesh> Sunglasses() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // One wide dark band of lens wrapping round the eyes.
    s.Loft({{Vec3(0, kEyeY - 0.028f, kHeadCentreZ), 0.127f, 0.139f, h},
            {Vec3(0, kEyeY + 0.03f, kHeadCentreZ), 0.126f, 0.137f, h}},
           16, false, false, 0);
    return s.Build("sunglasses", 1);
}

std::shared_ptr<engine::Mesh> Beard() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // From ear to ear round the jaw, full at the chin.
    s.Ellipsoid({0, 1.57f, kHeadCentreZ + 0.02f}, {0.124f, 0.085f, 0.122f}, h, 12, 6, 180, true);
    s.Ellipsoid({0, 1.52f, kFaceZ - 0.03f}, {0.07f, 0.05f, 0.05f}, h, 8, 4);
    return s.Build("beard", 1);
}

std::shared_ptr<engine::Mesh> Moustache() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    const float z = kFaceZ + 0.004f;
    s.Box({0, 1.585f, z}, {0.06f, 0.026f, 0.03f}, h);
    for (int side : {-1, 1})
        s.Box({side * 0.045f, 1.575f, z - 0.008f}, {0.05f, 0.024f, 0.028f}, h, side * -15.0f, 0,
              side * 25.0f);
    return s.Build("moustache", 1);
}

std::shared_ptr<engine::Mesh> EyePatch() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // A round patch over the left eye, and its strap tilted round the head.
    s.Cylinder({-0.042f, kEyeY, kFaceZ - 0.01f}, {-0.042f, kEyeY, kFaceZ + 0.012f}, 0.032f, h, 10);
    s.Loft({{Vec3(0, kEyeY + 0.005f, kHeadCentreZ), 0.122f, 0.131f, h},
            {Vec3(0, kEyeY + 0.022f, kHeadCentreZ), 0.121f, 0.13f, h}},
           16, false, false);
    return s.Build("eye_patch", 1);
}

std::shared_ptr<engine::Mesh> FaceMask() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // Over nose and mouth: the front of a band round the lower face, with ear loops.
    s.Taper({0, 1.575f, kFaceZ + 0.004f}, {0.15f, 0.085f, 0.03f}, 0.8f, 1, h);
    for (int side : {-1, 1})
        s.Box({side * 0.095f, 1.59f, 0.06f}, {0.01f, 0.01f, 0.12f}, h, side * 20.0f);
    return s.Build("face_mask", 1);
}

std::shared_ptr<engine::Mesh> Headphones() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    for (int side : {-1, 1})
        s.Cylinder({side * 0.11f, 1.625f, 0.0f}, {side * 0.16f, 1.625f, 0.0f}, 0.055f, h, 10);
    // The band over the crown, as five short boxes along an arc.
    for (int k = 0; k <= 12; ++k) {
        const float a = glm::radians(-90.0f + 15.0f * float(k));
        const float x = 0.15f * std::sin(a), y = kHeadCentreY + 0.16f * std::cos(a);
        s.Box({x, y, 0}, {0.045f, 0.024f, 0.04f}, h, 0, 0, glm::degrees(-a));
    }
    return s.Build("headphones", 1);
}

/// The hair cap close to the skull, down to `latitude` degrees from the crown.
void HairShell(ShapeBuilder& s, float grow, float latitude, float backDrop = 0) {
    const Bones h = Bones::Of(kHead);
    s.Ellipsoid({0, kHeadCentreY + 0.008f, kHeadCentreZ - 0.01f},
                kHeadRadii + Vec3(grow, grow * 0.6f, grow), h, 12, 6, latitude, true, -12);
    if (backDrop > 0)
        s.Ellipsoid({0, kHeadCentreY - 0.02f, kHeadCentreZ - 0.045f},
                    {kHeadRadii.x + grow * 0.8f, kHeadRadii.y * 0.8f, kHeadRadii.z * 0.85f}, h, 10,
                    5, backDrop, true, 55);
}

std::shared_ptr<engine::Mesh> ShortHair() {
    ShapeBuilder s;
    HairShell(s, 0.012f, 72, 70);
    return s.Build("short", 1);
}

std::shared_ptr<engine::Mesh> LongHair() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead), sp = Bones::Of(kSpine);
    HairShell(s, 0.018f, 80, 80);
    // Straight down the back to the shoulder blades, and falling past both cheeks.
    s.Taper({0, 1.46f, -0.105f}, {0.25f, 0.36f, 0.06f}, 1.1f, 1, sp);
    s.Taper({0, 1.60f, -0.09f}, {0.25f, 0.16f, 0.09f}, 1.0f, 1, h);
    for (int side : {-1, 1})
        s.Taper({side * 0.118f, 1.55f, 0.01f}, {0.04f, 0.22f, 0.13f}, 1, 1.1f, h);
    return s.Build("long", 1);
}

std::shared_ptr<engine::Mesh> Ponytail() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    HairShell(s, 0.012f, 78, 75);
    // Tied behind the right ear, the tail falls forward over the right shoulder, so it reads
    // from the front as well as from behind.
    s.Ellipsoid({0.11f, 1.60f, -0.07f}, {0.045f, 0.045f, 0.045f}, h, 8, 4);
    s.Loft({{Vec3(0.13f, 1.60f, -0.05f), 0.05f, 0.05f, h},
            {Vec3(0.16f, 1.52f, 0.0f), 0.06f, 0.055f, h},
            {Vec3(0.17f, 1.44f, 0.05f), 0.055f, 0.05f, Bones::Blend(kHead, kSpine)},
            {Vec3(0.16f, 1.30f, 0.09f), 0.04f, 0.035f, Bones::Of(kSpine)},
            {Vec3(0.15f, 1.20f, 0.10f), 0.012f, 0.012f, Bones::Of(kSpine)}},
           8);
    return s.Build("ponytail", 1);
}

std::shared_ptr<engine::Mesh> Bun() {
    ShapeBuilder s;
    HairShell(s, 0.012f, 75, 70);
    // A big round bun on top.
    s.Ellipsoid({0, 1.80f, -0.03f}, {0.085f, 0.075f, 0.085f}, Bones::Of(kHead), 10, 6);
    return s.Build("bun", 1);
}

std::shared_ptr<engine::Mesh> Mohawk() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // A tall crest from the forehead over the crown to the neck; the sides are shaved.
    for (int k = 0; k <= 6; ++k) {
        const float a = glm::radians(-60.0f + 25.0f * float(k));  // from the front over the top
        const float y = kHeadCentreY + 0.17f * std::cos(a), z = kHeadCentreZ + 0.16f * std::sin(-a);
        const float tall = 0.09f - 0.01f * std::abs(float(k) - 2.0f);
        s.Box({0, y, z}, {0.055f, tall, 0.07f}, h, 0, glm::degrees(a));
    }
    return s.Build("mohawk", 1);
}

std::shared_ptr<engine::Mesh> Cap() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // Crown of the cap, a forward peak and the button on top.
    s.Ellipsoid({0, kHeadCentreY + 0.02f, kHeadCentreZ - 0.005f},
                kHeadRadii + Vec3(0.016f, 0.012f, 0.016f), h, 12, 5, 78, true, -8);
    s.Taper({0, 1.672f, kFaceZ + 0.06f}, {0.20f, 0.014f, 0.13f}, 1, 1, h, 0, -8);
    s.Box({0, 1.775f, 0.0f}, {0.025f, 0.02f, 0.025f}, h);
    return s.Build("cap", 1);
}

std::shared_ptr<engine::Mesh> Beanie() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // Deep over the ears, with a folded cuff standing out.
    s.Ellipsoid({0, kHeadCentreY + 0.03f, kHeadCentreZ - 0.005f},
                kHeadRadii + Vec3(0.02f, 0.03f, 0.02f), h, 12, 6, 88, true, -6);
    s.Loft({{Vec3(0, 1.64f, kHeadCentreZ - 0.008f), 0.148f, 0.158f, h},
            {Vec3(0, 1.69f, kHeadCentreZ - 0.008f), 0.146f, 0.156f, h}},
           14);
    return s.Build("beanie", 1);
}

std::shared_ptr<engine::Mesh> Curly() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // A big round mass of curls: a core and a ring of bunches standing well off the head.
    s.Ellipsoid({0, 1.69f, -0.02f}, {0.16f, 0.14f, 0.16f}, h, 12, 6, 120, true);
    for (int k = 0; k < 10; ++k) {
        const float a = glm::radians(36.0f * float(k));
        const float lift = (k % 2) ? 0.04f : 0.0f;
        s.Ellipsoid({0.15f * std::sin(a), 1.69f + lift, -0.02f + 0.15f * std::cos(a)},
                    {0.06f, 0.06f, 0.06f}, h, 6, 4);
    }
    s.Ellipsoid({0, 1.82f, -0.02f}, {0.09f, 0.06f, 0.09f}, h, 8, 4);
    return s.Build("curly", 1);
}

std::shared_ptr<engine::Mesh> SunHat() {
    ShapeBuilder s;
    const Bones h = Bones::Of(kHead);
    // A rounded crown on a wide brim.
    s.Ellipsoid({0, 1.70f, kHeadCentreZ}, {0.135f, 0.10f, 0.145f}, h, 12, 5, 90, true);
    s.Loft({{Vec3(0, 1.695f, kHeadCentreZ), 0.30f, 0.30f, h},
            {Vec3(0, 1.712f, kHeadCentreZ), 0.28f, 0.28f, h}},
           16);
    return s.Build("sun_hat", 1);
}

}  // namespace

std::shared_ptr<engine::Mesh> BodyMesh(std::string_view name) {
    static const std::map<std::string_view, std::shared_ptr<engine::Mesh> (*)()> kMakers = {
        {"body_plain", BodyPlain}, {"tshirt", TShirt},   {"long_shirt", LongShirt},
        {"hoodie", Hoodie},        {"jacket", Jacket},   {"tank_top", TankTop},
        {"suit_tie", SuitTie},     {"sweater", Sweater}, {"puffer", Puffer},
        {"long_coat", LongCoat}};
    auto it = kMakers.find(name);
    return it == kMakers.end() ? nullptr : it->second();
}

std::shared_ptr<engine::Mesh> LegsMesh(std::string_view name) {
    static const std::map<std::string_view, std::shared_ptr<engine::Mesh> (*)()> kMakers = {
        {"legs_plain", LegsPlain}, {"trousers", Trousers}, {"jeans", Jeans},
        {"shorts", Shorts},        {"skirt", Skirt},       {"cargo", Cargo},
        {"long_skirt", LongSkirt}, {"joggers", Joggers}};
    auto it = kMakers.find(name);
    return it == kMakers.end() ? nullptr : it->second();
}

std::shared_ptr<engine::Mesh> FaceMesh(std::string_view name) {
    static const std::map<std::string_view, std::shared_ptr<engine::Mesh> (*)()> kMakers = {
        {"glasses", Glasses},      {"sunglasses", Sunglasses}, {"beard", Beard},
        {"moustache", Moustache},  {"eye_patch", EyePatch},    {"face_mask", FaceMask},
        {"headphones", Headphones}};
    auto it = kMakers.find(name);
    return it == kMakers.end() ? nullptr : LargerHead(it->second());
}

std::shared_ptr<engine::Mesh> HairMesh(std::string_view name) {
    static const std::map<std::string_view, std::shared_ptr<engine::Mesh> (*)()> kMakers = {
        {"short", ShortHair}, {"long", LongHair}, {"ponytail", Ponytail},
        {"bun", Bun},         {"mohawk", Mohawk}, {"cap", Cap},
        {"beanie", Beanie},   {"curly", Curly},   {"sun_hat", SunHat}};
    auto it = kMakers.find(name);
    return it == kMakers.end() ? nullptr : LargerHead(it->second());
}

const std::vector<std::string>& KnownNames(std::string_view list) {
    static const std::map<std::string_view, std::vector<std::string>> kNames = {
        {"bodyMeshes",
         {"body_plain", "tshirt", "long_shirt", "hoodie", "jacket", "tank_top", "suit_tie",
          "sweater", "puffer", "long_coat"}},
        {"legsMeshes",
         {"legs_plain", "trousers", "jeans", "shorts", "skirt", "cargo", "long_skirt", "joggers"}},
        {"faceMeshes",
         {"face_plain", "glasses", "sunglasses", "beard", "moustache", "eye_patch", "face_mask",
          "headphones"}},
        {"hairMeshes",
         {"short", "long", "ponytail", "bun", "mohawk", "bald", "cap", "beanie", "curly",
          "sun_hat"}},
        {"handItems",
         {"empty", "briefcase", "umbrella", "phone", "shopping_bag", "coffee_cup", "newspaper",
          "guitar_case"}},
        {"garmentTextures", {"plain", "stripes", "checks", "dots", "camouflage", "floral"}},
        {"faceTextures", {"plain"}},
        {"hairTextures", {"plain", "knit"}}};
    static const std::vector<std::string> kNone;
    auto it = kNames.find(list);
    return it == kNames.end() ? kNone : it->second;
}

}  // namespace game::art::world
