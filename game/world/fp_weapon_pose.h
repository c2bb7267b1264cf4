#pragma once
// FP_WeaponPose: the player's weapon animation. On the weapon anchor, it eases the anchor
// between the lowered and the raised pose by the player's "IsShow" flag, and dips and rolls it
// into the reload pose by "IsRefresh". The raised pose is the anchor's placement in the scene.
#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace game {

class FP_WeaponPose : public engine::Component {
public:
    // ---- Scene settings ----
    /// Where the weapon goes when lowered, relative to the raised pose, metres. = (0.05, -0.4,
    /// -0.1)
    engine::Vec3 loweredOffset{0.05f, -0.4f, -0.1f};
    /// How it turns when lowered, Euler degrees. = (35, -15, 10)
    engine::Vec3 loweredEuler{35, -15, 10};
    /// The reload pose, relative to the raised pose. = (0, -0.06, -0.04), (12, 0, -35)
    engine::Vec3 reloadOffset{0, -0.06f, -0.04f};
    engine::Vec3 reloadEuler{12, 0, -35};
    /// Seconds for the pose to get two thirds of the way to where the flags ask. = 0.09
    float response = 0.09f;

    /// 0 lowered .. 1 raised, and 0 .. 1 into the reload pose, as drawn now.
    float raised() const { return raised_; }
    float reloading() const { return reload_; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Vec3 homePosition_{0};
    engine::Quat homeRotation_{1, 0, 0, 0};
    float raised_ = 0;
    float reload_ = 0;
};

}  // namespace game
