/*
 * Steps UI animations through a scene in fixed 0.1 s frames and checks the pose, the playing flag
 * and the start and end callbacks after chosen frames. Objects are mostly created inactive,
 * configured and then activated, because activation applies the start settings and may start an
 * automatic run. Play shows the first pose at once and later frames advance it. The end pose
 * depends on isBack and isReverse. Enlarge with linear easing serves for most timing checks
 * because its scale equals the evaluated time share.
 */
#include "game/ui/easy_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"

using namespace engine;
using namespace game::EasyAnimation;

namespace {

// A 0.5 s run reaches its end on the fifth frame and finishes on the sixth, so the tests that wait
// for an end run a few frames more.
constexpr float kFrame = 0.1f;

class EasyAnimationTest : public ::testing::Test {
protected:
    // The clock is static and would otherwise carry over from one test to the next.
    void SetUp() override { Time::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
    // A linear enlarge over 0.5 s of a unit-scaled object, built inactive so the settings apply.
    EasyAnimation_Enlarge* MakeEnlarge(bool back, bool reverse) {
        GameObject* go = GameObject::Create("E", nullptr, false);
        auto* e = go->AddComponent<EasyAnimation_Enlarge>();
        e->easetype = Linear;
        e->isBack = back;
        e->isReverse = reverse;
        go->SetActive(true);
        return e;
    }
    float Scale(Component* c) { return c->transform()->localScale().x; }
    Scene scene;
};

TEST(EaseAinmationDriveTest, TheProgressEasesTheClampedTimeAndVectorsFollowTheCurve) {
    // Two seconds from 0.5 to 1: the time's share picks the input between startNum and overNum,
    // and that input is what gets eased.
    EaseAinmationDrive d(2, 0.5f, 1, InQuad);
    EXPECT_FLOAT_EQ(d.getProgress(0), 0.25f);
    // Halfway through the span the input is 0.75, and its square is 0.5625. Easing the time share
    // first and interpolating afterwards would give 0.625, so this value settles the order.
    EXPECT_FLOAT_EQ(d.getProgress(1), 0.75f * 0.75f);
    EXPECT_FLOAT_EQ(d.getProgress(5), 1) << "time is clamped to the span";
    EXPECT_FLOAT_EQ(d.getProgress(-1), 0.25f);
    EXPECT_EQ(d.startVector, Vec3(0.5f));
    EXPECT_EQ(d.overVector, Vec3(1));

    // After the duration come the three start coordinates, then the three end coordinates: (0, 10,
    // -4) to (4, 10, 0). A quarter of the way is (1, 10, -3), and y stays put because both ends
    // are equal.
    EaseAinmationDrive v(2, 0, 10, -4, 4, 10, 0, InQuad);
    Vec3 half = v.GetValueForVector3(1);  // InQuad(0.5) = 0.25 of the way
    EXPECT_NEAR(half.x, 1, 1e-5);
    EXPECT_NEAR(half.y, 10, 1e-5);
    EXPECT_NEAR(half.z, -3, 1e-5);
    EXPECT_EQ(v.GetValueForVector3(9), Vec3(4, 10, 0));
}

TEST_F(EasyAnimationTest, AForwardRunSkipsTheFrameThatReachesTheEndAndEndsAtFullPose) {
    auto* e = MakeEnlarge(false, false);
    std::vector<float> seen;
    int ended = 0;
    e->addListener([&] { ++ended; }, On_End);
    e->Play();
    seen.push_back(Scale(e));  // evaluated at once at time 0
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        seen.push_back(Scale(e));
    }
    // 0, 0.2, 0.4, 0.6, 0.8 evaluated; 1.0 is reached at frame 5 but not evaluated; play_end on
    // frame 6.
    std::vector<float> expected = {0, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f, 1, 1};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << i;
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(e->isPlaying);
}

TEST_F(EasyAnimationTest, BackPlaysToJustShortOfTheEndThenBackAndRestsAtTheStart) {
    auto* e = MakeEnlarge(true, false);
    e->Play();
    float peak = 0;
    // The cap of 20 frames ends the loop even if the run never finishes, and the check after it
    // then reports that.
    for (int i = 0; i < 20 && e->isPlaying; ++i) {
        Frames(1);
        peak = std::max(peak, Scale(e));
    }
    EXPECT_FALSE(e->isPlaying);
    // With a 0.5 s run the turn comes at 0.49 s, and 0.49 / 0.5 = 0.98.
    EXPECT_NEAR(peak, 0.98f, 1e-3) << "turns at 0.01 s short of the end";
    EXPECT_NEAR(Scale(e), 0, 1e-5) << "play_end with isBack leaves the starting pose";
    EXPECT_NEAR(e->animationNowTime, 0, 1e-6);
}

TEST_F(EasyAnimationTest, ReverseRunsFromOneDownAndEndsAtTheStartPose) {
    auto* e = MakeEnlarge(false, true);
    e->Play();
    Frames(1);
    // One frame is a fifth of the run, counted down from 1.
    EXPECT_NEAR(Scale(e), 0.8f, 1e-4);
    Frames(6);
    EXPECT_FALSE(e->isPlaying);
    EXPECT_NEAR(Scale(e), 0, 1e-5) << "e(0)";
}

TEST_F(EasyAnimationTest, PlayOnAnInactiveObjectOrWhilePlayingDoesNothing) {
    auto* e = MakeEnlarge(false, false);
    int started = 0;
    e->addListener([&] { ++started; }, On_Start);
    e->gameObject()->SetActive(false);
    // Play is ignored on the inactive object and is not remembered: activating it again does not
    // start the run. The final count of 1 also shows that this call raised no start event.
    e->Play();
    EXPECT_FALSE(e->isPlaying);
    e->gameObject()->SetActive(true);
    e->Play();
    e->Play();
    EXPECT_EQ(started, 1);
}

TEST_F(EasyAnimationTest, DeactivationWhilePlayingEndsTheRunInItsFinalPose) {
    auto* e = MakeEnlarge(false, false);
    int ended = 0;
    e->addListener([&] { ++ended; }, On_End);
    e->Play();
    Frames(2);
    // After two frames the scale is still about 0.4. Deactivation does not freeze it there: the
    // component jumps to its final pose, fires On_End once and leaves no sequence running.
    e->gameObject()->SetActive(false);
    EXPECT_FALSE(e->isPlaying);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(Scale(e), 1, 1e-5);
    EXPECT_EQ(e->RunningSequences(), 0u);
}

TEST_F(EasyAnimationTest, AutoPlayStartsOnEveryActivationAndLoopRestarts) {
    GameObject* go = GameObject::Create("R", nullptr, false);
    auto* r = go->AddComponent<EasyAnimation_Rotate>();
    r->isAutoPlay = true;
    r->isLoop = true;
    r->easetype = Linear;
    r->incrementRotate = {0, 0, 90};
    go->SetActive(true);
    // No Play call was made; activation alone started the run because isAutoPlay was set
    // beforehand.
    EXPECT_TRUE(r->isPlaying);
    Frames(3);
    // Three frames are 0.6 of the run, and 0.6 * 90 = 54 degrees.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 54, 1e-2);
    // Ten more frames last 1 s, twice the length of a single run, so the loop must have restarted
    // to be still playing.
    Frames(10);
    EXPECT_TRUE(r->isPlaying) << "a loop never finishes by itself";
    r->Stop();
    EXPECT_FALSE(r->isPlaying);
    // Stop puts the object in its end pose, wherever in the loop it was.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-2);
}

TEST_F(EasyAnimationTest, MoveSlidesInAlongOneAxisToItsRestPosition) {
    GameObject* parent = GameObject::CreateUI("Canvas");
    parent->rectTransform()->SetSizeDelta({1080, 1920});
    GameObject* go = GameObject::CreateUI("M", parent->transform(), false);
    go->rectTransform()->SetSizeDelta({200, 100});
    go->rectTransform()->SetAnchoredPosition({30, 40});
    auto* m = go->AddComponent<EasyAnimation_Move>();
    m->moveType = EasyAnimation_Move::MoveLeftIn;
    m->easetype = Linear;
    m->isAutoPlay = true;
    go->SetActive(true);
    // The offset is the object's own width of 200, not the parent's 1080, so x starts at -170. The
    // position set before activation is the resting place it slides to.
    EXPECT_NEAR(go->transform()->localPosition().x, 30 - 200, 1e-3)
        << "starts one width to the left";
    EXPECT_NEAR(go->transform()->localPosition().y, 40, 1e-3);
    Frames(8);
    EXPECT_NEAR(go->transform()->localPosition().x, 30, 1e-3);
    EXPECT_NEAR(go->transform()->localPosition().y, 40, 1e-3) << "the other axis stays put";
}

TEST_F(EasyAnimationTest, FadeMovesAlphaAndWithoutAnImageFinishesAfterOneEvaluation) {
    GameObject* go = GameObject::CreateUI("F", nullptr, false);
    auto* img = go->AddComponent<Image>(Vec4{1, 1, 1, 1});
    auto* f = go->AddComponent<EasyAnimation_Fade>();
    f->easetype = Linear;
    f->startAlpha = 0.2f;
    f->endAlpha = 1;
    go->SetActive(true);
    // Activation already applies the start alpha, before Play is called.
    EXPECT_FLOAT_EQ(img->color.a, 0.2f);
    f->Play();
    Frames(3);
    // Three frames are 0.6 of the run, so alpha is 0.2 + 0.48 = 0.68.
    EXPECT_NEAR(img->color.a, 0.2f + 0.8f * 0.6f, 1e-4);

    // Fade has no picture to change on this object. The run still ends and fires On_End after one
    // frame, so code waiting for that event is not left hanging.
    GameObject* bare = GameObject::Create("NoImage", nullptr, false);
    auto* g = bare->AddComponent<EasyAnimation_Fade>();
    bare->SetActive(true);
    int ended = 0;
    g->addListener([&] { ++ended; }, On_End);
    g->Play();
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(g->isPlaying);
}

TEST_F(EasyAnimationTest, RotateSpinsAHundredDegreesASecond) {
    GameObject* go = GameObject::Create("S");
    go->AddComponent<Rotate>();
    Frames(10);  // Start on the first frame, then 10 updates
    // Ten updates of 0.1 s make one second, hence 100 degrees around y.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 100, 0.05);
}

TEST_F(EasyAnimationTest, EveryDirectionStartsAndRestsWherePlayEndPutsIt) {
    // With a linear enlarge the scale is the evaluated time: where each run starts, the furthest
    // it gets from its start, and the pose play_end leaves.
    struct Case {
        // With both flags set the run goes from 1 down to 0.02 and back to 1; the 0.02 is the same
        // 0.01 s margin divided by 0.5 s.
        bool back, reverse;
        float first, furthest, last;
    } cases[] = {
        {false, false, 0, 1, 1},
        {false, true, 1, 0, 0},
        {true, false, 0, 0.98f, 0},  // turns 0.01 s short of the end
        {true, true, 1, 0.02f, 1},
    };
    for (const Case& c : cases) {
        auto* e = MakeEnlarge(c.back, c.reverse);
        e->Play();
        EXPECT_NEAR(Scale(e), c.first, 1e-4) << c.back << c.reverse;
        float furthest = c.first;
        for (int i = 0; i < 20 && e->isPlaying; ++i) {
            Frames(1);
            // Progress is measured as distance from the first pose, not as a maximum, because
            // reversed runs move downwards.
            if (std::abs(Scale(e) - c.first) > std::abs(furthest - c.first)) furthest = Scale(e);
        }
        EXPECT_FALSE(e->isPlaying) << c.back << c.reverse;
        EXPECT_NEAR(furthest, c.furthest, 1e-3) << c.back << c.reverse;
        EXPECT_NEAR(Scale(e), c.last, 1e-5) << c.back << c.reverse;
    }
}

TEST_F(EasyAnimationTest, ARunOfNoLengthShowsItsEndPoseAndFinishes) {
    auto* e = MakeEnlarge(false, false);
    // A zero length gives no usable time share to divide by, so the run must show its end pose
    // instead of a NaN scale. The first pass of the loop looks at the pose straight after Play,
    // before a frame has run.
    e->animationTime = 0;
    int ended = 0;
    e->addListener([&] { ++ended; }, On_End);
    e->Play();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(std::isnan(Scale(e))) << "frame " << i;
        EXPECT_NEAR(Scale(e), 1, 1e-5) << "frame " << i;
        Frames(1);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(e->isPlaying);
}

TEST_F(EasyAnimationTest, MoveStartsOneSizeOffInItsDirectionAndEndsAtRestDepthIncluded) {
    GameObject* parent = GameObject::CreateUI("Canvas");
    parent->rectTransform()->SetSizeDelta({1080, 1920});
    struct Case {
        EasyAnimation_Move::Animation_MoveType type;
        Vec3 start;
    } cases[] = {
        {EasyAnimation_Move::MoveLeftIn, {30 - 200, 40, 5}},
        {EasyAnimation_Move::MoveRightIn, {30 + 200, 40, 5}},
        {EasyAnimation_Move::MoveTopIn, {30, 40 + 100, 5}},
        {EasyAnimation_Move::MoveBottomIn, {30, 40 - 100, 5}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::CreateUI("M", parent->transform(), false);
        go->rectTransform()->SetSizeDelta({200, 100});
        // Sets the full local position, so the object has a depth of 5 that the slide has to
        // preserve from start to rest.
        go->transform()->SetLocalPosition({30, 40, 5});
        auto* m = go->AddComponent<EasyAnimation_Move>();
        m->moveType = c.type;
        m->easetype = Linear;
        m->isAutoPlay = true;
        go->SetActive(true);
        Vec3 at = go->transform()->localPosition();
        // All three axes are compared, so a start shifted along the wrong axis fails as well. Left
        // and right use the width of 200, top and bottom the height of 100, with y growing
        // upwards: MoveTopIn starts at 140 and MoveBottomIn at -60.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], c.start[i], 1e-3) << c.type << " axis " << i;
        Frames(8);
        at = go->transform()->localPosition();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], Vec3(30, 40, 5)[i], 1e-3) << c.type;
    }
}

}  // namespace
