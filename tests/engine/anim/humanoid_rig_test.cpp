/*
 * Builds humanoid rigs without an animator and checks their hierarchy, proportions and left-right
 * symmetry, then looks up the same rig again from its root. No frames are run, so the bones are
 * measured exactly as they were built. Lengths are compared as fractions of the height, which lets
 * the same bounds serve figures of different sizes.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

using AnimRig = FigureTest;

TEST_F(AnimRig, ProportionsHoldAtEveryHeight) {
    for (float h : {1.75f, 1.2f, 2.0f}) {
        SCOPED_TRACE(h);
        scene.Clear();
        // Standing away from the origin shows that the bones are placed relative to the root.
        MakeFigure({3, 0, -2}, h, false);
        ASSERT_TRUE(rig.IsValid());
        for (int i = 0; i < kHumanoidBoneCount; ++i) {
            auto b = HumanoidBone(i);
            EXPECT_EQ(Bone(b)->gameObject()->name(), HumanoidBoneName(b));
            // A negative parent index marks a bone that hangs directly from the root object.
            Transform* parent = HumanoidBoneParent(b) < 0 ? root->transform()
                                                          : rig.bones[HumanoidBoneParent(b)].Get();
            EXPECT_EQ(Bone(b)->parent(), parent);
            EXPECT_EQ(rig.IndexOf(Bone(b)), i);
        }
        Transform* head = Bone(HumanoidBone::Head);
        const float crown = head->position().y + rig.Length(HumanoidBone::Head);
        EXPECT_NEAR(crown, h, 0.01f * h) << "feet on the root, crown at the height";
        EXPECT_NEAR(crown - head->position().y, h / 6, 0.02f * h) << "the head is about a sixth";
        for (HumanoidBone foot : {HumanoidBone::Foot_L, HumanoidBone::Foot_R}) {
            // The bone's tip is its rest axis times its length in local space, taken to world
            // space by TransformPoint.
            Vec3 toe = Bone(foot)->TransformPoint(HumanoidRig::RestAxis(foot) * rig.Length(foot));
            EXPECT_NEAR(toe.y, 0, 0.005f) << "the toes touch the ground";
            EXPECT_GT(toe.z, Bone(foot)->position().z) << "and point forward";
        }
        // Left is -X, right is +X, mirror images of each other.
        const HumanoidBone pairs[][2] = {{HumanoidBone::UpperArm_L, HumanoidBone::UpperArm_R},
                                         {HumanoidBone::Hand_L, HumanoidBone::Hand_R},
                                         {HumanoidBone::UpperLeg_L, HumanoidBone::UpperLeg_R},
                                         {HumanoidBone::Foot_L, HumanoidBone::Foot_R}};
        for (auto& p : pairs) {
            // Subtracting the feet position puts the mirror plane at x = 0, so the two sides
            // differ only in the sign of x.
            Vec3 l = Bone(p[0])->position() - Vec3(3, 0, -2),
                 r = Bone(p[1])->position() - Vec3(3, 0, -2);
            EXPECT_LT(l.x, 0);
            EXPECT_NEAR(l.x, -r.x, 1e-5f);
            EXPECT_NEAR(l.y, r.y, 1e-5f);
        }
        // Reaching arms end near mid-thigh; legs are about half the height.
        EXPECT_NEAR(Bone(HumanoidBone::UpperLeg_L)->position().y, 0.51f * h, 0.02f * h);
        EXPECT_LT(Bone(HumanoidBone::Hand_L)->position().y,
                  Bone(HumanoidBone::Pelvis)->position().y);
    }
}

TEST_F(AnimRig, FindsTheBonesOfACopiedFigure) {
    MakeFigure({0, 0, 0}, 1.6f, false);
    HumanoidRig found;
    ASSERT_TRUE(FindHumanoidRig(root->transform(), found));
    // The search must return the very same transforms, and work out the height without being given
    // it.
    EXPECT_EQ(found.bones, rig.bones);
    EXPECT_NEAR(found.height, 1.6f, 1e-4f);
    // Removed at once, since no frame runs here to carry out a delayed destruction. One lost bone
    // makes the whole rig invalid.
    scene.DestroyImmediate(Bone(HumanoidBone::Hand_R)->gameObject());
    EXPECT_FALSE(rig.IsValid());
    EXPECT_FALSE(FindHumanoidRig(root->transform(), found));
    EXPECT_EQ(found.bones[0], rig.bones[0]) << "left untouched on failure";

    fixtures::LogCapture log;
    HumanoidRig bad = BuildHumanoidRig(nullptr, -3);
    log.Stop();
    const int errors = log.Count(LogLevel::Error);
    // The whole call logs a single error, and the refused height of -3 is replaced by 1.75.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bad.height, 1.75f);
}

}  // namespace
}  // namespace engine::test
