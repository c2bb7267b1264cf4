/*
 * Keeps a process-wide list of enabled mesh renderers, manages their material slots, and does the
 * box and bone maths for placing meshes in the world. OnEnable and OnDisable maintain the list
 * that All() exposes. Materials live in slots paired with a flag array of the same length, and a
 * slot is cloned the first time its non-shared accessor is used. For skinned meshes, SetBones
 * stores the rig, ComputeSkinningMatrices turns its current pose into matrices, and SkinVertex
 * blends those for a single vertex.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    // A null material adds no slot at all, whereas SetSharedMaterial(nullptr) would create one
    // holding null.
    if (material) SetSharedMaterial(std::move(material));
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh,
                           std::vector<std::shared_ptr<Material>> materials)
    : mesh_(std::move(mesh)) {
    SetSharedMaterials(std::move(materials));
}

MeshRenderer::~MeshRenderer() {
    // Erasing an absent pointer does nothing, so this is harmless after OnDisable and leaves no
    // dangling entry without it.
    std::erase(Renderers(), this);
}

void MeshRenderer::OnEnable() {
    // A repeated enable must not list the renderer twice.
    if (std::find(Renderers().begin(), Renderers().end(), this) == Renderers().end())
        Renderers().push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(Renderers(), this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Renderers();
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) return nullptr;
    // A null slot keeps its flag false, so a material assigned later is still cloned.
    if (!ownCopy_[0] && materials_[0]) {
        materials_[0] = materials_[0]->Clone();
        ownCopy_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!ownCopy_[i] && materials_[i]) {
            materials_[i] = materials_[i]->Clone();
            ownCopy_[i] = true;
        }
    return materials_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownCopy_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        // Without this reset, material() would take the new shared asset for a private copy and
        // hand it out uncloned.
        ownCopy_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownCopy_.assign(materials_.size(), false);
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_ || !gameObject()) return {};
    Bounds local = mesh_->bounds();
    const Mat4& m = transform()->localToWorldMatrix();
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick min or max per axis: i = 5 (binary 101) gives max.x, min.y, max.z.
        Vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                    i & 4 ? local.max.z : local.min.z};
        Vec3 w = Vec3(m * Vec4(corner, 1));
        // Seeding from the first corner keeps the default Bounds values out of the result.
        if (i == 0) out.min = out.max = w;
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

// ---- SkinnedMeshRenderer ----

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones, std::vector<Mat4> bindPoses) {
    if (bones.size() > size_t(Mesh::kMaxBones)) {
        Log::Error("SkinnedMeshRenderer on ",
                   gameObject() ? gameObject()->name() : std::string("?"), ": ", bones.size(),
                   " bones given, only the first ", Mesh::kMaxBones, " are used");
        bones.resize(size_t(Mesh::kMaxBones));
        // Only a longer list is cut; an empty one stays empty, so bindPoses() still falls back to
        // the mesh's.
        if (bindPoses.size() > bones.size()) bindPoses.resize(bones.size());
    }
    bones_ = std::move(bones);
    bindPoses_ = std::move(bindPoses);
}

void SkinnedMeshRenderer::SetBonesAtCurrentPose(std::vector<Ref<Transform>> bones) {
    std::vector<Mat4> binds;
    binds.reserve(bones.size());
    // At this moment bone.localToWorld * bind reduces to own, so binding does not move the mesh. A
    // null bone gets identity merely to keep the indices aligned.
    const Mat4 own = gameObject() ? transform()->localToWorldMatrix() : Mat4(1.0f);
    for (const Ref<Transform>& b : bones)
        binds.push_back(b ? b->worldToLocalMatrix() * own : Mat4(1.0f));
    SetBones(std::move(bones), std::move(binds));
}

const std::vector<Mat4>& SkinnedMeshRenderer::bindPoses() const {
    static const std::vector<Mat4> none;
    if (!bindPoses_.empty()) return bindPoses_;
    return mesh_ ? mesh_->bindPoses : none;
}

void SkinnedMeshRenderer::ComputeSkinningMatrices(std::vector<Mat4>& out) const {
    // Every slot the shader can index is filled: a vertex weighted to a bone that is missing
    // (past the list, destroyed, or without a bind pose) stays with the renderer's placement.
    const Mat4 own = gameObject() ? transform()->localToWorldMatrix() : Mat4(1.0f);
    out.resize(size_t(Mesh::kMaxBones));
    const std::vector<Mat4>& binds = bindPoses();
    for (size_t i = 0; i < out.size(); ++i) {
        Transform* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
        if (bone && i < binds.size())
            out[i] = bone->localToWorldMatrix() * binds[i];
        else
            out[i] = own;
    }
}

Vec3 SkinnedMeshRenderer::SkinVertex(size_t v, const std::vector<Mat4>& skinning) const {
    if (!mesh_ || v >= mesh_->positions.size()) return Vec3(0);
    Vec4 p(mesh_->positions[v], 1);
    // Without weights or matrices the vertex follows the renderer rigidly.
    if (v >= mesh_->boneWeights.size() || skinning.empty()) {
        const Mat4 own = gameObject() ? transform()->localToWorldMatrix() : Mat4(1.0f);
        return Vec3(own * p);
    }
    const BoneWeight& bw = mesh_->boneWeights[v];
    Vec4 sum(0);
    for (int k = 0; k < 4; ++k) {
        size_t b = bw.bone[size_t(k)];
        if (b >= skinning.size()) b = 0;
        // Weights are not normalised here: 0.75 at x = 2 and 0.25 at x = 6 give x = 3, but a sum
        // below 1 pulls the vertex towards the world origin.
        sum += bw.weight[size_t(k)] * (skinning[b] * p);
    }
    return Vec3(sum);
}

}  // namespace engine
