#pragma once
// Mesh: triangles with positions, normals, texture coordinates, sub-meshes (index ranges drawn
// with one material each) and optional bone weights for skinning. Kept on the CPU; the renderer
// uploads it again whenever its version changes (call MarkDirty() after editing).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// An index range of a mesh drawn with one material slot.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Up to four bones acting on one vertex. Weights should sum to 1; unused slots weigh 0.
struct BoneWeight {
    std::array<uint8_t, 4> bone{0, 0, 0, 0};  ///< indices into the renderer's bone list
    std::array<float, 4> weight{1, 0, 0, 0};
};

/// Axis-aligned box.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
};

class Mesh {
public:
    /// The largest bone index a skinned mesh may use + 1 (the shader's bone array). = 32
    static constexpr int kMaxBones = 32;

    std::string name;
    std::vector<Vec3> positions;    ///< metres, in the mesh's own space
    std::vector<Vec3> normals;      ///< one per position (or empty: computed on upload)
    std::vector<Vec2> uvs;          ///< one per position (or empty: all zero); v = 0 at the top row
    std::vector<uint32_t> indices;  ///< triangles, clockwise seen from the front
    std::vector<SubMesh> subMeshes;       ///< empty: the whole index list is one sub-mesh
    std::vector<BoneWeight> boneWeights;  ///< one per position, or empty for a rigid mesh
    std::vector<Mat4> bindPoses;  ///< per bone: mesh space → the bone's space at bind time

    /// Number of sub-meshes (at least 1 when there are indices).
    int subMeshCount() const;
    /// Sub-mesh `i`; the whole index range when the list is empty.
    SubMesh subMesh(int i) const;
    /// Number of triangles over all sub-meshes.
    size_t triangleCount() const { return indices.size() / 3; }

    /// Smooth normals from the triangles (area weighted) for shared vertices.
    void RecalculateNormals();
    /// Bounds of the positions.
    Bounds bounds() const;
    /// Empty when the mesh is well formed; else a message naming the first fault (an index out
    /// of range, a sub-mesh past the end, attribute lists of the wrong length, a bone past
    /// kMaxBones). The renderer skips a malformed mesh with this message instead of reading
    /// past the end of a buffer.
    std::string Validate() const;

    void MarkDirty() { ++version_; }
    /// Grows on every change; the renderer re-uploads when it differs from what it holds.
    uint64_t version() const { return version_; }

    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    /// Renderer-owned GPU state (0 until first drawn).
    uint32_t gpuSlot = 0;

private:
    uint64_t version_ = 1;
};

}  // namespace engine
