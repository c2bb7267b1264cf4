#include <gtest/gtest.h>

#include <set>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

class PhysicsQueries : public PhysicsTest {
protected:
    // Along +Z from the origin: something on "Ignore Raycast" at 2, a trigger at 3, a person
    // sphere at 5 and a city wall at 10.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("ignored", {0, 0, 2}, {1, 1, 0.2f}, layers::IgnoreRaycast);
        Box("trigger", {0, 0, 3}, {1, 1, 0.2f}, layers::Default, true);
        Sphere("enemy", {0, 0, 5}, 0.5f, layers::Enemy);
        Box("wall", {0, 0, 10}, {4, 4, 1}, layers::City);
    }
    static std::string NameOf(const RaycastHit& h) {
        return h.gameObject() ? h.gameObject()->name() : "?";
    }
};

TEST_F(PhysicsQueries, NearestHitOnTheMaskWins) {
    const int all = Physics::AllLayers;
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expect;  // null: no hit
        float distance;
    } cases[] = {
        {"default layers skip Ignore Raycast and triggers", Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, Physics::kInfinity, "enemy", 4.5f},
        {"every layer", all, QueryTriggerInteraction::UseGlobal, 100, "ignored", 1.9f},
        {"triggers on request", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide,
         100, "trigger", 2.9f},
        {"city only", LayerMask::GetMask({"City"}), QueryTriggerInteraction::UseGlobal, 100, "wall",
         9.5f},
        {"enemy and city", LayerMask::GetMask({"Enemy", "City"}),
         QueryTriggerInteraction::UseGlobal, 100, "enemy", 4.5f},
        {"nothing on the player layer", LayerMask::GetMask({"Player"}),
         QueryTriggerInteraction::UseGlobal, 100, nullptr, 0},
        {"too short", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 4.4f,
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, hit, c.triggers);
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(NameOf(hit), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }

    // The global switch lets every query see triggers.
    Physics::Setup(PhysicsConfig{.queriesHitTriggers = true});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "trigger");
}

TEST_F(PhysicsQueries, DegenerateRaysHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, NAN}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
    // An unnormalised direction still measures distance in metres.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsQueries, RaycastAllIsSortedByDistance) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(NameOf(h));
    EXPECT_EQ(names, (std::vector<std::string>{"ignored", "trigger", "enemy", "wall"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    // From the far side the order turns round.
    hits = Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(NameOf(hits.front()), "wall");
    EXPECT_EQ(NameOf(hits.back()), "ignored");
}

TEST_F(PhysicsQueries, QueriesSeeMovesWithoutAStep) {
    // No frame runs in this test: every change must reach the world before the query.
    GameObject* enemy = scene.Find("enemy");
    enemy->transform()->SetPosition({0, 0, 7});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    enemy->transform()->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "the radius grows with the scale";

    // A collider on a child follows its parent; one added just now is seen at once.
    GameObject* holder = Object("holder", {0, 0, 0});
    GameObject* part = Object("part", {0, 0, 0}, layers::Default, holder->transform());
    part->transform()->SetLocalPosition({0, 0, 4});
    part->AddComponent<SphereCollider>()->SetRadius(0.5f);
    holder->SetActive(true);
    part->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "part");
    holder->transform()->SetPosition({3, 0, 0});
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "part");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // A body's collider with an offset centre is where its Transform puts it, not at the
    // centre of mass.
    GameObject* limb = Object("limb", {-3, 0, 0});
    auto* cap = Capsule(limb, 0.2f, 1.0f, {0, 0, 4});
    limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
    limb->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, cap);
    EXPECT_NEAR(hit.distance, 3.8f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, limb->GetComponent<Rigidbody>());
    limb->transform()->SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    EXPECT_FALSE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, hit))
        << "turned round, the capsule is behind";
    ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, cap);

    // Switching the automatic sync off leaves queries on the last synced state.
    Physics::Setup(PhysicsConfig{.autoSyncTransforms = false});
    enemy->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(PhysicsQueries, QueriesBetweenWhichNothingMovedStillSeeShapeChanges) {
    // Queries skip their sync when no Transform moved since the last one; a change of shape or
    // of a part of a body must still get through.
    GameObject* enemy = scene.Find("enemy");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    enemy->GetComponent<SphereCollider>()->SetRadius(1.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // A person of parts on one kinematic body: each hit names its part, and a part whose size
    // changed while nothing moved is hit at its new size.
    GameObject* person = Object("person", {5, 0, 0}, layers::Enemy);
    auto* legs = Capsule(person, 0.3f, 1.0f, {0, 0.5f, 0});
    auto* head = person->AddComponent<SphereCollider>();
    head->SetRadius(0.2f);
    head->SetCenter({0, 1.6f, 0});
    person->AddComponent<Rigidbody>()->SetIsKinematic(true);
    person->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({5, 1.6f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, head);
    EXPECT_NEAR(hit.distance, 4.8f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({5, 0.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, legs);
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
    head->SetRadius(0.4f);
    ASSERT_TRUE(Physics::Raycast({5, 1.6f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, head);
    EXPECT_NEAR(hit.distance, 4.6f, 1e-3f);
    // Walking a step a frame, it is hit where it is now: the ray grazes its leading side.
    for (int i = 1; i <= 40; ++i) {
        person->transform()->SetPosition({5 + 0.025f * float(i), 0, 0});
        const float side = 5 + 0.025f * float(i) + 0.29f;
        ASSERT_TRUE(Physics::Raycast({side, 0.5f, -5}, {0, 0, 1}, hit)) << "step " << i;
        EXPECT_EQ(hit.collider, legs);
        EXPECT_FALSE(Physics::Raycast({side + 0.02f, 0.5f, -5}, {0, 0, 1}, hit)) << "step " << i;
    }
    person->transform()->SetPosition({5, 0, 0});
    // Moving an object that has no collider leaves the world as it was.
    Object("bystander", {0, 0, 0})->transform()->SetPosition({1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({5, 1.6f, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.6f, 1e-3f);
    auto all = Physics::RaycastAll({5, 1.6f, -5}, {0, 0, 1}, 100, 1 << layers::Enemy);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider, head);
}

TEST_F(PhysicsQueries, LayerChangesAreSeen) {
    GameObject* enemy = scene.Find("enemy");
    enemy->SetLayer(layers::IgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "wall");
}

// Three figures of three capsules stand along +X; a fourth stands off the line.
TEST_F(PhysicsQueries, CapsuleCastReportsEveryFigureItPasses) {
    auto figure = [&](const std::string& name, const Vec3& feet) {
        GameObject* root = Object(name, feet, layers::Enemy);
        const struct {
            const char* part;
            float y, radius, height;
        } parts[] = {{"legs", 0.45f, 0.15f, 0.9f},
                     {"torso", 1.2f, 0.2f, 0.6f},
                     {"head", 1.6f, 0.12f, 0.24f}};
        for (auto& p : parts) {
            GameObject* go = Object(name + "/" + p.part, feet, layers::Enemy, root->transform());
            go->transform()->SetLocalPosition({0, p.y, 0});
            Capsule(go, p.radius, p.height);
            go->SetActive(true);
        }
        root->SetActive(true);
    };
    figure("a", {2, 0, 20});
    figure("b", {5, 0, 20});
    figure("c", {8, 0, 20});
    figure("off", {5, 0, 23});
    figure("start", {0, 0, 20});  // overlaps the capsule where it starts
    Box("city", {5, -0.5f, 20}, {20, 1, 1}, layers::City);

    auto hits = Physics::CapsuleCastAll({0, 0.5f, 20}, {0, 1.5f, 20}, 0.3f, {1, 0, 0}, 10,
                                        LayerMask::GetMask({"Enemy"}));
    std::set<std::string> figures;
    for (auto& h : hits) {
        std::string n = h.gameObject()->name();
        figures.insert(n.substr(0, n.find('/')));
        EXPECT_EQ(h.gameObject()->layer(), layers::Enemy);
    }
    EXPECT_EQ(figures, (std::set<std::string>{"start", "a", "b", "c"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().distance, 0) << "what overlaps at the start comes first";
    EXPECT_NEAR(hits.front().normal.x, -1, 1e-4f);
    // The first torso after the start: capsule radius 0.3 meets torso radius 0.2 at x = 1.5.
    for (auto& h : hits)
        if (h.gameObject()->name() == "a/torso") {
            EXPECT_NEAR(h.distance, 1.5f, 0.02f);
        }

    // The city under the figures is hit too when its layer is in the mask.
    hits = Physics::CapsuleCastAll({0, 0.5f, 20}, {0, 1.5f, 20}, 0.3f, {1, 0, 0}, 10,
                                   LayerMask::GetMask({"City"}));
    EXPECT_TRUE(hits.empty()) << "the capsule passes above the city slab";
    hits = Physics::CapsuleCastAll({0, 0.1f, 20}, {0, 1.5f, 20}, 0.3f, {1, 0, 0}, 10,
                                   LayerMask::GetMask({"City"}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject()->name(), "city");

    EXPECT_TRUE(Physics::CapsuleCastAll({0, 0, 0}, {0, 1, 0}, -1, {1, 0, 0}).empty());
}

TEST_F(PhysicsQueries, OverlapSphereFindsWhatItTouches) {
    auto found = Physics::OverlapSphere({0, 0, 4.8f}, 0.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject()->name(), "enemy");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4.8f}, 0.5f, LayerMask::GetMask({"City"})).empty());
}

TEST_F(PhysicsQueries, DestroyedCollidersAreNotHit) {
    GameObject* enemy = scene.Find("enemy");
    RaycastHit hit;
    Destroy(enemy);
    // Gone for queries at once, although it is freed at the end of the frame.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "wall");
    scene.RunFrame(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "wall");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers).size(), 2u);

    // A disabled collider leaves the world; enabled again it is back.
    auto* wall = scene.Find("wall")->GetComponent<BoxCollider>();
    wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    wall->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // With everything gone the world goes too, and queries simply miss.
    scene.Clear();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    Sphere("again", {0, 0, 5}, 0.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "again");
}

}  // namespace
}  // namespace engine::test
