#pragma once
// Small motions of the short-lived effects; AnimDeath on the same object removes them.
//   FP_EffectPulse: grows from a small start to full size, turned to face the main camera
//                   (the hit mark, the muzzle flash).
//   FP_EffectBurst: throws its children outwards, spinning, and lets them drift down (the win
//                   burst's confetti).
//   FP_EffectBob:   bobs up and down and turns slowly (the escape marker).
#include <vector>

#include "engine/core/core.h"

namespace game {

class FP_EffectPulse : public engine::Component {
public:
    /// Scale when it appears and after `growTime` seconds. = 0.4, 1
    float startScale = 0.4f;
    float endScale = 1;
    float growTime = 0.08f;
    /// Turn towards the main camera when it appears. = true
    bool faceCamera = true;

    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
    engine::Vec3 baseScale_{1};
    bool baseRead_ = false;
};

class FP_EffectBurst : public engine::Component {
public:
    /// Metres per second the pieces leave at (each between half and all of it). = 5
    float speed = 5;
    /// Metres per second squared pulling them down (paper falls slowly). = 4
    float fall = 4;
    /// Share of the speed lost per second. = 1.5
    float drag = 1.5f;
    /// Seed of the pieces' directions (the same seed, the same burst). = 1
    uint32_t seed = 1;

    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::Transform> t;
        engine::Vec3 velocity;
        engine::Vec3 spin;  // degrees per second
    };
    std::vector<Piece> pieces_;
};

class FP_EffectBob : public engine::Component {
public:
    /// Metres up and down, and bobs per second. = 0.12, 0.8
    float height = 0.12f;
    float rate = 0.8f;
    /// Degrees per second about the vertical. = 60
    float turn = 60;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 home_{0};
    float phase_ = 0;
};

}  // namespace game
