/*
 * Holds the CPU side of a mesh: copying, index ranges, derived normals and bounds, and the check
 * that other code runs before it trusts the indices. Edits made here bump the version, which is
 * what tells the renderer to upload again. The GPU slot belongs to one object and is never copied.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/gpu_hooks.h"

namespace engine {

// gpuSlot and version_ are left out on purpose: the copy starts at slot 0 and version 1, so its
// destructor cannot release the source's GPU objects.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      indices(o.indices),
      subMeshes(o.subMeshes),
      boneWeights(o.boneWeights),
      bindPoses(o.bindPoses) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    indices = o.indices;
    subMeshes = o.subMeshes;
    boneWeights = o.boneWeights;
    bindPoses = o.bindPoses;
    // The target keeps its own slot, whose GPU objects now hold the old data, so the version has
    // to move.
    MarkDirty();
    return *this;
}

Mesh::~Mesh() {
    // Slot 0 means there is nothing to release, and the backend may already be gone when a mesh
    // outlives it.
    if (gpuSlot)
        if (auto* gpu = detail::ActiveGpu()) gpu->Forget(*this);
}

int Mesh::subMeshCount() const {
    if (!subMeshes.empty()) return int(subMeshes.size());
    return indices.empty() ? 0 : 1;
}

SubMesh Mesh::subMesh(int i) const {
    if (subMeshes.empty()) return i == 0 ? SubMesh{0, uint32_t(indices.size())} : SubMesh{};
    // An index out of range gives an empty range, which draws nothing.
    if (i < 0 || i >= int(subMeshes.size())) return {};
    return subMeshes[size_t(i)];
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    const size_t n = positions.size();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Clockwise front faces in a left-handed frame: (b - a) × (c - a) points outward.
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the triangle's area long, so adding it unnormalised weights
        // by area: legs of 2 and 2 add length 4, legs of 1 and 1 only 1.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& v : normals) {
        // A vertex without triangles, or whose faces cancel out, has no direction to normalise; it
        // gets straight up instead of a division by zero.
        float len = glm::length(v);
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    MarkDirty();
}

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    Bounds b{positions[0], positions[0]};
    for (const Vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

std::string Mesh::Validate() const {
    const size_t n = positions.size();
    if (indices.size() % 3 != 0)
        return Cat(indices.size(), " indices is not a whole number of triangles");
    if (!normals.empty() && normals.size() != n)
        return Cat(normals.size(), " normals for ", n, " positions");
    if (!uvs.empty() && uvs.size() != n) return Cat(uvs.size(), " uvs for ", n, " positions");
    if (!boneWeights.empty() && boneWeights.size() != n)
        return Cat(boneWeights.size(), " bone weights for ", n, " positions");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return Cat("index ", i, " is ", indices[i], " but there are ", n, " positions");
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sm = subMeshes[s];
        // Added in 64 bits, since 4294967295 + 3 would wrap to 2 in 32 bits and pass as in range.
        if (uint64_t(sm.firstIndex) + sm.indexCount > indices.size())
            return Cat("sub-mesh ", s, " runs to index ", uint64_t(sm.firstIndex) + sm.indexCount,
                       " of ", indices.size());
        if (sm.firstIndex % 3 || sm.indexCount % 3)
            return Cat("sub-mesh ", s, " does not start and end on a triangle");
    }
    // A slot of weight 0 may name any bone.
    for (size_t i = 0; i < boneWeights.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (boneWeights[i].bone[size_t(k)] >= kMaxBones &&
                boneWeights[i].weight[size_t(k)] != 0)
                return Cat("vertex ", i, " uses bone ", int(boneWeights[i].bone[size_t(k)]),
                           " (at most ", kMaxBones, " bones)");
    return {};
}

}  // namespace engine
