#include "engine/render/skinning.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void SkinMesh(const Mesh& mesh, const Vec3* normals, const Mat4* bones, bool singleBone,
              Vec3* outPositions, Vec3* outNormals) {
    // Unused slots may name any bone; keep them inside the bone list.
    auto bone = [&](uint8_t b) -> const Mat4& { return bones[b < Mesh::kMaxBones ? b : 0]; };
    const size_t n = mesh.positions.size();
    for (size_t v = 0; v < n; ++v) {
        const BoneWeight& w = mesh.boneWeights[v];
        const Vec4 p(mesh.positions[v], 1.0f);
        if (singleBone) {
            const Mat4& skin = bone(w.bone[0]);
            outPositions[v] = Vec3(skin * p);
            if (outNormals) outNormals[v] = Mat3(skin) * normals[v];
        } else {
            const Mat4 skin = bone(w.bone[0]) * w.weight[0] + bone(w.bone[1]) * w.weight[1] +
                              bone(w.bone[2]) * w.weight[2] + bone(w.bone[3]) * w.weight[3];
            outPositions[v] = Vec3(skin * p);
            if (outNormals) outNormals[v] = Mat3(skin) * normals[v];
        }
    }
}

void PlaceMesh(const Mesh& mesh, const Vec3* normals, const Mat4& world, const Mat3& normalMatrix,
               Vec3* outPositions, Vec3* outNormals, Vec2* outUvs) {
    const size_t n = mesh.positions.size();
    for (size_t v = 0; v < n; ++v) {
        outPositions[v] = Vec3(world * Vec4(mesh.positions[v], 1.0f));
        if (outNormals) outNormals[v] = normalMatrix * normals[v];
        if (outUvs) outUvs[v] = v < mesh.uvs.size() ? mesh.uvs[v] : Vec2(0);
    }
}

void ProjectToWindow(const CullView& view, const Vec3* world, size_t count, Vec3* window) {
    const Mat4& m = view.viewProj;
    const float halfW = view.viewport.z * 0.5f, halfH = view.viewport.w * 0.5f;
    for (size_t i = 0; i < count; ++i) {
        const Vec4 c = m * Vec4(world[i], 1.0f);
        if (c.w <= 0) {
            window[i] = Vec3(0, 0, c.w);
            continue;
        }
        const float inv = 1.0f / c.w;
        window[i] = Vec3(view.viewport.x + (c.x * inv + 1.0f) * halfW,
                         view.viewport.y + (c.y * inv + 1.0f) * halfH, c.w);
    }
}

namespace {

// GL snaps window positions to a sub-pixel grid (1/256 pixel on Mesa) and computes them in
// floats of its own: a pixel centre counts as missed only when it lies further than this outside
// the triangle or its bounds, far beyond both.
constexpr float kMargin = 1.0f / 32;
// Cosine² (face normal against the direction to the eye) below which a triangle counts as edge-on
// to the eye and is left for GL to decide.
constexpr float kEdgeOn = 1e-6f;
// Clip w below which a vertex is treated as at or behind the eye (GL clips such triangles).
constexpr float kNearW = 1e-4f;
// Triangles whose bounds hold more pixel centres than this are kept without looking closer.
constexpr int kMaxCentres = 4;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Floor and ceiling for values well inside the int range (no library call on plain x86-64).
int FloorInt(float v) {
    const int i = int(v);
    return i - (float(i) > v);
}
int CeilInt(float v) {
    const int i = int(v);
    return i + (float(i) < v);
}

// True when no pixel centre can be inside the window-space triangle a, b, c.
bool MissesEveryCentre(const CullView& view, Vec2 a, Vec2 b, Vec2 c) {
    float x0 = std::min(a.x, std::min(b.x, c.x)) - kMargin;
    float x1 = std::max(a.x, std::max(b.x, c.x)) + kMargin;
    float y0 = std::min(a.y, std::min(b.y, c.y)) - kMargin;
    float y1 = std::max(a.y, std::max(b.y, c.y)) + kMargin;
    // Entirely outside the pixels drawn into: clipped (or scissored) away.
    const Vec4& drawn = view.drawn.z > 0 ? view.drawn : view.viewport;
    const float vx0 = drawn.x, vx1 = vx0 + drawn.z;
    const float vy0 = drawn.y, vy1 = vy0 + drawn.w;
    if (!(x1 >= vx0 && y1 >= vy0 && x0 <= vx1 && y0 <= vy1)) return true;  // NaN counts as out
    // Pixel centres lie at k + 0.5: the first and last inside the bounds (clamped near the
    // drawn area, which keeps the counts small) on each axis.
    x0 = std::max(x0, vx0 - 1);
    x1 = std::min(x1, vx1 + 1);
    y0 = std::max(y0, vy0 - 1);
    y1 = std::min(y1, vy1 + 1);
    const int cx0 = CeilInt(x0 - 0.5f), cx1 = FloorInt(x1 - 0.5f);
    const int cy0 = CeilInt(y0 - 0.5f), cy1 = FloorInt(y1 - 0.5f);
    if (cx0 > cx1 || cy0 > cy1) return true;
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCentres) return false;
    const float area = Cross(b - a, c - a);
    if (area == 0) return false;  // degenerate: GL draws nothing, but let it say so
    const float s = area > 0 ? 1.0f : -1.0f;
    const Vec2 from[3] = {a, b, c};
    Vec2 edge[3];
    float reach[3];  // (margin × edge length)²: how far outside an edge a centre must lie
    for (int e = 0; e < 3; ++e) {
        edge[e] = from[(e + 1) % 3] - from[e];
        reach[e] = kMargin * kMargin * glm::dot(edge[e], edge[e]);
    }
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            bool outside = false;
            for (int e = 0; e < 3 && !outside; ++e) {
                const float d = s * Cross(edge[e], p - from[e]);
                outside = d < 0 && d * d > reach[e];
            }
            if (!outside) return false;  // this centre may be covered
        }
    return true;
}

}  // namespace

uint32_t CullTriangles(const CullView& view, const Vec3* world, const Vec3* window,
                       const uint32_t* indices, uint32_t count, uint32_t base, bool backFaces,
                       uint32_t* out) {
    uint32_t written = 0;
    for (uint32_t k = 0; k + 2 < count; k += 3) {
        const uint32_t a = base + indices[k], b = base + indices[k + 1], c = base + indices[k + 2];
        if (backFaces) {
            // Clockwise fronts in a left-handed world: (b - a) × (c - a) points out of the
            // front. Seen from the eye, a triangle faces away when that normal points away.
            const Vec3 pa = world[a];
            const Vec3 n = glm::cross(world[b] - pa, world[c] - pa);
            const Vec3 e = view.eye - pa;
            const float d = glm::dot(n, e);
            if (d < 0 && d * d > kEdgeOn * glm::dot(n, n) * glm::dot(e, e)) continue;
        }
        const Vec3 &wa = window[a], &wb = window[b], &wc = window[c];
        if (wa.z > kNearW && wb.z > kNearW && wc.z > kNearW &&
            MissesEveryCentre(view, Vec2(wa), Vec2(wb), Vec2(wc)))
            continue;
        out[written] = a;
        out[written + 1] = b;
        out[written + 2] = c;
        written += 3;
    }
    return written;
}

}  // namespace engine::detail
