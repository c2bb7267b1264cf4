#include "game/world/fp_pendant_swing.h"

#include <algorithm>
#include <cmath>

namespace game {
using namespace engine;

namespace {
constexpr float kGravity = 9.81f;
constexpr float kStep = 1.0f / 240;  // sub-step: a short cord swings fast
}  // namespace

void FP_PendantSwing::OnEnable() {
    placed_ = false;
}

void FP_PendantSwing::Settle() {
    weight_ = transform()->position() - Vec3(0, length, 0);
    velocity_ = Vec3(0);
    placed_ = true;
}

void FP_PendantSwing::LateUpdate() {
    Transform* parent = transform()->parent();
    if (!parent || length <= 0) return;
    if (!placed_) Settle();
    const Vec3 pivot = transform()->position();
    float left = std::min(Time::deltaTime(), 0.1f);
    while (left > 1e-6f) {
        const float dt = std::min(left, kStep);
        left -= dt;
        velocity_.y -= kGravity * dt;
        velocity_ *= std::max(0.0f, 1.0f - damping * dt);
        weight_ += velocity_ * dt;
        // The cord keeps the weight at its length from the pivot: project back and drop the
        // speed along the cord.
        Vec3 d = weight_ - pivot;
        const float len = glm::length(d);
        d = len > 1e-6f ? d / len : Vec3(0, -1, 0);
        weight_ = pivot + d * length;
        velocity_ -= d * glm::dot(velocity_, d);
    }
    // Not beyond the largest angle from the weapon's own down.
    const Vec3 down = parent->rotation() * Vec3(0, -1, 0);
    Vec3 dir = glm::normalize(weight_ - pivot);
    const float maxRad = maxAngle * math::Deg2Rad;
    const float angle = std::acos(std::clamp(glm::dot(dir, down), -1.0f, 1.0f));
    if (angle > maxRad) {
        const Vec3 axis = glm::cross(down, dir);
        if (glm::dot(axis, axis) > 1e-10f) {
            dir = glm::angleAxis(maxRad, glm::normalize(axis)) * down;
            weight_ = pivot + dir * length;
            velocity_ *= 0.5f;
        }
    }
    // Turn the charm so that its own down points along the cord, keeping the weapon's heading.
    const Quat base = parent->rotation();
    const Vec3 from = base * Vec3(0, -1, 0);
    const float c = glm::dot(from, dir);
    Quat swing(1, 0, 0, 0);
    if (c < 0.999999f) {
        const Vec3 axis = glm::cross(from, dir);
        if (glm::dot(axis, axis) > 1e-12f)
            swing = glm::angleAxis(std::acos(std::clamp(c, -1.0f, 1.0f)), glm::normalize(axis));
    }
    transform()->SetRotation(swing * base);
}

}  // namespace game
