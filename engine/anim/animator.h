#pragma once
// Animator: procedural clips (idle, walk, run, and an upper-body look pose) on a humanoid rig,
// switched by named bool flags and cross-faded. It poses the bones once a frame in
// FramePhase::AfterLateUpdate, after everything else has moved the figure.
//
// Flags: "IsRun" plays run, else "IsWalk" plays walk, else idle. Walk and run step in time with
// SetMoveSpeed so that a figure moved at that speed keeps its planted foot still on the ground.
// Layer 0 is the whole body; layer 1 is the upper-body look layer: with "IsLook" the head comes
// up and the hands rise to the eyes as if holding binoculars, scaled by the layer's weight.
// Disabled, the animator leaves the bones where they are (a rag doll then moves them).
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/humanoid_rig.h"
#include "engine/core/core.h"

namespace engine {

enum class AnimClip { Idle = 0, Walk, Run };

class Animator final : public Component {
public:
    static constexpr const char* kIsWalk = "IsWalk";
    static constexpr const char* kIsRun = "IsRun";
    static constexpr const char* kIsLook = "IsLook";
    static constexpr int kLayerCount = 2;

    /// Poses this rig. Without a call the animator looks for the bones by name below its object
    /// when it is first enabled. Takes the bones' current placement as the rest pose.
    void Bind(const HumanoidRig& rig);
    const HumanoidRig& rig() const { return rig_; }
    bool bound() const { return rig_.IsValid(); }

    /// Sets a named flag (a name is declared by its first use).
    void SetBool(std::string_view name, bool value);
    /// A flag's value; false for a name never set.
    bool GetBool(std::string_view name) const;

    /// Weight of a layer in [0, 1]: layer 0 blends the whole pose over the rest pose, layer 1
    /// the look pose over the upper body. = 1 for both. Other layers are refused with an error.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    /// The speed the figure moves at, metres per second, which sets the step rate and stride
    /// of walk and run. [Limit: >= 0] = 1
    void SetMoveSpeed(float metresPerSecond);
    float moveSpeed() const { return moveSpeed_; }

    /// Seconds a change of clip or of the look flag takes to blend in. [Limit: >= 0] = 0.2
    float crossFadeSeconds = 0.2f;

    /// The clip the flags ask for, and each clip's current blend weight (they sum to 1).
    AnimClip currentClip() const;
    float ClipWeight(AnimClip clip) const { return clipWeights_[size_t(clip)]; }
    /// Blend weight of the look pose (its flag's fade times layer 1's weight).
    float lookWeight() const { return lookFade_ * layerWeights_[1]; }
    /// Position in the step cycle, [0, 1): the left foot lands at 0 and the right at 0.5. A walk
    /// keeps each foot down for half the cycle, a run for a third of it.
    float gaitPhase() const { return phase_; }

    /// Advances the clips by `seconds` and poses the bones (the animation system calls it every
    /// frame with the game's frame time).
    void Evaluate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    HumanoidRig rig_;
    std::array<Quat, kHumanoidBoneCount> restRotation_{};
    Vec3 restPelvis_{0};
    std::map<std::string, bool, std::less<>> flags_;
    std::array<float, kLayerCount> layerWeights_{1, 1};
    std::array<float, 3> clipWeights_{1, 0, 0};
    float lookFade_ = 0;
    float moveSpeed_ = 1;
    float phase_ = 0;
    double time_ = 0;
};

}  // namespace engine
