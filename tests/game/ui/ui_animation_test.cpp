/*
 * Steps UI animations one frame at a time and compares position, alpha, scale or angle with values
 * worked out by hand. Make configures an element while it is inactive; activating it puts it in
 * its start pose, and Frame then advances it by 1/60 second. Tests read the pose and the done flag
 * between frames, so they fix both the path and the frame on which an animation ends. The
 * table-driven test near the end covers the modes whose steps are easiest to give as a list.
 */
#include "game/ui/ui_animation.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"

using namespace engine;
using namespace game;

namespace {

class UIAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        canvas = GameObject::CreateUI("Canvas");
        canvas->rectTransform()->SetSizeDelta({1080, 1920});
    }
    // An element of 200 x 100 at anchored (0, 0), with an image, configured while inactive.
    UIAnimation* Make(UIAnimation::AnimationType type,
                      const std::function<void(UIAnimation&)>& configure = {},
                      bool withImage = true) {
        GameObject* go = GameObject::CreateUI("E", canvas->transform(), false);
        // The unequal sides matter: horizontal slides start 200 away and vertical ones 100, so a
        // mix-up of width and height would show.
        go->rectTransform()->SetSizeDelta({200, 100});
        if (withImage) go->AddComponent<Image>(Vec4{1, 0, 0, 1});
        auto* a = go->AddComponent<UIAnimation>();
        a->animtype = type;
        a->autoPlay = true;
        if (configure) configure(*a);
        go->SetActive(true);
        return a;
    }
    Vec2 Pos(UIAnimation* a) { return a->gameObject()->rectTransform()->anchoredPosition(); }
    void Frame() { scene.RunFrame(1.0f / 60); }
    Scene scene;
    GameObject* canvas = nullptr;
};

TEST_F(UIAnimationTest, ASlideArrivesThenSettlesAndFinishesTwoFramesLater) {
    auto* a = Make(UIAnimation::MoveLeftIn);  // 50 units a frame over its 200-unit width
    // No frame has run yet, so this proves that activation itself applies the start pose.
    EXPECT_FLOAT_EQ(Pos(a).x, -200);
    int arrivedAt = -1, doneAt = -1;
    for (int f = 1; f <= 10; ++f) {
        Frame();
        // The exact comparison with 0 is sound because -200 + 4 * 50 has no rounding error.
        if (arrivedAt < 0 && Pos(a).x == 0) arrivedAt = f;
        if (doneAt < 0 && a->GetAnimIsDone()) doneAt = f;
        EXPECT_LE(Pos(a).x, 0) << "never overshoots, frame " << f;
    }
    EXPECT_EQ(arrivedAt, 4);
    // Arrival and completion are separate events: the element is in place on frame 4, but code
    // waiting for GetAnimIsDone sees true on frame 6.
    EXPECT_EQ(doneAt, arrivedAt + 2);
    EXPECT_FALSE(a->isstart);
}

TEST_F(UIAnimationTest, SlidesFromEveryEdge) {
    struct Case {
        UIAnimation::AnimationType type;
        Vec2 start;
    } cases[] = {{UIAnimation::MoveLeftIn, {-200, 0}},
                 {UIAnimation::MoveRightIn, {200, 0}},
                 {UIAnimation::MoveTopIn, {0, 100}},
                 {UIAnimation::MoveBottomIn, {0, -100}}};
    for (const Case& c : cases) {
        auto* a = Make(c.type);
        EXPECT_EQ(Pos(a), c.start) << c.type;
        // Ten frames leave room for the longest case, 200 / 50 = 4 frames of travel plus the two
        // that follow arrival.
        for (int f = 0; f < 10; ++f) Frame();
        EXPECT_EQ(Pos(a), Vec2(0, 0)) << c.type;
        EXPECT_TRUE(a->GetAnimIsDone()) << c.type;
    }
}

TEST_F(UIAnimationTest, ASlideWithNoSpeedNeverArrives) {
    auto* a = Make(UIAnimation::MoveRightIn, [](UIAnimation& x) { x.movespeed = 0; });
    // Two seconds pass without movement, so the animation has no timeout that would force it to
    // finish.
    for (int f = 0; f < 120; ++f) Frame();
    EXPECT_FALSE(a->GetAnimIsDone());
    EXPECT_EQ(Pos(a).x, 200);
}

TEST_F(UIAnimationTest, AlphaStartsAt255SoTheElementStaysOpaqueBeforeItFades) {
    auto* a = Make(UIAnimation::Alpha, [](UIAnimation& x) { x.alphspeed = 100; });
    Image* img = a->gameObject()->GetComponent<Image>();
    // The alpha counts down from 255 although the colour's own channels run from 0 to 1. With a
    // step of 100 it passes 155 and 55, and the next step, 55 - 100 = -45, is held at 0 and ends
    // the animation on that same frame.
    EXPECT_FLOAT_EQ(img->color.a, 255);
    EXPECT_FLOAT_EQ(img->color.r, 1) << "the colour itself is kept";
    Frame();
    EXPECT_FLOAT_EQ(img->color.a, 155);
    Frame();
    EXPECT_FLOAT_EQ(img->color.a, 55);
    Frame();
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_TRUE(a->GetAnimIsDone());
}

// Here bouncecount keeps its default, so one step of 0.1 is taken and the animation is over long
// before the peak of 1.5. The table below sets a count of 1 to get a whole pulse.
TEST_F(UIAnimationTest, BounceWithNoCountEndsAfterItsFirstFrame) {
    auto* a = Make(UIAnimation::Bounce, [](UIAnimation& x) {
        x.bouncesize = 1.5f;
        x.bouncespeed = 0.1f;
    });
    Frame();
    EXPECT_TRUE(a->GetAnimIsDone());
}

TEST_F(UIAnimationTest, WithoutAutoPlayTheStartPoseWaitsForStartPlay) {
    auto* a = Make(UIAnimation::MoveLeftIn, [](UIAnimation& x) { x.autoPlay = false; });
    for (int f = 0; f < 10; ++f) Frame();
    // The start pose does not depend on autoPlay; the flag decides whether the element moves on
    // from it.
    EXPECT_EQ(Pos(a).x, -200) << "sits off-screen";
    a->StartPlay();
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_EQ(Pos(a).x, 0);
}

TEST_F(UIAnimationTest, ModesWithoutBehaviourKeepIsStartAsTheNegationOfIsPlayDone) {
    for (auto t :
         {UIAnimation::Forward, UIAnimation::Gravity, UIAnimation::RotateY, UIAnimation::Bubble}) {
        auto* a = Make(t);
        Frame();
        // These modes never report completion here, so code that waits for them to be done would
        // still be waiting after this frame.
        EXPECT_TRUE(a->isstart) << t;
        EXPECT_FALSE(a->isplaydone) << t;
    }
}

TEST_F(UIAnimationTest, ZoomInGrowsToFullSizeAndALoopStartsOver) {
    auto* a = Make(UIAnimation::ZoomIn, [](UIAnimation& x) {
        x.scalespeed = 0.25f;
        x.isloop = true;
    });
    EXPECT_EQ(a->transform()->localScale(), Vec3(0));
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_NEAR(a->transform()->localScale().x, 0.75f, 1e-5);
    Frame();  // reaches 1, finishes, and the loop puts it back to its start pose
    // Full size is not visible after the frame: the step from 0.75 to 1 and the reset to 0 happen
    // within the same frame.
    EXPECT_EQ(a->transform()->localScale(), Vec3(0));
    EXPECT_TRUE(a->isstart);
}

TEST_F(UIAnimationTest, EachModeStepsFrameByFrameAndFinishesOnItsLastStep) {
    // The angle is read back in [0, 360), so the expected values below use 330 for -30 and 180 for
    // -180.
    auto zOf = [](Transform* t) { return t->localEulerAngles().z; };
    struct Case {
        const char* name;
        UIAnimation::AnimationType type;
        std::function<void(UIAnimation&)> configure;
        std::function<float(UIAnimation&)> probe;
        // The list's length is also the expected duration, since the animation must be unfinished
        // before each listed frame and done after the last.
        std::vector<float> perFrame;  ///< the probe after each frame; done on the last one
    } cases[] = {
        {"RotateZ turns until a full turn, then rests at 0",
         UIAnimation::RotateZ,
         [](UIAnimation& a) { a.rotatespeed = 100; },
         [&](UIAnimation& a) { return zOf(a.transform()); },
         {100, 200, 300, 0}},
        // The swing reads its angle back in [0, 360): going back from +30 it is at once below
        // 360 - 30, so it jumps to the far side instead of sweeping through 0.
        {"RotatePPZ swings out, then flips between the sides",
         UIAnimation::RotatePPZ,
         [](UIAnimation& a) {
             // The third step would be 24 + 12 = 36 and is cut to 30. The next, 30 - 12 = 18, lies
             // below 330 and so lands on 330 at once; the return to 30 also takes a single frame
             // before the rest at 0.
             a.rotateangle = 30;
             a.rotatespeed = 12;
             a.rotatecount = 2;
         },
         [&](UIAnimation& a) { return zOf(a.transform()); },
         {12, 24, 30, 330, 30, 0}},
        {"RotateIn turns the panel from -180 (read as 180) to 0",
         UIAnimation::RotateIn,
         [](UIAnimation& a) {
             // Both children must exist before activation. The swing is created inactive, so
             // finding it active later proves that the animation switched it on.
             a.panel = GameObject::CreateUI("Panel", a.transform());
             GameObject* swing = GameObject::CreateUI("Swing", a.transform(), false);
             a.swing = swing->rectTransform();
             // From 180 the panel goes to 110 and 40; the third step would pass zero, 40 - 70 =
             // -30, and is stopped at 0.
             a.rotatespeed = 70;
         },
         [&](UIAnimation& a) { return zOf(a.panel->transform()); },
         {110, 40, 0}},
        {"MoveX stops at the rest width, not the rest position",
         UIAnimation::MoveX,
         {},
         [&](UIAnimation& a) { return Pos(&a).x; },
         {-150, -100, -50, 0, 50, 100, 150, 200}},
        {"ZoomOut shrinks to nothing",
         UIAnimation::ZoomOut,
         [](UIAnimation& a) { a.scalespeed = 0.25f; },
         [](UIAnimation& a) { return a.transform()->localScale().x; },
         {0.75f, 0.5f, 0.25f, 0}},
        {"Bounce pulses to its peak and back",
         UIAnimation::Bounce,
         [](UIAnimation& a) {
             // One count is a full pulse: two steps of 0.25 up to 1.5 and two back down to 1.
             a.bouncesize = 1.5f;
             a.bouncespeed = 0.25f;
             a.bouncecount = 1;
         },
         [](UIAnimation& a) { return a.transform()->localScale().x; },
         {1.25f, 1.5f, 1.25f, 1}},
        // 7.5 a second is 0.125 a frame: each frame moves by the speed before its acceleration.
        {"ZoomIn accelerates after each step",
         UIAnimation::ZoomIn,
         [](UIAnimation& a) {
             // The speed grows by 0.125 after each step, so the steps are 0.125, 0.25 and 0.375,
             // giving 0.125, 0.375 and 0.75. The fourth step of 0.5 would reach 1.25 and is held
             // at 1.
             a.scalespeed = 0.125f;
             a.scaleaddspeed = 7.5f;
         },
         [](UIAnimation& a) { return a.transform()->localScale().x; },
         {0.125f, 0.375f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        auto* a = Make(c.type, c.configure);
        if (c.type == UIAnimation::RotateIn) {
            EXPECT_TRUE(a->swing->gameObject()->activeSelf()) << c.name;
        }
        for (size_t f = 0; f < c.perFrame.size(); ++f) {
            // Checking before the frame catches an animation that finishes early, which the check
            // after the loop alone would miss.
            EXPECT_FALSE(a->GetAnimIsDone()) << c.name << ", before frame " << f + 1;
            Frame();
            EXPECT_NEAR(c.probe(*a), c.perFrame[f], 1e-3) << c.name << ", frame " << f + 1;
        }
        EXPECT_TRUE(a->GetAnimIsDone()) << c.name;
        EXPECT_FALSE(a->isstart) << c.name;
        if (c.type == UIAnimation::RotateIn) {
            EXPECT_FALSE(a->swing->gameObject()->activeSelf()) << c.name;
        }
    }
}

TEST_F(UIAnimationTest, AlphaWithoutAGraphicEndsAtOnceAndSetAnimDataStartsTheNewMode) {
    auto* a = Make(
        UIAnimation::Alpha, [](UIAnimation& x) { x.alphspeed = 1; }, false);
    // With no image on the element there is nothing to fade, and the animation must end instead of
    // waiting for an alpha that can't change.
    EXPECT_EQ(a->colorobj.Get(), nullptr);
    Frame();
    EXPECT_TRUE(a->GetAnimIsDone());
    a->SetAnimData(UIAnimation::MoveRightIn);
    // The pose changes inside SetAnimData, before another frame runs, so the element does not show
    // its old position for a frame.
    EXPECT_EQ(Pos(a), Vec2(200, 0)) << "the new mode's start pose";
    EXPECT_TRUE(a->isstart) << "autoPlay restarts it";
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_EQ(Pos(a), Vec2(0, 0));
}

}  // namespace
