#include "game/art/world/mannequin.h"

#include <algorithm>
#include <cmath>

namespace game::art {
namespace {

using engine::Mesh;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;

/// One cross-section of a part: `t` metres along its axis, half-width `rx` and half-depth `rz`.
struct Ring {
    float t, rx, rz;
};

/// A part lofted along the straight axis from `from` through `dir`: elliptical rings, a pole where
/// both radii are 0. `side` is the direction the half-width lies along (made square to the axis).
struct Loft {
    const char* name;
    Vec3 from, dir, side;
    std::vector<Ring> rings;
    int segments;
    Rect uv;
};

std::vector<Ring> Ellipsoid(float along, float rx, float rz, int count, float chinTaper = 0) {
    std::vector<Ring> rings;
    for (int j = 0; j <= count; ++j) {
        const float phi = kPi * float(j) / float(count);
        // Below the middle the width narrows a little (a jaw, the heel of a hand).
        const float lower = std::max(0.0f, (phi - 0.5f * kPi) / (0.5f * kPi));
        const float k = 1.0f - chinTaper * lower;
        rings.push_back({along * (1 - std::cos(phi)), rx * std::sin(phi) * k, rz * std::sin(phi)});
    }
    return rings;
}

// Rings run from the start of the axis to its end; with the side axis X' and Z' = dir × X', a
// rising angle turns so that (next ring, this ring, next angle) winds clockwise seen from outside,
// the engine's front face (the same order as its surfaces of revolution).
void AddLoft(Mesh& m, const Loft& part) {
    const Vec3 down = glm::normalize(part.dir);
    const Vec3 x = glm::normalize(part.side - down * glm::dot(part.side, down));
    const Vec3 z = glm::cross(down, x);
    const int seg = part.segments;
    const uint32_t cols = uint32_t(seg) + 1;  // the seam column is doubled for its uvs
    const size_t n = part.rings.size();

    // Texture rows follow the length along the profile, so texels stay about square.
    std::vector<float> along(n, 0.0f);
    for (size_t j = 1; j < n; ++j) {
        const Ring &a = part.rings[j - 1], &b = part.rings[j];
        const float dr = 0.5f * ((b.rx + b.rz) - (a.rx + a.rz));
        along[j] = along[j - 1] + std::sqrt((b.t - a.t) * (b.t - a.t) + dr * dr);
    }
    auto point = [&](size_t j, float angle) {
        const Ring& r = part.rings[std::min(j, n - 1)];
        return part.from + down * r.t + x * (r.rx * std::cos(angle)) + z * (r.rz * std::sin(angle));
    };

    const uint32_t base = uint32_t(m.positions.size());
    for (size_t j = 0; j < n; ++j) {
        const Ring& r = part.rings[j];
        const bool pole = r.rx <= 1e-6f && r.rz <= 1e-6f;
        for (uint32_t i = 0; i < cols; ++i) {
            const float a = 2 * kPi * float(i) / float(seg);
            const Vec3 p = point(j, a);
            Vec3 normal;
            if (pole) {
                normal = j == 0 ? -down : down;
            } else {
                const Vec3 along3 = point(j + 1, a) - point(j == 0 ? 0 : j - 1, a);
                const Vec3 around = x * (-r.rx * std::sin(a)) + z * (r.rz * std::cos(a));
                normal = glm::cross(along3, around);
                const Vec3 radial = p - (part.from + down * r.t);
                if (glm::dot(normal, radial) < 0) normal = -normal;
                const float len = glm::length(normal);
                normal = len > 1e-9f ? normal / len : glm::normalize(radial);
            }
            m.positions.push_back(p);
            m.normals.push_back(normal);
            m.uvs.push_back({part.uv.x + part.uv.width * float(i) / float(seg),
                             part.uv.y + part.uv.height * along[j] / along[n - 1]});
        }
    }
    for (uint32_t j = 0; j + 1 < uint32_t(n); ++j)
        for (uint32_t i = 0; i < uint32_t(seg); ++i) {
            const uint32_t tl = base + j * cols + i, tr = tl + 1, bl = tl + cols, br = bl + 1;
            // A triangle with two corners on a pole has no area; leave it out.
            if (part.rings[j].rx > 1e-6f || part.rings[j].rz > 1e-6f)
                m.indices.insert(m.indices.end(), {bl, tl, tr});
            if (part.rings[j + 1].rx > 1e-6f || part.rings[j + 1].rz > 1e-6f)
                m.indices.insert(m.indices.end(), {bl, tr, br});
        }
}

// Texture islands, with gaps of at least five texels of a 512 canvas between them.
std::vector<Loft> Parts() {
    std::vector<Loft> parts;
    const Vec3 X(1, 0, 0), Down(0, -1, 0), Forward(0, 0, -1);
    parts.push_back({"Head", {0, 1.75f, 0}, Down, X, Ellipsoid(0.145f, 0.115f, 0.125f, 16, 0.18f),
                     24, {0.51f, 0.01f, 0.48f, 0.30f}});
    parts.push_back({"Neck",
                     {0, 1.53f, 0},
                     Down,
                     X,
                     {{0, 0, 0}, {0.004f, 0.047f, 0.047f}, {0.13f, 0.052f, 0.052f}, {0.134f, 0, 0}},
                     16,
                     {0.51f, 0.33f, 0.20f, 0.08f}});
    parts.push_back({"Torso",
                     {0, 1.50f, 0},
                     Down,
                     X,
                     {{0.00f, 0, 0},
                      {0.01f, 0.05f, 0.045f},
                      {0.03f, 0.11f, 0.08f},
                      {0.06f, 0.175f, 0.10f},
                      {0.10f, 0.205f, 0.11f},
                      {0.16f, 0.20f, 0.115f},
                      {0.25f, 0.18f, 0.115f},
                      {0.35f, 0.155f, 0.10f},
                      {0.42f, 0.15f, 0.095f},
                      {0.50f, 0.165f, 0.10f},
                      {0.56f, 0.175f, 0.105f},
                      {0.61f, 0.165f, 0.10f},
                      {0.65f, 0.12f, 0.08f},
                      {0.67f, 0.05f, 0.04f},
                      {0.675f, 0, 0}},
                     24,
                     {0.01f, 0.01f, 0.48f, 0.40f}});
    const std::vector<Ring> arm = {{-0.05f, 0, 0},          {-0.04f, 0.035f, 0.035f},
                                   {-0.02f, 0.05f, 0.05f},  {0.0f, 0.055f, 0.055f},
                                   {0.12f, 0.05f, 0.05f},   {0.27f, 0.042f, 0.045f},
                                   {0.40f, 0.04f, 0.042f},  {0.53f, 0.032f, 0.034f},
                                   {0.56f, 0.025f, 0.025f}, {0.575f, 0, 0}};
    const std::vector<Ring> leg = {{-0.06f, 0, 0},          {-0.05f, 0.045f, 0.045f},
                                   {-0.03f, 0.075f, 0.075f}, {0.0f, 0.085f, 0.085f},
                                   {0.15f, 0.08f, 0.08f},    {0.35f, 0.06f, 0.062f},
                                   {0.45f, 0.058f, 0.06f},   {0.60f, 0.05f, 0.052f},
                                   {0.78f, 0.04f, 0.042f},   {0.85f, 0.038f, 0.04f},
                                   {0.87f, 0.03f, 0.03f},    {0.885f, 0, 0}};
    const std::vector<Ring> foot = {{-0.02f, 0, 0},          {-0.01f, 0.03f, 0.025f},
                                    {0.01f, 0.042f, 0.035f}, {0.08f, 0.048f, 0.035f},
                                    {0.16f, 0.045f, 0.028f}, {0.20f, 0.03f, 0.018f},
                                    {0.21f, 0, 0}};
    for (int s : {-1, 1}) {  // -1: the figure's right side (left on screen)
        const bool left = s > 0;
        const float f = float(s);
        const Vec3 shoulder(0.20f * f, 1.40f, 0), wrist(0.30f * f, 0.84f, 0);
        const Vec3 armDir = glm::normalize(wrist - shoulder);
        parts.push_back({left ? "LeftArm" : "RightArm", shoulder, armDir, X, arm, 16,
                         {left ? 0.51f : 0.66f, 0.43f, 0.14f, 0.56f}});
        parts.push_back({left ? "LeftHand" : "RightHand", wrist + armDir * 0.005f, armDir, X,
                         Ellipsoid(0.085f, 0.042f, 0.024f, 8, 0.2f), 12,
                         {left ? 0.81f : 0.905f, 0.43f, 0.085f, 0.18f}});
        const Vec3 hip(0.09f * f, 0.93f, 0), ankle(0.105f * f, 0.08f, 0);
        parts.push_back({left ? "LeftLeg" : "RightLeg", hip, ankle - hip, X, leg, 16,
                         {left ? 0.01f : 0.25f, 0.43f, 0.23f, 0.56f}});
        parts.push_back({left ? "LeftFoot" : "RightFoot", {0.105f * f, 0.04f, 0.045f}, Forward, X,
                         foot, 12, {left ? 0.81f : 0.905f, 0.63f, 0.085f, 0.17f}});
    }
    return parts;
}

}  // namespace

std::shared_ptr<Mesh> BuildMannequinMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "Mannequin";
    for (const Loft& part : Parts()) AddLoft(*m, part);
    return m;
}

const std::vector<MannequinPart>& MannequinParts() {
    static const std::vector<MannequinPart> parts = [] {
        std::vector<MannequinPart> out;
        Mesh m;
        for (const Loft& part : Parts()) {
            const uint32_t first = uint32_t(m.indices.size());
            AddLoft(m, part);
            out.push_back({part.name, part.uv, first, uint32_t(m.indices.size()) - first});
        }
        return out;
    }();
    return parts;
}

}  // namespace game::art
