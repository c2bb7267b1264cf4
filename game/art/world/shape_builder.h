#pragma once
// ShapeBuilder: gathers low-poly primitives into one mesh with up to a few sub-meshes (one per
// material slot), optional bone weights and texture coordinates in metres of surface divided by
// a tile size, so that a repeating pattern keeps its size on every part.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/render.h"

namespace game::art::world {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

/// Up to two bones acting on a vertex: bone a with weight (1 - t), bone b with weight t.
struct Bones {
    int a = 0;
    int b = 0;
    float t = 0;
    static Bones Of(int bone) { return {bone, bone, 0}; }
    static Bones Blend(int a, int b, float t = 0.5f) { return {a, b, t}; }
};

/// One horizontal ellipse of a loft: centre, half widths along X and Z, bones.
struct Ring {
    Vec3 centre;
    float rx, rz;
    Bones bones;
};

class ShapeBuilder {
public:
    /// Metres of surface per texture tile. = 0.24
    float tile = 0.24f;
    /// Sub-mesh the next primitives go to. = 0
    int sub = 0;
    /// Whether the mesh carries bone weights (off for rigid props). = true
    bool skinned = true;

    /// Connects consecutive rings (all at their own heights, any order) with `sides` quads
    /// around; closes the first and last ring with flat caps when asked. `turn` rotates the
    /// ring's first vertex, degrees about +Y.
    void Loft(const std::vector<Ring>& rings, int sides, bool capStart = true, bool capEnd = true,
              float turn = 0);
    /// A box of `size` centred at `centre`, turned by `yawDeg` about +Y then `pitchDeg` about +X
    /// and `rollDeg` about +Z (degrees).
    void Box(Vec3 centre, Vec3 size, Bones bones, float yawDeg = 0, float pitchDeg = 0,
             float rollDeg = 0);
    /// A box whose top face is narrower (`topScale` of the bottom in X) — a wedge or trapezoid.
    void Taper(Vec3 centre, Vec3 size, float topScaleX, float topScaleZ, Bones bones,
               float yawDeg = 0, float pitchDeg = 0, float rollDeg = 0);
    /// An ellipsoid of latitude bands; with maxLatitudeDeg < 180 only the cap from the top pole
    /// down to that angle (a dome, open at the bottom unless `close`).
    void Ellipsoid(Vec3 centre, Vec3 radii, Bones bones, int segments = 10, int rings = 6,
                   float maxLatitudeDeg = 180, bool close = true, float pitchDeg = 0);
    /// One flat rectangle: centre, half edge vectors u and v, facing `outward`.
    void Panel(Vec3 centre, Vec3 halfU, Vec3 halfV, Vec3 outward, Bones bones = Bones::Of(0));
    /// A cylinder along an axis from a to b.
    void Cylinder(Vec3 a, Vec3 b, float radius, Bones bones, int sides = 8);

    /// The mesh of everything added, sub-meshes in index order (empty ones kept, so that slot i
    /// always draws sub-mesh i).
    std::shared_ptr<engine::Mesh> Build(const char* name, int subMeshes) const;

private:
    struct V {
        Vec3 p;
        Vec2 uv;
        Bones bones;
    };
    int Add(const V& v);
    void Tri(int a, int b, int c);
    void Quad(int a, int b, int c, int d);
    std::vector<V> verts_;
    std::array<std::vector<uint32_t>, 4> tris_;
};

}  // namespace game::art::world
