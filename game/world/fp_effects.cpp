/*
 * Animates three kinds of effect by changing transforms directly each frame. Pulse and burst
 * restart from OnEnable, so an object that is switched on again plays from the beginning, while
 * the bob records its resting place once in Start. Each Update advances by frame time from the
 * state stored there.
 */
#include "game/world/fp_effects.h"

#include <cmath>

#include "engine/render/render.h"

namespace game {
using namespace engine;

void FP_EffectPulse::OnEnable() {
    // Read once only: on a later enable the scale already holds the animated value, and the effect
    // would shrink or grow with each use.
    if (!baseRead_) {
        baseScale_ = transform()->localScale();
        baseRead_ = true;
    }
    age_ = 0;
    transform()->SetLocalScale(baseScale_ * startScale);
    if (faceCamera)
        if (Camera* cam = Camera::main()) {
            // Its front (-Z) towards the camera: it looks along the camera's own view.
            transform()->SetRotation(math::LookRotation(
                transform()->position() - cam->transform()->position(), cam->transform()->up()));
        }
}

void FP_EffectPulse::Update() {
    age_ += Time::deltaTime();
    const float t = growTime > 0 ? std::min(1.0f, age_ / growTime) : 1.0f;
    // Fast at first, then slowing: at t = 0.5 this gives 0.75, so a scale from 0.4 to 1 stands at
    // 0.85.
    const float eased = 1 - (1 - t) * (1 - t);
    transform()->SetLocalScale(baseScale_ * (startScale + (endScale - startScale) * eased));
}

namespace {
// A small hash-based generator: the burst's look must not draw from the game's seeded stream.
float Unit(uint32_t& state) {
    // These shifts turn a state of zero into zero for ever, so the caller must start with another
    // value.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state & 0xFFFFFF) / float(0xFFFFFF);
}
}  // namespace

void FP_EffectBurst::OnEnable() {
    pieces_.clear();
    // The added 1 keeps seed 0 from giving a zero state.
    uint32_t state = seed * 2654435761u + 1;
    for (Transform* child : transform()->children()) {
        // Mostly up and out, a little in every direction.
        const float a = Unit(state) * 6.2831853f;
        const float up = 0.3f + 0.7f * Unit(state);
        // Completes a direction of length 1: up = 0.6 leaves 0.8 for the horizontal part.
        const float out = std::sqrt(std::max(0.0f, 1 - up * up));
        const Vec3 dir(out * std::cos(a), up, out * std::sin(a));
        const float s = speed * (0.5f + 0.5f * Unit(state));
        const Vec3 spin(360 * (Unit(state) - 0.5f) * 4, 360 * (Unit(state) - 0.5f) * 4,
                        360 * (Unit(state) - 0.5f) * 4);
        child->SetLocalPosition(Vec3(0));
        pieces_.push_back({child, dir * s, spin});
    }
}

void FP_EffectBurst::Update() {
    const float dt = Time::deltaTime();
    for (Piece& p : pieces_) {
        Transform* t = p.t.Get();
        if (!t) continue;
        p.velocity.y -= fall * dt;
        // Stops at zero, so a very long frame cannot reverse the piece's flight.
        p.velocity *= std::max(0.0f, 1 - drag * dt);
        t->SetLocalPosition(t->localPosition() + p.velocity * dt);
        t->Rotate(p.spin * dt, Space::Self);
    }
}

void FP_EffectBob::Start() {
    home_ = transform()->localPosition();
}

void FP_EffectBob::Update() {
    const float dt = Time::deltaTime();
    phase_ += dt * rate;
    // The phase counts whole bobs, hence the factor of a full circle; the offset is added to
    // home_, so it never accumulates.
    transform()->SetLocalPosition(home_ + Vec3(0, height * std::sin(phase_ * 6.2831853f), 0));
    transform()->Rotate({0, turn * dt, 0}, Space::World);
}

}  // namespace game
