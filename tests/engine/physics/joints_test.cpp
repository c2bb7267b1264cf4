/*
 * Joins pairs of bodies at the world origin, lets them swing and checks that hinge and cone-twist
 * limits hold, that the pivot stays put and that bad requests create nothing. Each body gets its
 * collider and Rigidbody while inactive and is then activated, which must come before the joint: a
 * cone twist with an inactive body is refused. The anchor is kinematic, so gravity moves only the
 * other body.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

class PhysicsJoints : public PhysicsTest {
protected:
    Rigidbody* Anchor() {
        GameObject* go = Object("anchor", {0, 0, 0});
        go->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        go->SetActive(true);
        return rb;
    }
    /// A 1 m bar along +X from the origin.
    Rigidbody* Bar() {
        GameObject* go = Object("bar", {0, 0, 0});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({1, 0.1f, 0.1f});
        // Centred half a length out, so the object's origin is the bar's end and can serve as the
        // pivot.
        box->SetCenter({0.5f, 0, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        go->SetActive(true);
        return rb;
    }
};

TEST_F(PhysicsJoints, HingeSwingsToItsLimitWithGlmSign) {
    Rigidbody* anchor = Anchor();
    Rigidbody* bar = Bar();
    // The limits are unequal on purpose: with the sign reversed the bar would drop to 60 degrees,
    // its tip near y = -0.87 instead of -0.5.
    JointId hinge = Physics::AddHinge(*anchor, *bar, {0, 0, 0}, {0, 0, 1}, -30, 60);
    ASSERT_TRUE(Physics::HasJoint(hinge));
    EXPECT_NEAR(Physics::HingeAngle(hinge), 0, 1e-3f);
    Run(3.0f);
    // Gravity turns the bar's free end down: a negative turn about +Z, stopped at -30 degrees.
    EXPECT_NEAR(Physics::HingeAngle(hinge), -30, 3);
    Quat r = bar->transform()->rotation();
    Vec3 tip = bar->transform()->TransformPoint({1, 0, 0});
    EXPECT_NEAR(tip.y, -0.5f, 0.06f);
    // glm::angle gives a magnitude here, so the turn's direction shows in the axis: -30 about +Z
    // reads as 30 about -Z.
    EXPECT_NEAR(glm::angle(r), glm::radians(30.0f), glm::radians(3.0f));
    EXPECT_NEAR(glm::axis(r).z, -1, 0.05f);
    EXPECT_NEAR(bar->transform()->position().x, 0, 0.02f) << "the pivot holds";
}

TEST_F(PhysicsJoints, ConeTwistKeepsTheSwingInsideItsCone) {
    Rigidbody* anchor = Anchor();
    GameObject* go = Object("limb", {0, 0, 0});
    Capsule(go, 0.05f, 1.0f, {0, -0.5f, 0});
    auto* limb = go->AddComponent<Rigidbody>();
    go->SetActive(true);
    JointId cone = Physics::AddConeTwist(*anchor, *limb, {0, 0, 0}, {0, -1, 0}, 20, 20, 10);
    ASSERT_TRUE(Physics::HasJoint(cone));
    limb->SetAngularVelocity({0, 0, 6});
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        scene.RunFrame(0.02f);
        Vec3 down = go->transform()->TransformDirection({0, -1, 0});
        // Rounding can push the cosine just past 1; acos would then give NaN, which std::max
        // silently drops.
        worst = std::max(worst, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    }
    EXPECT_GT(worst, 12) << "it did swing";
    EXPECT_LT(worst, 24) << "but not past the cone";
    EXPECT_LT(glm::length(go->transform()->position()), 0.02f);
}

TEST_F(PhysicsJoints, BadJointsAreRefused) {
    Rigidbody* anchor = Anchor();
    Rigidbody* bar = Bar();
    fixtures::LogCapture log;
    EXPECT_FALSE(Physics::AddHinge(*bar, *bar, {0, 0, 0}, {0, 0, 1}, 0, 10).IsValid());
    EXPECT_FALSE(Physics::AddHinge(*anchor, *bar, {0, 0, 0}, {0, 0, 1}, 10, 0).IsValid());
    EXPECT_FALSE(Physics::AddConeTwist(*anchor, *bar, {0, 0, 0}, {0, 0, 0}, 10, 10, 10).IsValid());
    // Deactivated last, so that each earlier call has one fault of its own.
    bar->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::AddConeTwist(*anchor, *bar, {0, 0, 0}, {1, 0, 0}, 10, 10, 10).IsValid());
    log.Stop();
    const std::vector<std::string> errors = log.Lines(LogLevel::Error);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(Physics::JointCount(), 0);
}

}  // namespace
}  // namespace engine::test
