/*
 * Eases two weights toward the animator's flags each frame, then rebuilds the anchor's local pose
 * from the placement captured in Start.
 */
#include "game/world/fp_weapon_pose.h"

#include <cmath>

#include "game/world/fp_player.h"

namespace game {
using namespace engine;

void FP_WeaponPose::Start() {
    animator_ = gameObject()->GetComponentInParent<Animator>();
    homePosition_ = transform()->localPosition();
    homeRotation_ = transform()->localRotation();
    // Starting at the flag's present value avoids a swing on the first frames.
    if (Animator* a = animator_.Get()) raised_ = a->GetBool(FP_Player::Anim_Show) ? 1.0f : 0.0f;
}

void FP_WeaponPose::LateUpdate() {
    Animator* a = animator_.Get();
    if (!a) return;
    const float dt = Time::deltaTime();
    // Exponential easing: frame-rate independent, no overshoot.
    const float k = response > 0 ? 1.0f - std::exp(-dt / response) : 1.0f;
    // With response 0.09, a 0.09 s frame gives k of about 0.63, closing 63% of the gap.
    raised_ += ((a->GetBool(FP_Player::Anim_Show) ? 1.0f : 0.0f) - raised_) * k;
    reload_ += ((a->GetBool(FP_Player::Anim_Refresh) ? 1.0f : 0.0f) - reload_) * k;
    // Smoothstep on the raise so the weapon settles softly into place.
    const float down = 1.0f - raised_ * raised_ * (3 - 2 * raised_);
    const Vec3 offset = loweredOffset * down + reloadOffset * reload_;
    const Quat turn = math::FromEuler(loweredEuler * down) * math::FromEuler(reloadEuler * reload_);
    // Offsets apply to the home pose, not the current one, so they never accumulate.
    transform()->SetLocalPosition(homePosition_ + offset);
    transform()->SetLocalRotation(homeRotation_ * turn);
}

}  // namespace game
