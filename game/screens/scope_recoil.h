#pragma once
// ScopeRecoil: on the main camera. Each shot kicks the view up by a degree or so, snapping up in
// a few hundredths of a second and settling back within a fifth of a second, so a shot is felt
// without moving the aim for the next one (the shortest time between shots is longer).
#include "engine/core/core.h"

namespace game {

class ScopeRecoil : public engine::Component {
public:
    /// Degrees the view tilts up at the top of the kick. = 1.2
    float kickAngle = 1.2f;
    /// Seconds to the top of the kick and back down from it. = 0.03, 0.18
    float riseTime = 0.03f;
    float settleTime = 0.18f;

    /// Starts a kick (a kick in progress starts again from where it is).
    void Kick();
    /// Ends any kick at once, the view back where the rig holds it.
    void Settle();
    /// Degrees of the kick now (0 when none).
    float CurrentAngle() const { return applied_; }

    void LateUpdate() override;

private:
    void Apply(float angle);
    float age_ = -1;     // seconds since the kick started; negative: none
    float applied_ = 0;  // degrees applied to the camera's local rotation
    float from_ = 0;     // degrees the current kick started at
    engine::Quat produced_{1, 0, 0, 0};  // the local rotation the last Apply left
};

}  // namespace game
