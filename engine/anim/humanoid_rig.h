#pragma once
// The humanoid rig: fifteen named bone Transforms in a fixed order that skinned meshes, the
// Animator and the RagDoll share.
//
// In the rest pose every bone has the identity local rotation: legs and arms hang straight
// down, the spine and head point up, the feet point forward (+Z); +X is the figure's right.
// The rig's parent is the figure's root, with the feet on its origin.
#include <array>
#include <string_view>

#include "engine/core/core.h"

namespace engine {

/// Bone indices. The order is stable: meshes are skinned by these numbers.
enum class HumanoidBone : int {
    Pelvis = 0,  ///< hip centre; parent of the spine and the thighs
    Spine,       ///< lower back to the neck; parent of the head and both upper arms
    Head,        ///< neck to crown
    UpperArm_L,  ///< shoulder to elbow
    LowerArm_L,  ///< elbow to wrist
    Hand_L,
    UpperArm_R,
    LowerArm_R,
    Hand_R,
    UpperLeg_L,  ///< hip to knee
    LowerLeg_L,  ///< knee to ankle
    Foot_L,      ///< ankle to toe
    UpperLeg_R,
    LowerLeg_R,
    Foot_R,
};
constexpr int kHumanoidBoneCount = 15;

/// "Pelvis", "Spine", "Head", "UpperArm_L", ... : the bone objects' names.
std::string_view HumanoidBoneName(HumanoidBone bone);
/// The parent bone, or -1 for the pelvis (whose parent is the rig's root).
int HumanoidBoneParent(HumanoidBone bone);

struct HumanoidRig {
    /// The object the rig hangs under (the figure's root, feet at its origin).
    Ref<Transform> root;
    /// Every bone, indexed by HumanoidBone.
    std::array<Ref<Transform>, kHumanoidBoneCount> bones;
    /// Standing height in metres (feet to crown). = 1.75
    float height = 1.75f;

    Transform* bone(HumanoidBone b) const { return bones[size_t(b)].Get(); }
    /// True while the root and every bone exist.
    bool IsValid() const;
    /// The bone index of a transform, or -1 when it is not one of this rig's bones.
    int IndexOf(const Transform* t) const;

    /// Metres from the bone's origin to its tip (the next joint, or the end of hand, foot, head).
    float Length(HumanoidBone b) const;
    /// Unit direction from the bone's origin towards its tip in the rest pose, in bone axes.
    static Vec3 RestAxis(HumanoidBone b);
    /// The bone's origin relative to its parent bone (or to the root for the pelvis) in the
    /// rest pose, metres.
    Vec3 RestOffset(HumanoidBone b) const;
};

/// Builds the bone hierarchy under `parent` for a figure `heightMetres` tall (proportions of an
/// adult; the head is about a sixth of the height). A non-positive or non-finite height is
/// refused with an error and 1.75 m is used.
HumanoidRig BuildHumanoidRig(Transform* parent, float heightMetres = 1.75f);

/// Finds the bones by name among the descendants of `root` (a copied template); false, with
/// `out` untouched, when any bone is missing. The height is read from the pelvis height.
bool FindHumanoidRig(Transform* root, HumanoidRig& out);

}  // namespace engine
