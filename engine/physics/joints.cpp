// Joints between two bodies: cone-twist (ball with a cone limit) and hinge, with limits.
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/world_private.h"

namespace engine {
namespace {

using detail::PhysicsWorld;
using detail::ToBt;

constexpr float kDeg = 0.017453292519943295f;

bool FiniteVec(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Both bodies in the same live world and distinct; logs why not.
PhysicsWorld* JointWorld(Rigidbody& a, Rigidbody& b, const char* what) {
    auto* sa = PhysicsWorld::BodyStateOf(a);
    auto* sb = PhysicsWorld::BodyStateOf(b);
    if (&a == &b) {
        Log::Error("Physics::", what, ": a joint needs two different bodies (", a.DebugName(),
                   " twice)");
        return nullptr;
    }
    if (!sa || !sb) {
        Log::Error("Physics::", what, ": ", (!sa ? a : b).DebugName(),
                   " is not in a physics world (enable it and activate its object first)");
        return nullptr;
    }
    if (sa->world != sb->world) {
        Log::Error("Physics::", what, ": ", a.DebugName(), " and ", b.DebugName(),
                   " are in different scenes");
        return nullptr;
    }
    return sa->world;
}

/// A world frame at the pivot whose X axis is `xAxis` and whose Z axis is as close to `zHint`
/// as it can be (any perpendicular when the hint is zero or parallel).
btTransform FrameAt(const Vec3& pivot, Vec3 xAxis, Vec3 zHint) {
    xAxis = glm::normalize(xAxis);
    Vec3 z = zHint - xAxis * glm::dot(zHint, xAxis);
    if (glm::dot(z, z) < 1e-8f) {
        z = glm::cross(xAxis, Vec3(0, 1, 0));
        if (glm::dot(z, z) < 1e-8f) z = glm::cross(xAxis, Vec3(0, 0, 1));
    }
    z = glm::normalize(z);
    Vec3 y = glm::cross(z, xAxis);
    btMatrix3x3 basis(xAxis.x, y.x, z.x, xAxis.y, y.y, z.y, xAxis.z, y.z, z.z);
    return btTransform(basis, ToBt(pivot));
}

}  // namespace

JointId Physics::AddConeTwist(Rigidbody& a, Rigidbody& b, const Vec3& worldPivot,
                              const Vec3& worldTwistAxis, float swing1Degrees, float swing2Degrees,
                              float twistDegrees, const Vec3& worldSwing1Axis) {
    PhysicsWorld* w = JointWorld(a, b, "AddConeTwist");
    if (!w) return {};
    if (!FiniteVec(worldPivot) || !FiniteVec(worldTwistAxis) ||
        glm::length(worldTwistAxis) < 1e-6f || !FiniteVec(worldSwing1Axis)) {
        Log::Error("Physics::AddConeTwist: the pivot must be finite and the twist axis non-zero");
        return {};
    }
    // Bullet limits swing1 about the frame's Z axis and swing2 about its Y axis.
    const Vec3 swingAxis = glm::length(worldSwing1Axis) > 1e-6f ? worldSwing1Axis : Vec3(1, 0, 0);
    btTransform frame = FrameAt(worldPivot, worldTwistAxis, swingAxis);
    btRigidBody& ra = *PhysicsWorld::BodyStateOf(a)->rb;
    btRigidBody& rb = *PhysicsWorld::BodyStateOf(b)->rb;
    auto c = std::make_unique<btConeTwistConstraint>(
        ra, rb, ra.getWorldTransform().inverse() * frame, rb.getWorldTransform().inverse() * frame);
    auto clampAngle = [](float deg) { return std::clamp(deg, 0.0f, 180.0f) * kDeg; };
    c->setLimit(clampAngle(swing1Degrees), clampAngle(swing2Degrees), clampAngle(twistDegrees));
    return w->AddJoint(std::move(c), a, b, false);
}

JointId Physics::AddHinge(Rigidbody& a, Rigidbody& b, const Vec3& worldPivot, const Vec3& worldAxis,
                          float minDegrees, float maxDegrees) {
    PhysicsWorld* w = JointWorld(a, b, "AddHinge");
    if (!w) return {};
    if (!FiniteVec(worldPivot) || !FiniteVec(worldAxis) || glm::length(worldAxis) < 1e-6f ||
        !std::isfinite(minDegrees) || !std::isfinite(maxDegrees) || minDegrees > maxDegrees) {
        Log::Error(
            "Physics::AddHinge: needs a finite pivot, a non-zero axis and min <= max degrees");
        return {};
    }
    // Bullet's hinge turns about the frame's Z axis and measures the angle the other way round
    // from glm's; its frame therefore points along the negative axis.
    Vec3 axis = -glm::normalize(worldAxis);
    btTransform frame =
        FrameAt(worldPivot,
                glm::cross(axis, std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)), axis);
    btRigidBody& ra = *PhysicsWorld::BodyStateOf(a)->rb;
    btRigidBody& rb = *PhysicsWorld::BodyStateOf(b)->rb;
    auto c = std::make_unique<btHingeConstraint>(ra, rb, ra.getWorldTransform().inverse() * frame,
                                                 rb.getWorldTransform().inverse() * frame, false);
    c->setLimit(minDegrees * kDeg, maxDegrees * kDeg);
    return w->AddJoint(std::move(c), a, b, true);
}

void Physics::RemoveJoint(JointId joint) {
    if (auto* w = PhysicsWorld::Get(Scene::Current())) w->RemoveJoint(joint);
}

bool Physics::HasJoint(JointId joint) {
    auto* w = PhysicsWorld::Get(Scene::Current());
    return w && w->FindJoint(joint);
}

float Physics::HingeAngle(JointId joint) {
    auto* w = PhysicsWorld::Get(Scene::Current());
    bool hinge = false;
    btTypedConstraint* c = w ? w->FindJoint(joint, &hinge) : nullptr;
    if (!c || !hinge) return 0;
    return static_cast<btHingeConstraint*>(c)->getHingeAngle() / kDeg;
}

int Physics::JointCount() {
    auto* w = PhysicsWorld::Get(Scene::Current());
    return w ? w->JointCount() : 0;
}

}  // namespace engine
