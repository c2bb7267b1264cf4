/*
 * Checks a rag doll in both of its states: following the animation, where rays can tell which bone
 * they hit, and falling under physics after activation. Activation hands the bones from the
 * animator to jointed bodies, and deactivation removes the joints and hands them back. Tests
 * therefore pose the figure for some frames first, then activate it and measure part centres,
 * velocities and joint counts. Those that need something to land on create the ground themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::test {
namespace {

class RagDollPhysics : public FigureTest {
protected:
    void MakeRagDoll(const Vec3& feet = Vec3(0)) {
        MakeFigure(feet);
        ragDoll = root->AddComponent<RagDoll>();
        // ASSERT_TRUE returns from this helper only; the calling test goes on after a failed
        // Build.
        ASSERT_TRUE(ragDoll->Build(rig, RagDollConfig{.layer = layers::Enemy}));
    }
    void Ground() {
        GameObject* g = GameObject::Create("ground", nullptr, false);
        g->SetLayer(layers::City);
        // A box 1 m high centred at -0.5 has its top face at y = 0, level with the figure's feet.
        // It reaches 20 m to each side.
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        g->SetActive(true);
    }
    /// The world centre of a part's capsule.
    Vec3 PartCentre(HumanoidBone b) const {
        // The capsule's centre is given in the bone's local space, so it moves and turns with the
        // bone.
        return Bone(b)->TransformPoint(ragDoll->capsule(b)->center());
    }
    // Belongs to the figure built last; each MakeRagDoll call replaces it.
    RagDoll* ragDoll = nullptr;
};

TEST_F(RagDollPhysics, RaysReportTheBoneTheyHit) {
    MakeRagDoll({2, 0, 5});
    Frames(5);
    const int enemy = LayerMask::GetMask({"Enemy"});
    for (HumanoidBone b : RagDoll::kParts) {
        SCOPED_TRACE(std::string(HumanoidBoneName(b)));
        Vec3 target = PartCentre(b);
        // The ray starts 10 m behind the part and may run 20 m, so it has to cross it. The City
        // mask must miss along the same line.
        Vec3 from = target - Vec3(0, 0, 10);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, {0, 0, 1}, 20, enemy, hit));
        EXPECT_EQ(ragDoll->BoneOf(hit.collider), b);
        EXPECT_EQ(hit.gameObject()->layer(), layers::Enemy);
        EXPECT_FALSE(Physics::Raycast(from, {0, 0, 1}, 20, LayerMask::GetMask({"City"}), hit));
    }
    EXPECT_FALSE(ragDoll->BoneOf(nullptr).has_value());

    // The parts follow the walking animation: a ray at where the shin is now hits the shin.
    animator->SetBool(Animator::kIsWalk, true);
    Frames(23);
    Vec3 shin = PartCentre(HumanoidBone::LowerLeg_L);
    RaycastHit hit;
    // The left side is -X, so a ray coming from there meets the left shin before the right leg.
    ASSERT_TRUE(Physics::Raycast(shin - Vec3(10, 0, 0), {1, 0, 0}, 20, enemy, hit));
    EXPECT_EQ(ragDoll->BoneOf(hit.collider), HumanoidBone::LowerLeg_L);
}

TEST_F(RagDollPhysics, FallsAndComesToRestOnTheGround) {
    Ground();
    MakeRagDoll();
    animator->SetBool(Animator::kIsWalk, true);
    Frames(30);
    EXPECT_NEAR(PartCentre(HumanoidBone::Head).y, 1.62f, 0.06f) << "standing while it lives";
    ragDoll->Activate();
    EXPECT_TRUE(ragDoll->activated());
    // The animator has to be off, or it would write the same bones that the bodies now move.
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(ragDoll->jointCount(), 10);

    std::vector<Vec3> before;
    for (int f = 0; f < 60 * 5; ++f) {
        // Centres are stored after 240 of the 300 frames, so the comparison below covers exactly
        // the last second.
        if (f == 60 * 4) {
            for (HumanoidBone b : RagDoll::kParts) before.push_back(PartCentre(b));
        }
        Frames(1);
    }
    float moved = 0, fastest = 0;
    for (size_t i = 0; i < RagDoll::kParts.size(); ++i) {
        HumanoidBone b = RagDoll::kParts[i];
        SCOPED_TRACE(std::string(HumanoidBoneName(b)));
        Vec3 c = PartCentre(b);
        moved = std::max(moved, glm::length(c - before[i]));
        fastest = std::max(fastest, glm::length(ragDoll->body(b)->velocity()));
        // A capsule lying flat has its centre one radius up, so this allows it to overlap the
        // ground by up to half a radius.
        EXPECT_GT(c.y, 0.5f * ragDoll->capsule(b)->radius()) << "nothing sinks into the ground";
        EXPECT_LT(c.y, 0.45f) << "the body lies on the ground";
    }
    EXPECT_LT(moved, 0.01f) << "at rest in the last simulated second";
    EXPECT_LT(fastest, 0.05f);
    // The joints held: each knee is still at the end of its thigh.
    for (auto [thigh, shin] : {std::pair{HumanoidBone::UpperLeg_L, HumanoidBone::LowerLeg_L},
                               std::pair{HumanoidBone::UpperLeg_R, HumanoidBone::LowerLeg_R}}) {
        // The end of the thigh along its rest axis should meet the shin's origin; the joint may
        // give by up to 5 cm.
        Vec3 knee = Bone(thigh)->TransformPoint(HumanoidRig::RestAxis(thigh) * rig.Length(thigh));
        EXPECT_LT(glm::length(knee - Bone(shin)->position()), 0.05f);
    }
    // Bullets still find the fallen parts.
    RaycastHit hit;
    Vec3 torso = PartCentre(HumanoidBone::Spine);
    // Another part may lie on top of the torso, so any bone of the figure counts as a hit.
    ASSERT_TRUE(
        Physics::Raycast(torso + Vec3(0, 3, 0), {0, -1, 0}, 5, LayerMask::GetMask({"Enemy"}), hit));
    EXPECT_TRUE(ragDoll->BoneOf(hit.collider).has_value());

    // Stood up again, it follows the animation once more.
    ragDoll->Deactivate();
    // Deactivating drops the joints and turns the animator back on; two frames later the head is
    // at standing height again.
    EXPECT_EQ(ragDoll->jointCount(), 0);
    EXPECT_TRUE(animator->enabled());
    Frames(2);
    EXPECT_NEAR(PartCentre(HumanoidBone::Head).y, 1.62f, 0.06f);
}

TEST_F(RagDollPhysics, TheSameFallEveryTime) {
    std::vector<Vec3> first;
    for (int run = 0; run < 2; ++run) {
        // A fresh clock and scene each time, as a new game would have.
        Time::Reset();
        Scene fresh;
        Ground();
        MakeRagDoll();
        animator->SetBool(Animator::kIsRun, true);
        animator->SetMoveSpeed(3);
        // The figure is built while this run's scene exists, so that scene is stepped directly;
        // Frames would step the fixture's own.
        for (int f = 0; f < 20; ++f) fresh.RunFrame(1.0f / 60);
        ragDoll->Activate();
        for (int f = 0; f < 90; ++f) fresh.RunFrame(1.0f / 60);
        for (size_t i = 0; i < RagDoll::kParts.size(); ++i) {
            Vec3 c = PartCentre(RagDoll::kParts[i]);
            if (run == 0)
                first.push_back(c);
            else
                EXPECT_EQ(c, first[i]) << HumanoidBoneName(RagDoll::kParts[i]);
        }
    }
}

TEST_F(RagDollPhysics, GravityOnAPartMakesTheFigureFall) {
    Ground();
    MakeRagDoll();
    Frames(2);
    // A person's death action: animator off, gravity on for its parts.
    animator->SetEnabled(false);
    // Gravity is set on the spine alone and Activate is not called. Within one frame the rag doll
    // must notice and release all its parts.
    ragDoll->body(HumanoidBone::Spine)->SetUseGravity(true);
    Frames(1);
    EXPECT_TRUE(ragDoll->activated());
    for (HumanoidBone b : RagDoll::kParts) EXPECT_FALSE(ragDoll->body(b)->isKinematic());
    Frames(60);
    EXPECT_LT(PartCentre(HumanoidBone::Head).y, 1.5f);
}

TEST_F(RagDollPhysics, KeepsTheRunButNotATeleport) {
    Ground();
    MakeRagDoll();
    animator->SetBool(Animator::kIsRun, true);
    animator->SetMoveSpeed(4);
    for (int f = 0; f < 40; ++f) {
        root->transform()->Translate({0, 0, 4.0f / 60});
        Frames(1);
    }
    ragDoll->Activate();
    // Read before another frame runs, so this is the speed handed over from the animated motion:
    // over half of the 4 m/s run.
    EXPECT_GT(ragDoll->body(HumanoidBone::Spine)->velocity().z, 2)
        << "a running figure falls forward";

    ragDoll->Deactivate();
    Frames(2);
    root->transform()->SetPosition({50, 0, 0});  // a warp
    // Moving 50 m in one frame would count as 3000 m/s. The parts must start at no more than 8
    // m/s, with 0.01 for rounding.
    Frames(1);
    ragDoll->Activate();
    for (HumanoidBone b : RagDoll::kParts)
        EXPECT_LE(glm::length(ragDoll->body(b)->velocity()), 8.01f);
    Frames(120);
    EXPECT_NEAR(PartCentre(HumanoidBone::Pelvis).x, 50, 2) << "it falls where it stood";
}

TEST_F(RagDollPhysics, DestroyingFallingFiguresLeavesNothing) {
    Ground();
    // Counted after the ground is made, so the ground is part of the baseline.
    size_t before = detail::LiveObjectCount();
    std::vector<GameObject*> figures;
    for (int i = 0; i < 3; ++i) {
        MakeRagDoll({float(i), 0, 0});
        figures.push_back(root);
    }
    Frames(2);
    // The ragDoll member knows only the last figure, so each component is fetched from its own
    // root.
    for (GameObject* f : figures) f->GetComponent<RagDoll>()->Activate();
    Frames(10);
    Destroy(figures[1]);
    // A part destroyed alone takes its joints with it.
    Destroy(figures[2]->GetComponent<RagDoll>()->body(HumanoidBone::Head)->gameObject());
    Frames(30);
    // The first figure keeps its 10 joints, the second is gone, and the third has lost the one
    // that held its head.
    EXPECT_EQ(Physics::JointCount(), 10 + 9);
    for (GameObject* f : {figures[0], figures[2]}) Destroy(f);
    Frames(1);
    EXPECT_EQ(Physics::JointCount(), 0);
    EXPECT_EQ(detail::LiveObjectCount(), before) << "only the ground is left";
}

}  // namespace
}  // namespace engine::test
