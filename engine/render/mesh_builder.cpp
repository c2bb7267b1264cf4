/*
 * Builds meshes by appending quads, rings and caps to a fresh Mesh; each helper offsets its
 * indices by the vertices already there, so calls can be stacked. Position, normal and uv are
 * pushed together to keep the lists equally long, and triangles wind clockwise seen from outside.
 * MakeFlatShaded rewrites a mesh in place, while Merge leaves its parts alone and fills a new one.
 * Both run Validate first, because they then index the vertex lists unchecked.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>

#include <cmath>
#include "engine/core/log.h"

namespace engine::meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// One quad seen from outside: `right` and `up` as they appear on screen when looking at its
// front (right × up = −normal in a left-handed frame), so bl, tl, tr, br wind clockwise.
void AddQuad(Mesh& m, Vec3 centre, Vec3 right, Vec3 up, Vec3 normal, Vec2 uvMin = {0, 0},
             Vec2 uvMax = {1, 1}) {
    uint32_t base = uint32_t(m.positions.size());
    // `right` and `up` are half extents: a `right` of (1, 0, 0) gives a quad 2 wide.
    const Vec3 p[4] = {centre - right - up, centre - right + up, centre + right + up,
                       centre + right - up};
    // v grows downwards, so the bottom corners take uvMax.y and the top ones uvMin.y.
    const Vec2 uv[4] = {
        {uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    // Two triangles share the diagonal from bl to tr; with base 4 they are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Rings of a surface of revolution about Y, each a (radius, y, normal) profile point, joined
// ring to ring from the top down.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (outward in the XZ plane, up)
};

// The profile needs at least two points, since v divides by their number less one, and `segments`
// must be above zero; the callers clamp it to 3 or more. Two points and 8 segments give 18
// vertices and 48 indices.
void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = uint32_t(m.positions.size());
    const uint32_t cols = uint32_t(segments) + 1;  // the seam column is doubled for its uvs
    for (size_t j = 0; j < profile.size(); ++j) {
        const ProfilePoint& pp = profile[j];
        for (uint32_t i = 0; i < cols; ++i) {
            float a = 2 * kPi * float(i) / float(segments);
            float c = std::cos(a), s = std::sin(a);
            m.positions.push_back({pp.radius * c, pp.y, pp.radius * s});
            m.normals.push_back(
                glm::normalize(Vec3(pp.normal.x * c, pp.normal.y, pp.normal.x * s)));
            m.uvs.push_back({float(i) / float(segments), float(j) / float(profile.size() - 1)});
        }
    }
    // Rising angle is "right" seen from outside, so upper-left → upper-right is clockwise.
    for (uint32_t j = 0; j + 1 < profile.size(); ++j)
        for (uint32_t i = 0; i < uint32_t(segments); ++i) {
            // Vertices lie ring after ring, so adding `cols` steps one ring down. With base 0 and
            // 3 segments (4 columns), j = 0 and i = 1 give tl 1, tr 2, bl 5 and br 6.
            uint32_t tl = base + j * cols + i, tr = tl + 1, bl = tl + cols, br = bl + 1;
            for (uint32_t v : {bl, tl, tr, bl, tr, br}) m.indices.push_back(v);
        }
}

// The cap is a fan with its own vertices: sharing the wall's rim would force one normal on both
// and lose the hard edge.
void AddCap(Mesh& m, float radius, float y, bool top, int segments) {
    const uint32_t centre = uint32_t(m.positions.size());
    const Vec3 n(0, top ? 1 : -1, 0);
    m.positions.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    // Runs to `segments` inclusive: the last rim vertex repeats the first one's place, so b = a +
    // 1 below needs no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        float c = std::cos(a), s = std::sin(a);
        m.positions.push_back({radius * c, y, radius * s});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * c, 0.5f - 0.5f * s});
    }
    // Seen from above, rising angle turns anticlockwise; from below, clockwise.
    for (int i = 0; i < segments; ++i) {
        uint32_t a = centre + 1 + uint32_t(i), b = a + 1;
        if (top) {
            m.indices.insert(m.indices.end(), {centre, b, a});
        } else {
            m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    // abs() lets a negative size give the same box; a negative half extent would turn faces inside
    // out.
    Vec3 h = glm::abs(size) * 0.5f;
    const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // Each face has four vertices of its own, 24 in all, so normals stay sharp at the edges. For
    // every row right × up must equal the negated normal, or the face winds the wrong way and is
    // culled.
    AddQuad(*m, Z * h.z, -X * h.x, Y * h.y, Z);    // +Z
    AddQuad(*m, -Z * h.z, X * h.x, Y * h.y, -Z);   // -Z
    AddQuad(*m, X * h.x, Z * h.z, Y * h.y, X);     // +X
    AddQuad(*m, -X * h.x, -Z * h.z, Y * h.y, -X);  // -X
    AddQuad(*m, Y * h.y, X * h.x, Z * h.z, Y);     // +Y
    AddQuad(*m, -Y * h.y, X * h.x, -Z * h.z, -Y);  // -Y
    return m;
}

std::shared_ptr<Mesh> Plane(float width, float length, int cellsX, int cellsZ) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    const float cw = width / float(cellsX), cl = length / float(cellsZ);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // The centre of the cell, with the whole plane centred on the origin: width 10 in 2
            // cells puts the centres at x = -2.5 and 2.5.
            Vec3 c(-width * 0.5f + (float(x) + 0.5f) * cw, 0,
                   -length * 0.5f + (float(z) + 0.5f) * cl);
            // v is turned round so that the far edge (+Z) shows the texture's top row. With 2
            // cells along Z, the z = 0 row covers v from 0.5 to 1. Neighbouring cells do not share
            // vertices.
            Vec2 uvMin(float(x) / float(cellsX), 1 - float(z + 1) / float(cellsZ));
            Vec2 uvMax(float(x + 1) / float(cellsX), 1 - float(z) / float(cellsZ));
            AddQuad(*m, c, Vec3(cw * 0.5f, 0, 0), Vec3(0, 0, cl * 0.5f), Vec3(0, 1, 0), uvMin,
                    uvMax);
        }
    return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Two profile points make the straight wall; their normals point purely outward, and the caps
    // bring the vertical ones.
    AddRevolution(*m, {{radius, h, {1, 0}}, {radius, -h, {1, 0}}}, segments);
    AddCap(*m, radius, h, true, segments);
    AddCap(*m, radius, -h, false, segments);
    return m;
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        // phi runs from the top pole (0) to the bottom one (pi), the top-down order AddRevolution
        // expects. At least 2 rings are needed to have an equator; with 1 both rings would be
        // poles and the mesh would have no volume.
        float phi = kPi * float(j) / float(rings);
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({radius * s, radius * c, {s, c}});
    }
    AddRevolution(*m, profile, segments);
    return m;
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // `height` includes both round ends: height 2 and radius 0.5 leave half = 0.5, with the poles
    // at y = 1 and -1. A height below the diameter leaves no straight part and gives a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {  // top hemisphere, pole to equator
        float phi = 0.5f * kPi * float(j) / float(rings);
        profile.push_back({radius * std::sin(phi),
                           half + radius * std::cos(phi),
                           {std::sin(phi), std::cos(phi)}});
    }
    // The equator is added a second time, at -half instead of +half; the band between the two
    // equal rings is the straight wall. v is spread evenly by ring, not by distance, so with rings
    // = 1 the wall covers v from 1/3 to 2/3.
    for (int j = 0; j <= rings; ++j) {  // bottom hemisphere, equator to pole
        float phi = 0.5f * kPi + 0.5f * kPi * float(j) / float(rings);
        profile.push_back({radius * std::sin(phi),
                           -half + radius * std::cos(phi),
                           {std::sin(phi), std::cos(phi)}});
    }
    AddRevolution(*m, profile, segments);
    return m;
}

void MakeFlatShaded(Mesh& mesh) {
    // A malformed mesh is left untouched, without a message.
    if (!mesh.Validate().empty()) return;
    // Only the vertex lists and indices are rebuilt here; the name, sub-meshes and bind poses stay
    // in `mesh`, so assigning `flat` as a whole would lose them.
    Mesh flat;
    const bool uv = !mesh.uvs.empty(), bones = !mesh.boneWeights.empty();
    const size_t n = mesh.indices.size();
    flat.positions.reserve(n);
    flat.normals.reserve(n);
    for (size_t t = 0; t + 2 < n; t += 3) {
        const uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        Vec3 face = glm::cross(mesh.positions[idx[1]] - mesh.positions[idx[0]],
                               mesh.positions[idx[2]] - mesh.positions[idx[0]]);
        float len = glm::length(face);
        face = len > 1e-12f ? face / len : Vec3(0, 1, 0);
        // Every corner gets its own vertex, even where triangles shared one, so a box of 24
        // vertices and 36 indices ends with 36 vertices.
        for (uint32_t i : idx) {
            flat.indices.push_back(uint32_t(flat.positions.size()));
            flat.positions.push_back(mesh.positions[i]);
            flat.normals.push_back(face);
            if (uv) flat.uvs.push_back(mesh.uvs[i]);
            if (bones) flat.boneWeights.push_back(mesh.boneWeights[i]);
        }
    }
    // Indices stay in the same order, so the sub-mesh ranges still hold.
    mesh.positions = std::move(flat.positions);
    mesh.normals = std::move(flat.normals);
    mesh.uvs = std::move(flat.uvs);
    mesh.boneWeights = std::move(flat.boneWeights);
    mesh.indices = std::move(flat.indices);
    mesh.MarkDirty();
}

std::shared_ptr<Mesh> Merge(const std::vector<MeshPart>& parts, bool keepSubMeshes) {
    auto out = std::make_shared<Mesh>();
    out->name = "Merged";
    // Weights are kept only when every part has them: a single rigid or null part makes the whole
    // result rigid, as the weight list must be empty or match the positions.
    bool allBones = !parts.empty();
    for (const MeshPart& p : parts)
        if (!p.mesh || p.mesh->boneWeights.empty()) allBones = false;
    for (const MeshPart& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        if (std::string fault = m.Validate(); !fault.empty()) {
            Log::Error("meshes::Merge: part '", m.name, "' is skipped: ", fault);
            continue;
        }
        // Taken before the part is appended: after a part of 24 vertices, index 5 of the next
        // becomes 29.
        const uint32_t base = uint32_t(out->positions.size());
        const uint32_t firstIndex = uint32_t(out->indices.size());
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // with a scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is
        // normalised.
        const Mat3 nm = glm::transpose(glm::inverse(Mat3(p.transform)));
        // Missing normals are worked out on a scratch mesh, since the part is const and may be in
        // use elsewhere.
        Mesh computed;
        const std::vector<Vec3>* normals = &m.normals;
        if (m.normals.size() != m.positions.size()) {
            computed.positions = m.positions;
            computed.indices = m.indices;
            computed.RecalculateNormals();
            normals = &computed.normals;
        }
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out->positions.push_back(Vec3(p.transform * Vec4(m.positions[i], 1)));
            Vec3 n = nm * (*normals)[i];
            float len = glm::length(n);
            out->normals.push_back(len > 1e-12f ? n / len : Vec3(0, 1, 0));
            // A part without uvs is padded with zeros, or the uvs of later parts would slide onto
            // the wrong vertices.
            out->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2(0));
            // Bone indices are copied as they are, so all parts have to refer to the same bone
            // list.
            if (allBones) out->boneWeights.push_back(m.boneWeights[i]);
        }
        for (uint32_t idx : m.indices) out->indices.push_back(base + idx);
        if (keepSubMeshes)
            for (int s = 0; s < m.subMeshCount(); ++s) {
                // A part without a sub-mesh list still yields one range over all its indices.
                // Ranges follow the order of the parts, and so must the material slots.
                SubMesh sm = m.subMesh(s);
                out->subMeshes.push_back({firstIndex + sm.firstIndex, sm.indexCount});
            }
        // A determinant below zero mirrors the part: flip its triangles to keep them facing out.
        if (glm::determinant(Mat3(p.transform)) < 0)
            for (size_t t = firstIndex; t + 2 < out->indices.size(); t += 3)
                std::swap(out->indices[t + 1], out->indices[t + 2]);
    }
    // The first part's bind poses serve the whole result; those of the other parts are not read.
    if (allBones && !parts.empty() && parts[0].mesh) out->bindPoses = parts[0].mesh->bindPoses;
    return out;
}

}  // namespace engine::meshes
