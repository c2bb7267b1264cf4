#include <cmath>

#include "tests/engine/nav/nav_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

using NavMeshTest = NavTest;

TEST_F(NavMeshTest, SecondBuildOfALayoutIsServedFromTheCache) {
    const int before = NavMesh::BuildCount();
    auto first = NavMesh::Build(Yard({Wall()}));
    ASSERT_TRUE(first);
    auto again = NavMesh::Build(Yard({Wall()}));
    EXPECT_EQ(first, again);
    EXPECT_EQ(NavMesh::BuildCount(), before + 1);

    // Any change of the layout is another mesh.
    NavBox moved = Wall();
    moved.center.z = 2;
    auto other = NavMesh::Build(Yard({moved}));
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(NavMesh::BuildCount(), before + 2);
    EXPECT_NE(Yard({moved}).Hash(), Yard({Wall()}).Hash());
}

TEST_F(NavMeshTest, ObstacleFootprintsAreCutOutAndGrownByTheAgentRadius) {
    auto mesh = NavMesh::Build(Yard({Wall()}));
    ASSERT_TRUE(mesh);
    const float free = 400 - 12 * 1;
    EXPECT_LT(mesh->WalkableArea(), free);
    EXPECT_GT(mesh->WalkableArea(), free * 0.85f);

    // Neither the wall's top nor the ground under it is walkable: the nearest point lies beyond
    // the footprint grown by the radius.
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 2, 0}, 3, hit));
    EXPECT_GE(std::abs(hit.position.z), 0.5f + 0.3f - 0.05f);
    EXPECT_NEAR(hit.position.y, 0, 0.05f);  // on the ground, not a voxel above it
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, hit));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, TurnedBoxesAreCutOutAlongTheirOwnAxes) {
    // A long box turned by 90 degrees runs along z instead of x.
    NavBox turned = Wall();
    turned.yawDegrees = 90;
    auto mesh = NavMesh::Build(Yard({turned}));
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 5}, 0.5f, hit));
    EXPECT_TRUE(mesh->SamplePosition({5, 0, 0}, 0.5f, hit));
}

TEST_F(NavMeshTest, MalformedSourcesBuildNothingAndSaySo) {
    fixtures::LogCapture log;
    NavMeshSource badIndex = Yard();
    badIndex.groundTriangles.back() = 9;
    NavMeshSource flatBox = Yard({{.center = {0, 0, 0}, .halfExtents = {1, 0, 1}}});
    NavMeshSource nan = Yard();
    nan.groundVertices[0].x = std::nanf("");
    NavMeshSource allBlocked = Yard({{.center = {0, 1, 0}, .halfExtents = {12, 1, 12}}});
    for (const NavMeshSource* s : {&badIndex, &flatBox, &nan, &allBlocked})
        EXPECT_FALSE(NavMesh::Build(*s));
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("index 9"), std::string::npos);
    EXPECT_NE(lines[1].find("box 0"), std::string::npos);
    EXPECT_NE(lines[3].find("no walkable ground"), std::string::npos);
}

TEST_F(NavMeshTest, PathsGoAroundObstaclesAndReportWhetherTheyArrive) {
    // A closed pen of four walls: its inside is an island that no path from outside reaches.
    auto mesh = NavMesh::Build(Yard({{.center = {5, 1, 3}, .halfExtents = {3, 1, 0.3f}},
                                     {.center = {5, 1, 7}, .halfExtents = {3, 1, 0.3f}},
                                     {.center = {2, 1, 5}, .halfExtents = {0.3f, 1, 2.3f}},
                                     {.center = {8, 1, 5}, .halfExtents = {0.3f, 1, 2.3f}},
                                     Wall()}));
    ASSERT_TRUE(mesh);
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
    ASSERT_GE(corners.size(), 3u);  // a detour round one end of the wall
    EXPECT_NEAR(glm::distance(corners.back(), Vec3(0, 0, 5)), 0, 0.2f);
    bool aroundTheWall = false;
    for (const Vec3& c : corners) aroundTheWall |= std::abs(c.x) >= 6;
    EXPECT_TRUE(aroundTheWall);

    EXPECT_FALSE(mesh->CalculatePath({0, 0, -5}, {5, 0, 5}, corners));

    // Random points inside the pen are only drawn from inside it.
    for (int i = 0; i < 20; ++i) {
        Vec3 p;
        ASSERT_TRUE(mesh->RandomReachablePoint({5, 0, 5}, p));
        EXPECT_TRUE(p.x > 2 && p.x < 8 && p.z > 3 && p.z < 7) << p.x << ", " << p.z;
    }
}

TEST_F(NavMeshTest, RandomPointsLieOnTheMeshAndRepeatWithTheSeed) {
    auto mesh = NavMesh::Build(Yard({Wall()}));
    ASSERT_TRUE(mesh);
    auto draw = [&] {
        std::vector<Vec3> pts(10);
        for (Vec3& p : pts) EXPECT_TRUE(mesh->RandomPoint(p));
        return pts;
    };
    Random::InitState(99);
    auto a = draw();
    Random::InitState(99);
    EXPECT_EQ(a, draw());
    for (const Vec3& p : a) {
        NavMeshHit hit;
        EXPECT_TRUE(mesh->SamplePosition(p, 0.05f, hit));
        EXPECT_FALSE(std::abs(p.x) < 6.5f && std::abs(p.z) < 0.5f);
    }
}

}  // namespace
}  // namespace engine::test
