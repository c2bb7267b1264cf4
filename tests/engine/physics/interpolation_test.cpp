// Dynamic bodies drawn between physics steps: a 60 fps view of a 50 Hz simulation.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

class PhysicsInterpolation : public PhysicsTest {
protected:
    GameObject* Ball(const std::string& name, const Vec3& pos, bool interpolate,
                     Transform* parent = nullptr) {
        GameObject* go = Object(name, pos, layers::Default, parent);
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* rb = go->AddComponent<Rigidbody>();
        if (interpolate) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        go->SetActive(true);
        return go;
    }
    void Frame() { scene.RunFrame(1.0f / 60); }
};

TEST_F(PhysicsInterpolation, AFallingBodyMovesEveryFrameBetweenItsStepPoses) {
    GameObject* plain = Ball("plain", {0, 50, 0}, false);
    GameObject* smooth = Ball("smooth", {2, 50, 0}, true);
    float lastPlain = 50, lastSmooth = 50, stepBefore = 50;
    int stillFrames = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        const float p = plain->transform()->position().y;
        const float s = smooth->transform()->position().y;
        if (p == lastPlain) {
            ++stillFrames;
        } else {
            stepBefore = lastPlain;
        }
        // The drawn pose lies between the last two steps' poses, never ahead of the simulation.
        EXPECT_LE(s, stepBefore + 1e-4f) << i;
        EXPECT_GE(s, p - 1e-4f) << i;
        if (i > 1) {
            EXPECT_LT(s, lastSmooth) << "frame " << i << " stood still";
        }
        lastPlain = p;
        lastSmooth = s;
    }
    EXPECT_GE(stillFrames, 8) << "without interpolation one frame in six shows no step";
    // Only the drawing lags: the simulation is the same.
    EXPECT_FLOAT_EQ(smooth->GetComponent<Rigidbody>()->velocity().y,
                    plain->GetComponent<Rigidbody>()->velocity().y);
}

TEST_F(PhysicsInterpolation, ParentsArePlacedBeforeTheirChildren) {
    // Two bodies falling side by side, one the child of the other: placing the child first
    // would leave it shifted by its parent's move.
    GameObject* parent = Ball("parent", {0, 30, 0}, true);
    GameObject* child = Ball("child", {1, 30, 0}, true, parent->transform());
    for (int i = 0; i < 40; ++i) {
        Frame();
        ASSERT_NEAR(child->transform()->position().y, parent->transform()->position().y, 1e-4f)
            << i;
        ASSERT_NEAR(child->transform()->position().x, 1, 1e-4f) << i;
    }
}

TEST_F(PhysicsInterpolation, ATransformMovedByHandKeepsItsPlace) {
    GameObject* ball = Ball("ball", {0, 30, 0}, true);
    for (int i = 0; i < 10; ++i) Frame();
    ball->transform()->SetPosition({5, 40, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 0});
    // Frames without a step must not pull it back between the old poses; the next step falls
    // from where it was put.
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_NEAR(ball->transform()->position().x, 5, 1e-4f) << i;
        EXPECT_LE(ball->transform()->position().y, 40 + 1e-4f) << i;
        EXPECT_GT(ball->transform()->position().y, 39.8f) << i;
    }
}

TEST_F(PhysicsInterpolation, ABodyAtRestStaysExactlyWhereItLies) {
    Ground();
    GameObject* ball = Ball("ball", {0, 0.25f, 0}, true);
    for (int i = 0; i < 200; ++i) Frame();
    const Vec3 rest = ball->transform()->position();
    const uint64_t version = ball->transform()->version();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ball->transform()->position(), rest);
    EXPECT_EQ(ball->transform()->version(), version) << "nothing is written while it rests";
}

}  // namespace
}  // namespace engine::test
