/*
 * Turns simple solids into vertices and triangle lists, then packs them into one engine mesh. Each
 * primitive appends its vertices to a shared pool and its triangles to the list picked by `sub`,
 * scaling texture coordinates by `tile`; both fields are read at the time of the call, so they
 * must be set before it. Faces are oriented one by one as they are emitted. Build comes last and
 * copies the pool and lists out without clearing them.
 */
#include "game/art/world/shape_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace game::art::world {
namespace {

constexpr float kPi = 3.14159265f;

// The product is yaw * pitch * roll, so a point is rolled first, then pitched, then yawed.
Mat4 Turn(float yawDeg, float pitchDeg, float rollDeg) {
    Mat4 m(1.0f);
    m = glm::rotate(m, glm::radians(yawDeg), Vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pitchDeg), Vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(rollDeg), Vec3(0, 0, 1));
    return m;
}

}  // namespace

// Vertices are only ever appended, so the returned index stays valid for the builder's whole life.
int ShapeBuilder::Add(const V& v) {
    verts_.push_back(v);
    return int(verts_.size()) - 1;
}

// `sub` indexes an array of four lists without a check, so it must be 0 to 3.
void ShapeBuilder::Tri(int a, int b, int c) {
    auto& list = tris_[size_t(sub)];
    list.push_back(uint32_t(a));
    list.push_back(uint32_t(b));
    list.push_back(uint32_t(c));
}

// Splits along the a-c diagonal, so the corners must run around the edge. Passing a, d, c, b flips
// the face and keeps the same diagonal.
void ShapeBuilder::Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
}

// Every primitive below emits its faces in the winding the renderer wants: (b - a) × (c - a)
// points out of the solid. The helper checks each face against a point inside and flips it
// when needed, so the primitives need not agree on an order of their own.
void ShapeBuilder::Loft(const std::vector<Ring>& rings, int sides, bool capStart, bool capEnd,
                        float turn) {
    // A cap also needs a second ring, to know which way is outward.
    if (rings.size() < 2 || sides < 3) return;
    const float turnRad = glm::radians(turn);
    std::vector<std::vector<int>> idx(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        // Circumference of the ellipse (Ramanujan) for the pattern's horizontal scale.
        const float a = ring.rx, b = ring.rz;
        // For a circle of radius r this gives pi * (6r - 4r), the exact 2 * pi * r.
        const float around =
            kPi * (3 * (a + b) - std::sqrt(std::max(0.0f, (3 * a + b) * (a + 3 * b))));
        // One vertex more than `sides`: the last lies on the first but carries the
        // full-circumference u, so the pattern does not run backwards across the closing quad.
        for (int s = 0; s <= sides; ++s) {
            const float th = turnRad + 2 * kPi * float(s) / float(sides);
            Vec3 p = ring.centre + Vec3(ring.rx * std::sin(th), 0, ring.rz * std::cos(th));
            Vec2 uv(around * float(s) / float(sides) / tile, -p.y / tile);
            idx[r].push_back(Add({p, uv, ring.bones}));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        // A point on the axis between the two rings stands in for the inside of this band.
        const Vec3 mid = (rings[r].centre + rings[r + 1].centre) * 0.5f;
        for (int s = 0; s < sides; ++s) {
            int a = idx[r][size_t(s)], b = idx[r][size_t(s + 1)];
            int c = idx[r + 1][size_t(s + 1)], d = idx[r + 1][size_t(s)];
            Vec3 n = glm::cross(verts_[size_t(b)].p - verts_[size_t(a)].p,
                                verts_[size_t(c)].p - verts_[size_t(a)].p);
            Vec3 out = (verts_[size_t(a)].p + verts_[size_t(c)].p) * 0.5f - mid;
            if (glm::dot(n, out) >= 0)
                Quad(a, b, c, d);
            else
                Quad(a, d, c, b);
        }
    }
    auto cap = [&](size_t r, bool atStart) {
        const Ring& ring = rings[r];
        // Measuring from the neighbouring ring makes the cap face away from the body whether the
        // rings were listed upwards or downwards.
        const Ring& other = rings[atStart ? 1 : rings.size() - 2];
        const Vec3 outward = ring.centre - other.centre;
        int centre = Add({ring.centre, Vec2(ring.centre.x, ring.centre.z) / tile, ring.bones});
        for (int s = 0; s < sides; ++s) {
            int a = idx[r][size_t(s)], b = idx[r][size_t(s + 1)];
            Vec3 n = glm::cross(verts_[size_t(a)].p - verts_[size_t(centre)].p,
                                verts_[size_t(b)].p - verts_[size_t(centre)].p);
            if (glm::dot(n, outward) >= 0)
                Tri(centre, a, b);
            else
                Tri(centre, b, a);
        }
    };
    if (capStart) cap(0, true);
    if (capEnd) cap(rings.size() - 1, false);
}

void ShapeBuilder::Taper(Vec3 centre, Vec3 size, float topScaleX, float topScaleZ, Bones bones,
                         float yawDeg, float pitchDeg, float rollDeg) {
    // The turn is applied before the translation, so the box spins about its own centre.
    const Mat4 m = glm::translate(Mat4(1.0f), centre) * Turn(yawDeg, pitchDeg, rollDeg);
    const Vec3 h = size * 0.5f;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // The index bits choose the corner: 1 is +X, 2 is +Z, 4 is the top. Corner 5 is thus +X,
        // -Z, top.
        const bool top = i & 4;
        const float sx = (i & 1 ? 1.0f : -1.0f) * (top ? topScaleX : 1.0f);
        const float sz = (i & 2 ? 1.0f : -1.0f) * (top ? topScaleZ : 1.0f);
        corner[i] = Vec3(m * engine::Vec4(h.x * sx, top ? h.y : -h.y, h.z * sz, 1));
    }
    // Faces as corner quads; each gets its own vertices (flat faces, own texture coordinates).
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Side faces start with their bottom edge. With a top scale of 0 their first three corners
    // still span an area, so the normal test below keeps working.
    for (const auto& f : faces) {
        Vec3 p[4] = {corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]};
        // The two edges meeting at the first corner set the texture size: with a tile of 0.24, a
        // 0.48 m edge spans two repeats.
        Vec3 e1 = p[1] - p[0], e2 = p[3] - p[0];
        float l1 = glm::length(e1), l2 = glm::length(e2);
        Vec2 uv[4] = {{0, 0}, {l1 / tile, 0}, {l1 / tile, l2 / tile}, {0, l2 / tile}};
        int v[4];
        for (int k = 0; k < 4; ++k) v[k] = Add({p[k], uv[k], bones});
        Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        Vec3 out = (p[0] + p[2]) * 0.5f - centre;
        if (glm::dot(n, out) >= 0)
            Quad(v[0], v[1], v[2], v[3]);
        else
            Quad(v[0], v[3], v[2], v[1]);
    }
}

// Emits a single face. Only the sign of the dot product with `outward` matters, so that vector
// needs no unit length and need not be exactly perpendicular.
void ShapeBuilder::Panel(Vec3 centre, Vec3 halfU, Vec3 halfV, Vec3 outward, Bones bones) {
    const Vec3 p[4] = {centre - halfU - halfV, centre + halfU - halfV, centre + halfU + halfV,
                       centre - halfU + halfV};
    const float lu = 2 * glm::length(halfU) / tile, lv = 2 * glm::length(halfV) / tile;
    const Vec2 uv[4] = {{0, 0}, {lu, 0}, {lu, lv}, {0, lv}};
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = Add({p[k], uv[k], bones});
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) >= 0)
        Quad(v[0], v[1], v[2], v[3]);
    else
        Quad(v[0], v[3], v[2], v[1]);
}

void ShapeBuilder::Box(Vec3 centre, Vec3 size, Bones bones, float yawDeg, float pitchDeg,
                       float rollDeg) {
    Taper(centre, size, 1, 1, bones, yawDeg, pitchDeg, rollDeg);
}

void ShapeBuilder::Ellipsoid(Vec3 centre, Vec3 radii, Bones bones, int segments, int rings,
                             float maxLatitudeDeg, bool close, float pitchDeg) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const float maxLat = glm::radians(std::clamp(maxLatitudeDeg, 1.0f, 180.0f));
    const Mat4 m = glm::translate(Mat4(1.0f), centre) * Turn(0, pitchDeg, 0);
    // Uses the mean of the X and Z radii, which is exact when they are equal.
    const float around = 2 * kPi * (radii.x + radii.z) * 0.5f;
    std::vector<std::vector<int>> idx(size_t(rings + 1));
    for (int r = 0; r <= rings; ++r) {
        // Latitude counts from the top pole: 6 rings over 180 degrees step by 30, over a 90 degree
        // dome by 15.
        const float lat = maxLat * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float th = 2 * kPi * float(s) / float(segments);
            Vec3 local(radii.x * std::sin(lat) * std::sin(th), radii.y * std::cos(lat),
                       radii.z * std::sin(lat) * std::cos(th));
            Vec3 p = Vec3(m * engine::Vec4(local, 1));
            Vec2 uv(around * float(s) / float(segments) / tile, -p.y / tile);
            idx[size_t(r)].push_back(Add({p, uv, bones}));
            if (r == 0) break;  // one pole vertex
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Row 0 holds a single vertex, so both upper corners of the first band map to it.
            int a = r == 0 ? idx[0][0] : idx[size_t(r)][size_t(s)];
            int b = r == 0 ? idx[0][0] : idx[size_t(r)][size_t(s + 1)];
            int c = idx[size_t(r + 1)][size_t(s + 1)], d = idx[size_t(r + 1)][size_t(s)];
            // Orients each triangle by its centroid relative to the ellipsoid's centre.
            auto emit = [&](int x, int y, int z) {
                Vec3 n = glm::cross(verts_[size_t(y)].p - verts_[size_t(x)].p,
                                    verts_[size_t(z)].p - verts_[size_t(x)].p);
                Vec3 out =
                    (verts_[size_t(x)].p + verts_[size_t(y)].p + verts_[size_t(z)].p) / 3.0f -
                    centre;
                if (glm::dot(n, out) >= 0)
                    Tri(x, y, z);
                else
                    Tri(x, z, y);
            };
            // With a and b the same pole vertex, triangle a, b, c would have no area, so the top
            // band emits one triangle per segment.
            if (r == 0) {
                emit(a, c, d);
            } else {
                emit(a, b, c);
                emit(a, c, d);
            }
        }
    // At a full 180 degrees the last row meets at the bottom pole and leaves no opening to cover.
    if (close && maxLatitudeDeg < 179.9f) {
        // A flat floor under a dome.
        const float lat = maxLat;
        // The floor sits at the rim's height: at the centre for 90 degrees, half a vertical radius
        // below it for 120.
        Vec3 floor = Vec3(m * engine::Vec4(0, radii.y * std::cos(lat), 0, 1));
        int c = Add({floor, Vec2(0), bones});
        const auto& last = idx[size_t(rings)];
        // The zero w drops the translation, leaving a direction that tilts with the dome.
        const Vec3 down = Vec3(m * engine::Vec4(0, -1, 0, 0));
        for (int s = 0; s < segments; ++s) {
            int a = last[size_t(s)], b = last[size_t(s + 1)];
            Vec3 n = glm::cross(verts_[size_t(a)].p - floor, verts_[size_t(b)].p - floor);
            if (glm::dot(n, down) >= 0)
                Tri(c, a, b);
            else
                Tri(c, b, a);
        }
    }
}

void ShapeBuilder::Cylinder(Vec3 a, Vec3 b, float radius, Bones bones, int sides) {
    // A loft along any axis: build it upright, then turn each vertex onto the axis.
    const Vec3 axis = b - a;
    const float len = glm::length(axis);
    // A zero length has no direction, and the division below would fail; nothing is added.
    if (len <= 0) return;
    // Marks where this cylinder's vertices begin, so that earlier parts are not moved.
    const size_t first = verts_.size();
    Loft({{Vec3(0, 0, 0), radius, radius, bones}, {Vec3(0, len, 0), radius, radius, bones}}, sides);
    const Vec3 up(0, 1, 0), dir = axis / len;
    Mat4 m(1.0f);
    const float d = glm::dot(up, dir);
    // Straight down, the cross product with up vanishes and gives no axis to turn about, so a half
    // turn about X is used. Close to straight up no turn is made. For an axis along +X, the last
    // branch turns 90 degrees about -Z.
    if (d < -0.9999f)
        m = glm::rotate(Mat4(1.0f), kPi, Vec3(1, 0, 0));
    else if (d < 0.9999f)
        m = glm::rotate(Mat4(1.0f), std::acos(d), glm::normalize(glm::cross(up, dir)));
    // Moving the vertices rigidly keeps the winding Loft chose, and the texture coordinates still
    // follow the cylinder's length.
    for (size_t i = first; i < verts_.size(); ++i)
        verts_[i].p = a + Vec3(m * engine::Vec4(verts_[i].p, 1));
}

std::shared_ptr<engine::Mesh> ShapeBuilder::Build(const char* name, int subMeshes) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    mesh->positions.reserve(verts_.size());
    for (const V& v : verts_) {
        mesh->positions.push_back(v.p);
        mesh->uvs.push_back(v.uv);
        if (skinned) {
            // Bone indices are narrowed to 8 bits, so they must lie within 0 to 255.
            engine::BoneWeight w;
            w.bone = {uint8_t(v.bones.a), uint8_t(v.bones.b), 0, 0};
            w.weight = {1 - v.bones.t, v.bones.t, 0, 0};
            // When both slots name the same bone, the first takes the full weight whatever t is.
            if (v.bones.a == v.bones.b) w.weight = {1, 0, 0, 0};
            mesh->boneWeights.push_back(w);
        }
    }
    // The upper limit matches the four triangle lists. Lists at or beyond the count are left out
    // of the mesh.
    subMeshes = std::clamp(subMeshes, 1, 4);
    for (int s = 0; s < subMeshes; ++s) {
        engine::SubMesh sm;
        // Read before the append: lists of 12 and 6 indices give ranges starting at 0 and 12.
        sm.firstIndex = uint32_t(mesh->indices.size());
        sm.indexCount = uint32_t(tris_[size_t(s)].size());
        mesh->indices.insert(mesh->indices.end(), tris_[size_t(s)].begin(), tris_[size_t(s)].end());
        mesh->subMeshes.push_back(sm);
    }
    // Runs once positions and indices are complete, since the normals derive from both.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace game::art::world
