#pragma once
// Private to the render module: posing skinned bodies (and placing small static meshes that are
// drawn together) on the CPU, and leaving out the triangles that GL would not draw anyway. A
// software rasteriser sets up every triangle it is given on the calling thread alone, so triangles
// that face away or fall between the pixel centres cost frame time for nothing; these functions run
// on the job pool instead. Neither changes a pixel: only triangles that cannot produce a fragment
// are left out.
#include <cstdint>

#include "engine/render/mesh.h"

namespace engine::detail {

/// Poses every vertex of `mesh` with world-space skinning matrices (kMaxBones of them): world
/// positions, and normals (unnormalised, as the bone matrices carry them) when `outNormals` is
/// set. `normals` are the mesh's own or computed ones. With `singleBone` each vertex follows its
/// first bone alone.
void SkinMesh(const Mesh& mesh, const Vec3* normals, const Mat4* bones, bool singleBone,
              Vec3* outPositions, Vec3* outNormals);

/// Places a mesh in the world: positions by `world`, normals (unnormalised) by `normalMatrix`
/// when `outNormals` is set, texture coordinates copied (zero when the mesh has none) when
/// `outUvs` is set.
void PlaceMesh(const Mesh& mesh, const Vec3* normals, const Mat4& world, const Mat3& normalMatrix,
               Vec3* outPositions, Vec3* outNormals, Vec2* outUvs);

/// What one camera pass sees, for culling.
struct CullView {
    Mat4 viewProj{1.0f};
    Vec3 eye{0};                ///< camera position in world space (a perspective camera)
    Vec4 viewport{0, 0, 1, 1};  ///< x, y, width, height in pixels of the target
    /// The pixels drawn into (a scissor inside the viewport), x, y, width, height; none (zero
    /// width): the viewport.
    Vec4 drawn{0, 0, 0, 0};
};

/// Window positions of world points: x, y in pixels and the clip w (<= 0 behind the camera).
void ProjectToWindow(const CullView& view, const Vec3* world, size_t count, Vec3* window);

/// Copies the triangles of `indices` (count a multiple of 3, each index offset by `base` into
/// `world` and `window`, and written with it) that GL could draw into `out` and returns how many
/// indices it wrote. Triangles go only when they certainly draw nothing: with
/// `backFaces`, those clearly turned away from the eye (edge-on ones stay for GL to decide);
/// always, those that cover no pixel centre by a margin far above GL's snapping of vertices.
uint32_t CullTriangles(const CullView& view, const Vec3* world, const Vec3* window,
                       const uint32_t* indices, uint32_t count, uint32_t base, bool backFaces,
                       uint32_t* out);

}  // namespace engine::detail
