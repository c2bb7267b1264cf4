#include "game/screens/scope_recoil.h"

#include <algorithm>

namespace game {
using namespace engine;

void ScopeRecoil::Kick() {
    from_ = applied_;
    age_ = 0;
}

void ScopeRecoil::Settle() {
    age_ = -1;
    Apply(0);
}

void ScopeRecoil::LateUpdate() {
    if (age_ < 0) return;
    age_ += Time::deltaTime();
    float angle = 0;
    if (age_ < riseTime) {
        const float t = age_ / riseTime;
        angle = from_ + (kickAngle - from_) * t;
    } else if (age_ < riseTime + settleTime) {
        // Back down with an ease-out, so the view comes to rest softly.
        const float t = (age_ - riseTime) / settleTime;
        angle = kickAngle * (1 - t) * (1 - t);
    } else {
        age_ = -1;
    }
    Apply(angle);
}

void ScopeRecoil::Apply(float angle) {
    Transform* t = transform();
    Quat base = t->localRotation();
    // When something else turned the camera since (a new level faces the look point), its turn
    // is the base; otherwise the last kick is taken off first.
    if (glm::dot(base, produced_) > 0.999999f || glm::dot(base, -produced_) > 0.999999f)
        base = base * glm::inverse(math::FromEuler({-applied_, 0, 0}));
    applied_ = angle;
    produced_ = base * math::FromEuler({-angle, 0, 0});
    t->SetLocalRotation(produced_);
}

}  // namespace game
