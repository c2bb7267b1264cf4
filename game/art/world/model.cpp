/*
 * Assembles low-poly models from coloured shapes. Each shape method appends a piece: a colour
 * slot, a mesh in its own space and the matrix that places it. Nothing is merged until Build,
 * which gathers the pieces by slot, so shapes of different colours may be added in any order.
 * Build leaves the builder's lists as they are, so more shapes can follow and it can be called
 * again.
 */
#include "game/art/world/model.h"

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game::art::world {
using namespace engine;

namespace {
// Declared ahead because Cone and Prism share it and Cone comes before its definition.
void Triangle(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
}  // namespace

// Bits above the low 24 are ignored. 0x8A5A32 gives 138/255, 90/255 and 50/255, about (0.54, 0.35,
// 0.20).
Vec4 Colour(unsigned rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, alpha};
}

// Scaling the rotation's columns stretches the shape along its own axes before it is turned. The
// position goes in last, so the scale never touches it.
Mat4 Place(Vec3 position, Vec3 euler, Vec3 scale) {
    Mat4 m = glm::mat4_cast(math::FromEuler(euler));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

int ModelBuilder::Colour(Vec4 colour) {
    // The match is exact and includes alpha. Slots are never removed, so an index handed out
    // earlier stays valid.
    for (size_t i = 0; i < colours_.size(); ++i)
        if (colours_[i] == colour) return int(i);
    colours_.push_back(colour);
    return int(colours_.size()) - 1;
}

void ModelBuilder::Box(int colour, Vec3 size, Vec3 centre, Vec3 euler) {
    // One unit cube serves every box; the size lives in the piece's matrix as its scale.
    static const std::shared_ptr<const engine::Mesh> unit = meshes::Box({1, 1, 1});
    pieces_.push_back({colour, unit, Place(centre, euler, size)});
}

// The lying-down turn sits rightmost in the product, so it acts first and `euler` then turns the
// cylinder from its forward pose.
void ModelBuilder::Tube(int colour, float radius, float length, Vec3 centre, int segments,
                        bool upright, Vec3 euler) {
    auto mesh = meshes::Cylinder(radius, length, segments);
    // The engine's cylinder stands on Y; lying down it points forward.
    Mat4 m = Place(centre, euler) * (upright ? Mat4(1.0f) : Place(Vec3(0), {90, 0, 0}));
    pieces_.push_back({colour, std::move(mesh), m});
}

void ModelBuilder::Cone(int colour, float radius, float length, const Mat4& place, int segments) {
    auto mesh = std::make_shared<engine::Mesh>();
    const Vec3 base(0);
    const float kPi = 3.14159265f;
    const Vec3 tip = base + Vec3(0, 0, length);
    // A ring of side triangles and a base fan, each with its own vertices (flat faces).
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments);
        float a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 p0 = base + radius * Vec3(std::cos(a0), std::sin(a0), 0);
        Vec3 p1 = base + radius * Vec3(std::cos(a1), std::sin(a1), 0);
        // The middle of the base edge, taken from the axis, is only a rough outward direction, but
        // its sign is enough to pick the winding.
        Triangle(*mesh, p0, p1, tip, (p0 + p1) * 0.5f - base);
        Triangle(*mesh, p0, base, p1, {0, 0, -1});
    }
    mesh->RecalculateNormals();
    pieces_.push_back({colour, std::move(mesh), place});
}

void ModelBuilder::Sphere(int colour, float radius, Vec3 centre, int segments, int rings,
                          Vec3 scale) {
    pieces_.push_back({colour, meshes::Sphere(radius, segments, rings), Place(centre, {}, scale)});
}

namespace {
// Appends a triangle wound clockwise as seen from the side `outward` points to (the front).
void Triangle(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
    const uint32_t n = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.indices.insert(m.indices.end(), {n, n + 1, n + 2});
}
}  // namespace

void ModelBuilder::Prism(int colour, const std::vector<Vec2>& outline, float depth,
                         const Mat4& place) {
    // With no area to fill, nothing is added, and a slot left without shapes is dropped by Build.
    if (outline.size() < 3) return;
    auto mesh = std::make_shared<engine::Mesh>();
    Vec2 centre(0);
    for (Vec2 p : outline) centre += p;
    centre /= float(outline.size());
    // The depth is split about Z = 0: 0.006 runs from -0.003 to 0.003, so a 0.0076 prism at the
    // same place stands 0.0008 proud on both faces.
    const float h = depth / 2;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        // Caps: a fan from the centre (the outlines drawn here are star-shaped around it).
        Triangle(*mesh, Vec3(centre, -h), Vec3(a, -h), Vec3(b, -h), {0, 0, -1});
        Triangle(*mesh, Vec3(centre, h), Vec3(a, h), Vec3(b, h), {0, 0, 1});
        // Side: outward is away from the centre, across the edge.
        const Vec2 edge = b - a;
        // A perpendicular of the edge, flipped if it points at the centre, so the outline may run
        // either way round.
        Vec2 out(edge.y, -edge.x);
        if (glm::dot(out, (a + b) * 0.5f - centre) < 0) out = -out;
        const Vec3 o(out, 0);
        Triangle(*mesh, Vec3(a, -h), Vec3(b, -h), Vec3(b, h), o);
        Triangle(*mesh, Vec3(a, -h), Vec3(b, h), Vec3(a, h), o);
    }
    mesh->RecalculateNormals();
    pieces_.push_back({colour, std::move(mesh), place});
}

void ModelBuilder::Mesh(int colour, std::shared_ptr<const engine::Mesh> mesh, const Mat4& place) {
    pieces_.push_back({colour, std::move(mesh), place});
}

ArtModel ModelBuilder::Build(const std::string& name) const {
    std::vector<meshes::MeshPart> slots;
    std::vector<Vec4> used;
    for (size_t c = 0; c < colours_.size(); ++c) {
        std::vector<meshes::MeshPart> parts;
        // A piece whose colour is not an index returned by Colour matches no slot and is left out.
        for (const Piece& p : pieces_)
            if (p.colour == int(c)) parts.push_back({p.mesh, p.place});
        // Skipping keeps sub-meshes and colours in step: if slot 1 of 0, 1, 2 is empty, slot 2
        // becomes sub-mesh 1.
        if (parts.empty()) continue;
        slots.push_back({meshes::Merge(parts), Mat4(1.0f)});
        used.push_back(colours_[c]);
    }
    ArtModel model;
    model.mesh = meshes::Merge(slots, true);
    model.mesh->name = name;
    model.colours = std::move(used);
    return model;
}

}  // namespace game::art::world
