#pragma once
// MeshRenderer draws a mesh at its object's transform, one material per sub-mesh.
// SkinnedMeshRenderer draws a mesh posed by a list of bone transforms.
//
// Material copies: material() / materials() give this renderer its own copies the first time
// they are used (later calls return the same copies), so changing them touches only this
// object. sharedMaterial() / sharedMaterials() hand out the shared assets themselves.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    /// The first material slot, copied for this renderer on first use; null when there is none.
    std::shared_ptr<Material> material();
    /// Every slot, each copied for this renderer on first use.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// The first slot as assigned (no copy); null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    /// Replaces slot 0 (creating it); a later material() copies the new one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// Replaces every slot; slot i draws sub-mesh i, and a sub-mesh with no slot is not drawn.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    /// Bounds of the mesh in world space (an axis-aligned box around the transformed corners).
    Bounds worldBounds() const;
    /// True for a SkinnedMeshRenderer.
    virtual bool skinned() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer in active objects, in the order they were enabled (renderer use).
    static const std::vector<MeshRenderer*>& All();

protected:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;  // slot i holds this renderer's own copy
};

class SkinnedMeshRenderer : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;

    /// The bones in the order the mesh's bone indices use. [Limit: <= Mesh::kMaxBones]
    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    /// Sets the bones with their bind poses (world → bone space at bind time, times the
    /// mesh's own placement: bone.worldToLocal * renderer.localToWorld). An empty bind pose
    /// list uses the mesh's bindPoses.
    void SetBones(std::vector<Ref<Transform>> bones, std::vector<Mat4> bindPoses = {});
    /// Sets the bones and takes their current placement as the bind pose (the mesh is modelled
    /// in the pose the rig stands in now).
    void SetBonesAtCurrentPose(std::vector<Ref<Transform>> bones);
    const std::vector<Mat4>& bindPoses() const;

    /// World-space skinning matrices for this frame (bone.localToWorld * bindPose). A missing
    /// or destroyed bone keeps the renderer's own placement for its vertices. Writes into `out`
    /// (resized to the bone count; reuse it across frames to avoid allocating).
    void ComputeSkinningMatrices(std::vector<Mat4>& out) const;
    /// Skins one vertex on the CPU with those matrices (tests and picking).
    Vec3 SkinVertex(size_t vertexIndex, const std::vector<Mat4>& skinning) const;

    bool skinned() const override { return true; }

private:
    std::vector<Ref<Transform>> bones_;
    std::vector<Mat4> bindPoses_;
};

}  // namespace engine
