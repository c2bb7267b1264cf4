#pragma once
// FP_PendantSwing: on a pendant's root, whose origin is the point it hangs from. The charm is a
// weight on a cord: gravity pulls it down, and when the weapon moves or turns it lags behind and
// swings, slowing as it goes.
#include "engine/core/core.h"

namespace game {

class FP_PendantSwing : public engine::Component {
public:
    // ---- Template settings ----
    /// Metres from the hanging point to the weight. [Limit: > 0] = 0.035
    float length = 0.035f;
    /// Share of the swing's speed lost per second. [Limit: >= 0] = 2.5
    float damping = 2.5f;
    /// Largest angle from the weapon's down, degrees (the cord stops against the weapon). = 75
    float maxAngle = 75;

    /// The weight's world position, as simulated.
    engine::Vec3 weight() const { return weight_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Settle();
    engine::Vec3 weight_{0};
    engine::Vec3 velocity_{0};
    bool placed_ = false;
};

}  // namespace game
