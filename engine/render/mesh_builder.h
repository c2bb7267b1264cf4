#pragma once
// Procedural meshes: the low-poly shapes the world is built from, and merging several meshes
// into one (fewer draws for static scenery). Every shape is centred on its own origin unless
// said otherwise, with outward faces wound clockwise, normals and texture coordinates.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::meshes {

/// A box of `size` metres, flat faces (24 vertices, 12 triangles).
std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
/// A flat plane in XZ facing +Y, `width` along X and `length` along Z, split into cells.
std::shared_ptr<Mesh> Plane(float width = 10, float length = 10, int cellsX = 1, int cellsZ = 1);
/// An upright cylinder (axis Y) with caps. [Limit: segments >= 3]
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 12);
/// A sphere of latitude/longitude bands. [Limit: segments >= 3, rings >= 2]
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
/// An upright capsule (axis Y): total height includes both hemispheres (height >= 2 radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 12,
                              int rings = 4);

/// Gives every triangle its own vertices and face normal (the flat-shaded low-poly look).
void MakeFlatShaded(Mesh& mesh);

/// One part of a merge: a mesh placed by a matrix.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1.0f};
};

/// Merges parts into one mesh. With keepSubMeshes each part's sub-meshes stay separate (in
/// order, so materials line up part by part); without it everything is one sub-mesh. Bone
/// weights are kept only when every part has them.
std::shared_ptr<Mesh> Merge(const std::vector<MeshPart>& parts, bool keepSubMeshes = false);

}  // namespace engine::meshes
