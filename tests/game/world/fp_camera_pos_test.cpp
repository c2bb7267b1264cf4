// The camera rig: set-up, the turn limits (passed by at most one step), the fixed tilt limits,
// and the slide of the camera point.
#include "game/world/fp_camera_pos.h"

#include <gtest/gtest.h>

#include "tests/game/world/player_fixture.h"

using namespace engine;
using namespace game;

namespace {

class CameraRigTest : public game::testing::PlayerFixture {
protected:
    float Yaw() { return rig->transform()->eulerAngles().y; }
};

TEST_F(CameraRigTest, ASetUpStandsTheRigAtTheCameraPointFacingTheLookPointWithCameraAndPlayer) {
    game->cameraStartView = 90;
    Stand({5, 8, -3}, {5, 2, 17});
    const Vec3 facing = glm::normalize(Vec3(0, -6, 20));
    EXPECT_NEAR(glm::distance(rig->transform()->position(), Vec3(5, 8, -3)), 0, 1e-4f);
    EXPECT_GT(glm::dot(rig->transform()->forward(), facing), 0.9999f);
    EXPECT_GT(glm::dot(camera->transform()->forward(), facing), 0.9999f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
    EXPECT_EQ(camera->transform()->parent(), rig->transform());
    EXPECT_EQ(player->transform()->parent(), rig->transform());
    EXPECT_NEAR(glm::distance(player->transform()->position(), Vec3(5, 8, -3)), 0, 1e-4f);
    EXPECT_TRUE(player->m_Weapon_Obj) << "the set-up re-arms the player";
    EXPECT_EQ(rig->ySpeed, -1) << "the end point lies ahead";

    // A fresh set-up turns back to the look point and forgets the turn so far.
    rig->OnRotate_X(1, 30);
    rig->OnRotate_Y(1, 20);
    Stand({5, 8, -3}, {5, 2, 17});
    EXPECT_FLOAT_EQ(rig->limitAngleX, 0);
    EXPECT_FLOAT_EQ(rig->limitAngleY, 0);
    EXPECT_GT(glm::dot(rig->transform()->forward(), facing), 0.9999f);
}

TEST_F(CameraRigTest, TheTurnMayPassItsLimitByOneStepAndIsThenRefusedOnThatSideOnly) {
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    struct Step {
        float x, speed, turnAfter;
    };
    const Step steps[] = {
        {1, 10, 10},  {1, 10, 20},   {1, 10, 30},  {1, 10, 40},
        {1, 10, 50},  {1, 25, 75},  // from 50 the test passes, the turn overshoots to 75
        {1, 10, 75},                // refused
        {1, 25, 75},                // refused
        {-1, 10, 65},               // back is always allowed
        {-1, 70, -5}, {-1, 60, -65}, {-1, 1, -65}, {1, 1, -64},
    };
    for (const Step& s : steps) {
        rig->OnRotate_X(s.x, s.speed);
        EXPECT_FLOAT_EQ(rig->limitAngleX, s.turnAfter) << s.x << " × " << s.speed;
        EXPECT_NEAR(std::remainder(Yaw() - s.turnAfter, 360.0f), 0, 1e-3f) << s.turnAfter;
    }
}

TEST_F(CameraRigTest, TheTiltStopsAtFiftyUpAndSeventyDownAndLosesAnyRoll) {
    struct Case {
        float y;
        float tilt;
    };
    // A drag of y tilts by -y degrees (speed 1).
    const Case cases[] = {{-30, 30}, {55, -50}, {-75, 70}, {-69, 69}, {49, -49}};
    for (const Case& c : cases) {
        Stand({0, 1.6f, 0}, {10, 1.6f, 0});  // facing +X: the yaw must survive the clamp
        rig->OnRotate_Y(c.y, 1);
        EXPECT_NEAR(rig->SignedTilt(), c.tilt, 1e-3f) << "drag " << c.y;
        EXPECT_NEAR(Yaw(), 90, 1e-3f) << "drag " << c.y;
    }
    // Two steps add up, and the limit holds however it is reached.
    Stand({0, 1.6f, 0}, {10, 1.6f, 0});
    rig->OnRotate_Y(30, 1);
    rig->OnRotate_Y(30, 1);
    EXPECT_NEAR(rig->SignedTilt(), -50, 1e-3f);
    EXPECT_FLOAT_EQ(rig->limitAngleY, -60) << "the sum counts what was asked";
    // A clamp also clears a roll.
    rig->transform()->Rotate({0, 0, 5}, Space::Self);
    rig->OnRotate_Y(10, 1);
    EXPECT_NEAR(rig->SignedTilt(), -50, 1e-3f);
    EXPECT_NEAR(std::remainder(rig->transform()->eulerAngles().z, 360.0f), 0, 1e-3f);
}

TEST_F(CameraRigTest, TheCameraPointSlidesAtItsSpeedAndStopsExactlyOnTheEnd) {
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    Transform* cur = rig->m_CurCamerPos_Tra.Get();
    const Vec3 end = rig->m_CamerEndPos_Tra->localPosition();
    for (int frame = 1; frame <= 59; ++frame) {
        Frames(1);
        rig->SetCurCamerPos(1, 10);
        ASSERT_NEAR(cur->localPosition().z, frame * 10 / 60.0f, 1e-4f) << frame;
    }
    Frames(1);
    rig->SetCurCamerPos(1, 10);
    EXPECT_EQ(cur->localPosition(), end) << "exactly on the end point";
    Frames(1);
    rig->SetCurCamerPos(1, 10);
    EXPECT_EQ(cur->localPosition(), end) << "and never beyond";
    Frames(1);
    EXPECT_NEAR(glm::distance(camera->transform()->position(), cur->position()), 0, 1e-4f)
        << "the camera goes with the point";

    rig->SetCurCamerPos(7, 10);
    EXPECT_EQ(cur->localPosition(), end) << "an unknown type does nothing";
    for (int i = 0; i < 61; ++i) {
        Frames(1);
        rig->SetCurCamerPos(0, 10);
    }
    EXPECT_EQ(cur->localPosition(), rig->m_CamerStartPos_Tra->localPosition()) << "and back";
}

}  // namespace
