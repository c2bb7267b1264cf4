#pragma once
// RagDoll: eleven capsule parts on a humanoid rig (head, torso, pelvis, upper and lower arms,
// thighs, shins), each with a Rigidbody. While the figure lives the parts are kinematic with
// gravity off and follow the animated bones, so ray casts hit the part they aim at.
// Activate() lets the figure fall: the animator stops, the parts turn dynamic with gravity and
// the joints (cone-twist at hips, shoulders, neck and waist, hinges at knees and elbows)
// hold the body together until it comes to rest.
//
// Switching gravity on for any part (Rigidbody::SetUseGravity) while the figure lives has the
// same effect as Activate() at the next fixed step: the whole figure falls.
#include <array>
#include <optional>

#include "engine/anim/humanoid_rig.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace engine {

struct RagDollConfig {
    /// The layer of every bone object (persons use "Enemy"). = 0 ("Default")
    int layer = layers::Default;
    /// Mass of the whole figure, kilograms, shared among the parts. [Limit: > 0] = 70
    float totalMass = 70;
    /// Drag of each part once it falls. = 0.05
    float drag = 0.05f;
    /// Angular drag of each part once it falls; high enough that limbs settle. = 3
    float angularDrag = 3.0f;
    /// Rolling friction of each part's capsule. = 0.1
    float rollingFriction = 0.1f;
};

class RagDoll final : public Component {
public:
    /// The bones that carry a part, in this order.
    static constexpr std::array<HumanoidBone, 11> kParts = {
        HumanoidBone::Pelvis,     HumanoidBone::Spine,      HumanoidBone::Head,
        HumanoidBone::UpperArm_L, HumanoidBone::LowerArm_L, HumanoidBone::UpperArm_R,
        HumanoidBone::LowerArm_R, HumanoidBone::UpperLeg_L, HumanoidBone::LowerLeg_L,
        HumanoidBone::UpperLeg_R, HumanoidBone::LowerLeg_R};

    /// Adds a CapsuleCollider and a kinematic Rigidbody without gravity to each part bone of
    /// `rig`, sized for the rig's height, and puts every bone on config.layer. False (with an
    /// error) for a broken rig or a second call.
    bool Build(const HumanoidRig& rig, const RagDollConfig& config = {});
    bool built() const { return built_; }
    const HumanoidRig& rig() const { return rig_; }

    /// Lets the figure fall (see above). Nothing happens if it is not built or its object is
    /// inactive (logged).
    void Activate();
    /// Stands the figure up again: parts kinematic, gravity off, joints gone, animator on.
    void Deactivate();
    bool activated() const { return activated_; }

    /// Puts every bone object on a layer.
    void SetLayer(int layer);
    /// The bone a part's collider belongs to, or nothing for any other collider.
    std::optional<HumanoidBone> BoneOf(const Collider* collider) const;
    Rigidbody* body(HumanoidBone b) const;
    CapsuleCollider* capsule(HumanoidBone b) const;
    /// Number of joints holding the fallen figure (0 while it lives).
    int jointCount() const;

    void FixedUpdate() override;

private:
    void MakeJoints();
    HumanoidRig rig_;
    RagDollConfig config_;
    std::array<Ref<Rigidbody>, kHumanoidBoneCount> bodies_{};
    std::array<Ref<CapsuleCollider>, kHumanoidBoneCount> capsules_{};
    std::vector<JointId> joints_;
    std::array<Vec3, kHumanoidBoneCount> restPosition_{};
    std::array<Quat, kHumanoidBoneCount> restRotation_{};
    bool built_ = false;
    bool activated_ = false;
};

}  // namespace engine
