/*
 * Walks NavMeshAgent components through simulated frames of 1/60 s and checks where they end up,
 * what they report about their paths and how many the mesh counts in its crowd. The fixture builds
 * a walled yard and makes it the current mesh before it makes an agent, because MakeAgent passes
 * no mesh of its own. A typical test places an agent, requests a destination, runs frames until
 * the path is gone or the time is up, and then reads the transform. Path corners and distances are
 * worked out during a frame, so what an agent reports right after SetDestination differs from what
 * it reports one frame later.
 */
#include <cmath>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace engine::test {
namespace {

class NavMeshAgentTest : public NavTest {
protected:
    void SetUp() override {
        // The base must come first: it clears the mesh cache and sets the current mesh to null,
        // which would undo the lines below.
        NavTest::SetUp();
        mesh = NavMesh::Build(Yard({Wall()}));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // null mesh.
        ASSERT_TRUE(mesh);
        NavMesh::SetCurrent(mesh);
    }
    NavMeshAgent* MakeAgent(Vec3 at, float speed = 3.5f) {
        // The object starts inactive, so its position and speed are already in place when
        // SetActive wakes the agent. The scene destroys the object, so the returned pointer must
        // not be used after a Clear.
        GameObject* go = GameObject::Create("Walker", nullptr, false);
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        go->SetActive(true);
        return agent;
    }
    std::shared_ptr<NavMesh> mesh;
};

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleToItsDestination) {
    // Starts half a metre above the ground so that the snap onto the mesh shows in y.
    NavMeshAgent* agent = MakeAgent({0, 0.5f, -5});
    Transform* t = agent->transform();
    EXPECT_NEAR(t->position().y, 0, 0.05f);  // snapped onto the mesh
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(agent->pathPending());

    bool crossedInsideTheWall = false, facedTheMotion = true;
    RunUntil(20, [&] {
        const Vec3 p = t->position();
        // This is the wall's true footprint, not the grown one. At 3.5 m/s an agent moves about
        // 0.06 m a frame, so it cannot pass through a wall 1 m thick between two samples.
        crossedInsideTheWall |= std::abs(p.x) < 6 && std::abs(p.z) < 0.5f;
        const Vec3 v = agent->velocity();
        // With both vectors of unit length, 0.7 allows about 45 degrees between heading and
        // motion. Frames at 2 m/s or less are left out, which also keeps the division away from
        // zero.
        if (glm::length(v) > 2) facedTheMotion &= glm::dot(t->forward(), v / glm::length(v)) > 0.7f;
        // Arrival shows as the path being dropped. RunUntil also stops after 1200 frames, so the
        // next check tells arrival from running out of time.
        return !agent->hasPath();
    });
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(crossedInsideTheWall);
    EXPECT_TRUE(facedTheMotion);
    EXPECT_LT(glm::distance(t->position(), Vec3(0, 0, 5)), 0.3f);
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(NavMeshAgentTest, ReportsTheRemainingDistanceAlongThePath) {
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    // Until a frame has worked out the path its length is unknown, and the agent reports infinity
    // rather than 0, which would read as arrived.
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(agent->pathPending());
    // Round the end of the wall: at least the two legs to its corner and back.
    const float straight = 2 * std::sqrt(6.3f * 6.3f + 5 * 5);
    // The corner lies at x = 6 plus the 0.3 m agent radius, so the two legs come to 2 * sqrt(6.3²
    // + 5²), about 16.1 m. The bounds are then about 15.3 and 19.3 m, which leaves room for
    // passing the wall's thickness and for the one frame already walked.
    EXPECT_GT(agent->remainingDistance(), straight * 0.95f);
    EXPECT_LT(agent->remainingDistance(), straight * 1.2f);
}

TEST_F(NavMeshAgentTest, SwitchedOffTheObjectStaysWhereItIsPut) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -5});
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    scene.RunFrame(1.0f / 60);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    agent->transform()->SetPosition({3, 4, 0});  // above the wall, off the mesh
    // A condition that stays false makes RunUntil use up its whole time, here 60 frames. The
    // comparison after it is exact, because nothing may write to the transform while the agent is
    // off.
    RunUntil(1, [] { return false; });
    EXPECT_EQ(agent->transform()->position(), Vec3(3, 4, 0));

    // Switched on again, it snaps to the nearest mesh point, clear of the wall.
    agent->transform()->SetPosition({3, 0.5f, -2});
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.2f);
    // The grown wall ends near z = -0.8, so z = -2 is open ground and the snap should only move
    // the agent down.
    EXPECT_NEAR(agent->transform()->position().z, -2, 0.05f);
}

TEST_F(NavMeshAgentTest, RefusesDestinationsItCannotReach) {
    // The side boxes reach from z = 2.7 to 7.3 and overlap the front and back boxes, so the pen
    // has no gap at its corners.
    auto pen = NavMesh::Build(Yard({{.center = {5, 1, 3}, .halfExtents = {3, 1, 0.3f}},
                                    {.center = {5, 1, 7}, .halfExtents = {3, 1, 0.3f}},
                                    {.center = {2, 1, 5}, .halfExtents = {0.3f, 1, 2.3f}},
                                    {.center = {8, 1, 5}, .halfExtents = {0.3f, 1, 2.3f}}}));
    ASSERT_TRUE(pen);
    GameObject* go = GameObject::Create("Walker", nullptr, false);
    go->transform()->SetPosition({-5, 0, -5});
    // This agent is given its mesh directly; the current mesh is still the fixture's yard, which
    // has the wall and no pen.
    auto* agent = go->AddComponent<NavMeshAgent>(pen);
    go->SetActive(true);
    ASSERT_TRUE(agent->isOnNavMesh());

    // The ground inside the pen is walkable, so this refusal is about the missing route, while the
    // next one is about the missing mesh.
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));    // inside the closed pen
    EXPECT_FALSE(agent->SetDestination({40, 0, 40}));  // nowhere near the mesh
    EXPECT_FALSE(agent->hasPath());
    RunUntil(0.5f, [] { return false; });
    EXPECT_LT(glm::distance(agent->transform()->position(), Vec3(-5, 0, -5)), 0.01f);

    // A failed request leaves an accepted one alone.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(glm::distance(agent->destination(), Vec3(-5, 0, 5)), 0.01f);
}

TEST_F(NavMeshAgentTest, TwoAgentsCrossingKeepApart) {
    NavMeshAgent* a = MakeAgent({-8, 0, -4});
    NavMeshAgent* b = MakeAgent({8, 0, -4});
    for (NavMeshAgent* ag : {a, b}) ag->SetRadius(0.4f);
    ASSERT_TRUE(a->SetDestination({8, 0, -4}));
    ASSERT_TRUE(b->SetDestination({-8, 0, -4}));
    float closest = 1e9f;
    RunUntil(20, [&] {
        closest = std::min(closest,
                           glm::distance(a->transform()->position(), b->transform()->position()));
        // Waits for both, since one may arrive while the other is still walking and could yet come
        // close.
        return !a->hasPath() && !b->hasPath();
    });
    // The radii add up to 0.8 m, so the limit is 0.64 m: a slight overlap in passing is accepted,
    // walking through each other is not.
    EXPECT_GT(closest, 0.8f * (0.4f + 0.4f));
    EXPECT_LT(glm::distance(a->transform()->position(), Vec3(8, 0, -4)), 0.3f);
    EXPECT_LT(glm::distance(b->transform()->position(), Vec3(-8, 0, -4)), 0.3f);
    // Arriving ends the path but does not take an agent out of the crowd.
    EXPECT_EQ(mesh->AgentCount(), 2);
}

TEST_F(NavMeshAgentTest, AvoidanceSteersOnlyWhileAnotherAgentIsInRange) {
    // Walks with and without avoidance. Alone, round the end of the wall, the steps are the same:
    // the wall alone does not make it sample other velocities. Meeting someone head on, they
    // differ.
    auto walk = [&](ObstacleAvoidance quality, bool meet) {
        // Removes the walkers of the previous call, which would otherwise still stand on the
        // shared mesh and influence this walk.
        scene.Clear();
        const Vec3 from = meet ? Vec3(-8, 0, -4) : Vec3(-4, 0, -2);
        const Vec3 to = meet ? Vec3(8, 0, -4) : Vec3(4, 0, 2);
        NavMeshAgent* a = MakeAgent(from);
        a->SetObstacleAvoidanceType(quality);
        EXPECT_TRUE(a->SetDestination(to));
        if (meet) {
            NavMeshAgent* b = MakeAgent(to + Vec3(0, 0, -0.2f));
            b->SetObstacleAvoidanceType(quality);
            EXPECT_TRUE(b->SetDestination(from + Vec3(0, 0, -0.2f)));
        }
        std::vector<Vec3> steps;
        // 240 frames are 4 s. Two agents closing 16 m at 3.5 m/s each meet after roughly 2.3 s,
        // well inside the recording.
        for (int i = 0; i < 240; ++i) {
            scene.RunFrame(1.0f / 60);
            steps.push_back(a->transform()->position());
        }
        return steps;
    };
    // Exact equality of all positions is intended: even a tiny change of velocity by avoidance
    // would show up here.
    EXPECT_EQ(walk(ObstacleAvoidance::Good, false), walk(ObstacleAvoidance::None, false));
    const auto avoiding = walk(ObstacleAvoidance::Good, true);
    const auto separating = walk(ObstacleAvoidance::None, true);
    float apart = 0;
    for (size_t i = 0; i < avoiding.size(); ++i)
        apart = std::max(apart, glm::distance(avoiding[i], separating[i]));
    EXPECT_GT(apart, 0.05f) << "with someone near, avoidance changes the walk";
}

TEST_F(NavMeshAgentTest, WarpsAndFollowsMovesFromOutside) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -5});
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    RunUntil(0.5f, [] { return false; });

    // Moving the transform of a walking agent: it carries on from there.
    agent->transform()->SetPosition({-5, 0, -8});
    RunUntil(0.2f, [] { return false; });
    // Had the agent been pulled back to its old place, z would be near -5. In 0.2 s it can walk at
    // most 0.7 m, mostly along x, so it must still be close to -8.
    EXPECT_LT(agent->transform()->position().z, -7.5f);
    EXPECT_TRUE(agent->hasPath());

    // Warp drops the path and stands the agent at the new point.
    EXPECT_TRUE(agent->Warp({-5, 0, 5}));
    EXPECT_FALSE(agent->hasPath());
    RunUntil(0.5f, [] { return false; });
    // Half a second later it still stands there, so neither the old path nor leftover speed
    // carries it on.
    EXPECT_LT(glm::distance(agent->transform()->position(), Vec3(-5, 0, 5)), 0.05f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentHaltsAndResumesItsPath) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -5});
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    RunUntil(0.5f, [] { return false; });
    agent->SetIsStopped(true);
    // The first second gives it time to brake; only then is the position noted, and the next
    // second must not change it.
    RunUntil(1, [] { return false; });
    const Vec3 held = agent->transform()->position();
    RunUntil(1, [] { return false; });
    EXPECT_LT(glm::distance(agent->transform()->position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    // No new SetDestination is needed, because stopping kept the path.
    RunUntil(10, [&] { return !agent->hasPath(); });
    EXPECT_LT(glm::distance(agent->transform()->position(), Vec3(5, 0, -5)), 0.3f);
}

TEST_F(NavMeshAgentTest, DestroyedAgentsLeaveTheCrowd) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -5});
    MakeAgent({5, 0, -5});
    EXPECT_EQ(mesh->AgentCount(), 2);
    Destroy(agent->gameObject());
    // The count is read after a frame, so that the requested destruction has been carried out.
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(mesh->AgentCount(), 1);
    scene.Clear();
    EXPECT_EQ(mesh->AgentCount(), 0);
}

TEST_F(NavMeshAgentTest, WalkingGoesOnAfterTheLastAgentLeftAndAnotherCame) {
    // A scene's navigation stands down when its last agent leaves and starts again with the
    // next one, also in a new scene.
    auto walkedIn = [&](Scene& s, NavMeshAgent* agent, int frames) {
        // Measures the straight line from the start, which equals the distance walked only because
        // the route along z = -5 is straight and clear of the wall.
        const Vec3 start = agent->transform()->position();
        for (int i = 0; i < frames; ++i) s.RunFrame(1.0f / 60);
        return glm::distance(agent->transform()->position(), start);
    };
    NavMeshAgent* agent = MakeAgent({-5, 0, -5}, 1.0f);
    // At 1000 m/s² the agent reaches 1 m/s within the first frame, so 60 frames cover 1 m. A crowd
    // that stood still would give 0 and one advanced twice a frame 2, both far outside the
    // tolerance.
    agent->SetAcceleration(1000);
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    EXPECT_NEAR(walkedIn(scene, agent, 60), 1.0f, 0.05f) << "1 m/s for a second";
    agent->gameObject()->SetActive(false);
    agent->gameObject()->SetActive(true);
    // Switching off dropped the path, so the destination has to be set again.
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    EXPECT_NEAR(walkedIn(scene, agent, 60), 1.0f, 0.05f) << "back in the crowd";
    scene.Clear();
    {
        Scene next;
        // MakeAgent names no scene; the agent has to belong to the scene made last, since only
        // that one runs frames here.
        NavMeshAgent* other = MakeAgent({-5, 0, -5}, 1.0f);
        other->SetAcceleration(1000);
        ASSERT_TRUE(other->SetDestination({5, 0, -5}));
        EXPECT_NEAR(walkedIn(next, other, 60), 1.0f, 0.05f);
    }
    // A scene likely made at the address of the last one starts clean too.
    Scene again;
    NavMeshAgent* third = MakeAgent({-5, 0, -5}, 1.0f);
    third->SetAcceleration(1000);
    ASSERT_TRUE(third->SetDestination({5, 0, -5}));
    EXPECT_NEAR(walkedIn(again, third, 60), 1.0f, 0.05f);
}

}  // namespace
}  // namespace engine::test
