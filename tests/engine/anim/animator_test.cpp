/*
 * Poses a figure frame by frame and reads back its bones and clip weights to check idle, walking,
 * running and the look layer. A test sets flags, speed or weights on the animator, steps the scene
 * with Frames, then measures bone rotations or world positions. Settings stay on the animator
 * until changed, so later steps of a test build on earlier ones. Loops that need a clean start
 * clear the scene and build a new figure.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

class AnimAnimator : public FigureTest {
protected:
    /// The largest turn of any leg or arm bone from one frame to the next over `frames` frames.
    float LargestTurnPerFrame(int frames) {
        const HumanoidBone limbs[] = {HumanoidBone::UpperLeg_L, HumanoidBone::LowerLeg_L,
                                      HumanoidBone::UpperLeg_R, HumanoidBone::LowerLeg_R,
                                      HumanoidBone::UpperArm_L, HumanoidBone::LowerArm_L};
        float worst = 0;
        for (int f = 0; f < frames; ++f) {
            std::vector<Quat> before;
            for (HumanoidBone b : limbs) before.push_back(Bone(b)->localRotation());
            // This steps the shared scene, so a running fade moves on by the same number of
            // frames. The fade test relies on that to reach 0.1 s.
            Frames(1);
            // inverse(before) * now is the turn made in this one frame. Local rotations are
            // compared, so the motion of a parent bone adds nothing.
            for (size_t i = 0; i < std::size(limbs); ++i)
                worst = std::max(worst, glm::degrees(glm::angle(glm::inverse(before[i]) *
                                                                Bone(limbs[i])->localRotation())));
        }
        return worst;
    }
};

TEST_F(AnimAnimator, ClipsCrossFadeWithoutJumps) {
    struct Case {
        float fade;
        bool smooth;
    } cases[] = {{0.2f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        // Clearing destroys the previous case's figure. MakeFigure then replaces root, rig and
        // animator, so no flag or weight carries over.
        scene.Clear();
        MakeFigure();
        animator->crossFadeSeconds = c.fade;
        animator->SetMoveSpeed(3);
        Frames(30);
        EXPECT_EQ(animator->ClipWeight(AnimClip::Idle), 1);
        animator->SetBool(Animator::kIsRun, true);
        // The current clip changes at once, before a frame runs; only the weights take the fade's
        // time.
        EXPECT_EQ(animator->currentClip(), AnimClip::Run);
        float worst = LargestTurnPerFrame(6);  // 0.1 s
        if (c.smooth) {
            // Six frames are 0.1 s, half of the 0.2 s fade. One frame is worth about 0.083 of
            // weight, so a tolerance of 0.05 also catches a fade that is one frame early or late.
            EXPECT_NEAR(animator->ClipWeight(AnimClip::Run), 0.5f, 0.05f);
            EXPECT_NEAR(animator->ClipWeight(AnimClip::Idle), 0.5f, 0.05f);
            EXPECT_LT(worst, 15) << "blended in over the fade";
            // That makes 13 frames, about 0.217 s, just past the fade, so the weights must be
            // exactly 1 and 0.
            Frames(7);
            EXPECT_EQ(animator->ClipWeight(AnimClip::Run), 1);
            EXPECT_EQ(animator->ClipWeight(AnimClip::Idle), 0);
        } else {
            EXPECT_GT(worst, 30) << "without a fade the legs jump to the running pose";
        }
    }
    // Run wins over walk; both off is idle.
    animator->SetBool(Animator::kIsWalk, true);
    // The run flag is still set from the last case of the loop.
    EXPECT_EQ(animator->currentClip(), AnimClip::Run);
    animator->SetBool(Animator::kIsRun, false);
    EXPECT_EQ(animator->currentClip(), AnimClip::Walk);
    EXPECT_FALSE(animator->GetBool("NeverSet"));
}

// The figure moves forward at the animator's speed; the planted foot must stay where it landed.
TEST_F(AnimAnimator, PlantedFootStaysStillAtEverySpeed) {
    struct Case {
        const char* flag;
        float speed;
        float stance;  // share of the cycle a foot is down
    } cases[] = {{Animator::kIsWalk, 0.8f, 0.5f},
                 {Animator::kIsWalk, 1.4f, 0.5f},
                 {Animator::kIsWalk, 2.0f, 0.5f},
                 {Animator::kIsRun, 2.0f, 0.35f},
                 {Animator::kIsRun, 3.5f, 0.35f}};
    std::vector<float> cadence;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + std::to_string(c.speed));
        scene.Clear();
        MakeFigure();
        // With a heading off the world axes, the foot stays put only if the stride follows the
        // figure's own forward direction.
        const Quat heading = glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0));
        root->transform()->SetRotation(heading);
        animator->SetBool(c.flag, true);
        animator->SetMoveSpeed(c.speed);
        Frames(30);  // past the fade
        int wraps = 0, stances = 0;
        float lastPhase = animator->gaitPhase();
        std::vector<Vec3> planted;
        float worstSlide = 0, worstHeight = 0;
        // Expected height of the planted ankle: 4% of the default 1.75 m, which is 0.07 m.
        const float ankle = 0.04f * 1.75f;
        for (int f = 0; f < 300; ++f) {
            // The test moves the root itself, by about 0.023 m a frame at 1.4 m/s. Moving before
            // the frame lets the animator pose the legs for the position at which the foot is then
            // measured.
            root->transform()->Translate(heading * Vec3(0, 0, c.speed / 60), Space::World);
            Frames(1);
            float ph = animator->gaitPhase();
            // The phase starts over after each cycle, so a drop marks a completed one.
            if (ph < lastPhase) ++wraps;
            lastPhase = ph;
            // The middle of the left foot's time on the ground.
            if (ph > 0.1f * c.stance && ph < 0.9f * c.stance) {
                // Leaving out the first and last tenth skips landing and lift-off: the window is
                // 0.05 to 0.45 for a walk and 0.035 to 0.315 for a run.
                Vec3 p = Bone(HumanoidBone::Foot_L)->position();
                if (!planted.empty()) {
                    // Drift is measured from the first sample of this stance, not from the
                    // previous frame, so a slow creep adds up and shows.
                    Vec3 d = p - planted.front();
                    worstSlide = std::max(worstSlide, std::sqrt(d.x * d.x + d.z * d.z));
                }
                worstHeight = std::max(worstHeight, std::fabs(p.y - ankle));
                planted.push_back(p);
            } else if (!planted.empty()) {
                // The first sample outside the window ends the stance. Clearing the list gives the
                // next landing its own reference point.
                ++stances;
                planted.clear();
            }
        }
        EXPECT_GE(stances, 2);
        EXPECT_LT(worstSlide, 0.01f) << "the foot slides on the ground";
        EXPECT_LT(worstHeight, 0.01f) << "the foot leaves the ground while planted";
        // 300 frames are 5 s, so this is gait cycles per second, in steps of 0.2.
        cadence.push_back(wraps / 5.0f);
    }
    // Faster means more steps per second within a gait.
    EXPECT_LT(cadence[0], cadence[1]);
    EXPECT_LT(cadence[1], cadence[2]);
    // Runs start at entry 3. Entries 2 and 3 are not compared, as they belong to different gaits.
    EXPECT_LT(cadence[3], cadence[4]);
}

TEST_F(AnimAnimator, WalkSwingsTheLegs) {
    MakeFigure();
    Frames(10);
    // The root stays where it is in this test, so changes in the foot's z are the swing alone.
    const float restZ = Bone(HumanoidBone::Foot_L)->position().z;
    animator->SetBool(Animator::kIsWalk, true);
    animator->SetMoveSpeed(1.4f);
    float ahead = 0, behind = 0, lift = 0;
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        Vec3 foot = Bone(HumanoidBone::Foot_L)->position();
        ahead = std::max(ahead, foot.z - restZ);
        behind = std::max(behind, restZ - foot.z);
        lift = std::max(lift, foot.y);
    }
    // Stride for 1.4 m/s: the ankle travels about 0.8 of the leg either side of the hip.
    EXPECT_GT(ahead, 0.25f);
    EXPECT_GT(behind, 0.25f);
    EXPECT_GT(lift, 0.12f) << "the swinging foot clears the ground";
}

TEST_F(AnimAnimator, LookLayerRaisesTheHandsToTheEyes) {
    MakeFigure();
    Frames(10);
    const float h = 1.75f;
    EXPECT_LT(Bone(HumanoidBone::Hand_L)->position().y, 0.6f * h);
    animator->SetBool(Animator::kIsLook, true);
    Frames(20);
    EXPECT_EQ(animator->lookWeight(), 1);
    for (HumanoidBone hand : {HumanoidBone::Hand_L, HumanoidBone::Hand_R}) {
        Vec3 p = Bone(hand)->position();
        // For 1.75 m this means hands between 1.435 m and 1.75 m up, over 0.14 m forward and
        // within 0.21 m of the middle.
        EXPECT_GT(p.y, 0.82f * h);
        EXPECT_LT(p.y, 1.0f * h);
        EXPECT_GT(p.z, 0.08f * h) << "in front of the face";
        EXPECT_LT(std::fabs(p.x), 0.12f * h) << "near the middle";
    }
    // Layer 1 is the look layer. Its flag stays on, so the hands drop because of the weight alone.
    animator->SetLayerWeight(1, 0);
    Frames(1);
    EXPECT_LT(Bone(HumanoidBone::Hand_L)->position().y, 0.6f * h)
        << "a layer at weight 0 does nothing";

    fixtures::LogCapture log;
    // A layer index of 2, a NaN weight and a negative speed are all refused. Together they log
    // three errors, and the layer weight and speed keep their values.
    animator->SetLayerWeight(2, 1);
    animator->SetLayerWeight(0, NAN);
    animator->SetMoveSpeed(-1);
    log.Stop();
    const int errors = log.Count(LogLevel::Error);
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(animator->GetLayerWeight(0), 1);
    EXPECT_EQ(animator->moveSpeed(), 1);
}

TEST_F(AnimAnimator, DisabledAnimatorLeavesTheBonesAlone) {
    MakeFigure();
    animator->SetBool(Animator::kIsWalk, true);
    Frames(20);
    animator->SetEnabled(false);
    // The walk flag stays on, so an animator that still wrote bones while disabled would replace
    // this turn of one radian.
    const Quat held = glm::angleAxis(1.0f, Vec3(1, 0, 0));
    Bone(HumanoidBone::UpperLeg_L)->SetLocalRotation(held);
    Frames(20);
    EXPECT_NEAR(glm::angle(glm::inverse(held) * Bone(HumanoidBone::UpperLeg_L)->localRotation()), 0,
                1e-5f);
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_GT(glm::angle(glm::inverse(held) * Bone(HumanoidBone::UpperLeg_L)->localRotation()),
              0.1f);
    // Layer 0 at weight 0 holds the rest pose.
    animator->SetLayerWeight(0, 0);
    Frames(1);
    // The rest pose is the identity local rotation, so the bone's own angle is compared with 0.
    EXPECT_NEAR(glm::angle(Bone(HumanoidBone::UpperLeg_L)->localRotation()), 0, 1e-4f);
}

}  // namespace
}  // namespace engine::test
