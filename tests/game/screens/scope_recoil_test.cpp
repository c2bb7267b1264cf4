// The shot's kick of the view: up and back to exactly where the rig holds the camera, a kick on
// a kick never drifting, and a camera turned by someone else in between kept as turned.
#include "game/screens/scope_recoil.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class ScopeRecoilTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetLocalEulerAngles({10, 30, 0});
        recoil = cam->AddComponent<ScopeRecoil>();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0f / 60);
    }
    /// The camera's pitch, degrees (negative up).
    float Pitch() const {
        const float x = recoil->transform()->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    Scene scene;
    ScopeRecoil* recoil = nullptr;
};

TEST_F(ScopeRecoilTest, AKickLiftsTheViewAndSettlesBackExactly) {
    recoil->Kick();
    Frames(2);
    EXPECT_NEAR(Pitch(), 10 - recoil->kickAngle, 0.05f) << "at the top within two frames";
    Frames(6);
    EXPECT_GT(Pitch(), 10 - recoil->kickAngle);
    EXPECT_LT(Pitch(), 10);
    Frames(10);
    EXPECT_NEAR(Pitch(), 10, 1e-3f);
    EXPECT_NEAR(recoil->transform()->localEulerAngles().y, 30, 1e-3f) << "no turn sideways";
    // Shots in quick succession end where the first began.
    for (int shot = 0; shot < 5; ++shot) {
        recoil->Kick();
        Frames(5);
    }
    Frames(20);
    EXPECT_NEAR(Pitch(), 10, 1e-3f);
}

TEST_F(ScopeRecoilTest, ANewAimDuringAKickIsKeptAndSettleStopsAtOnce) {
    recoil->Kick();
    Frames(3);
    // A new level faces the camera elsewhere while the kick is up: that is the new rest.
    recoil->transform()->SetLocalEulerAngles({5, -20, 0});
    Frames(30);
    EXPECT_NEAR(Pitch(), 5, 0.2f);
    EXPECT_NEAR(recoil->transform()->localEulerAngles().y, 340, 0.2f);
    recoil->Kick();
    Frames(3);
    recoil->Settle();
    EXPECT_NEAR(Pitch(), 5, 0.2f);
    EXPECT_EQ(recoil->CurrentAngle(), 0);
}

}  // namespace
