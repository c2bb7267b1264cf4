/*
 * Checks the layer tables that Physics keeps: names to numbers and back, masks built from names,
 * and which pairs of layers collide. No scene is needed, since the tests call only static
 * functions. That state outlives a single test, so the fixture calls Physics::Shutdown before and
 * after each one to restore the defaults. Error lines from the log are gathered in a list, whose
 * running count shows how many calls were refused.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

class PhysicsLayers : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::Shutdown();
        // The sink captures this fixture, so TearDown must remove it before the fixture dies.
        // Added after Shutdown, it counts only what the test itself logs.
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Physics::Shutdown();
    }
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(PhysicsLayers, BuiltInNamesRoundTrip) {
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0},
                 {"Player", layers::Player},
                 {"PlayerBullet", layers::PlayerBullet},
                 {"Enemy", layers::Enemy},
                 {"EnemyBullet", layers::EnemyBullet},
                 {"City", layers::City},
                 {"Ignore Raycast", layers::IgnoreRaycast}};
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Physics::LayerToName(c.layer), c.name);
    }
    // A failed lookup gives -1 for a name and an empty string for a number, whether the layer is
    // unnamed (31) or out of range (32, -1).
    EXPECT_EQ(Physics::NameToLayer("enemy"), -1) << "names are case-sensitive";
    EXPECT_EQ(Physics::NameToLayer(""), -1);
    EXPECT_EQ(Physics::LayerToName(31), "");
    EXPECT_EQ(Physics::LayerToName(32), "");
    EXPECT_EQ(Physics::LayerToName(-1), "");
    EXPECT_FALSE(LayerMask(Physics::DefaultRaycastLayers).Contains(layers::IgnoreRaycast));
    EXPECT_TRUE(LayerMask(Physics::DefaultRaycastLayers).Contains(layers::Enemy));
}

TEST_F(PhysicsLayers, MasksAndExtraLayers) {
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "City"}), (1 << layers::Enemy) | (1 << layers::City));
    // An unknown name adds no bit and logs one error; the known names still count.
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "Nope"}), 1 << layers::Enemy);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);

    EXPECT_TRUE(Physics::SetLayerName(20, "Vehicle"));
    EXPECT_EQ(LayerMask::GetMask({"Vehicle"}), 1 << 20);
    EXPECT_FALSE(Physics::SetLayerName(21, "Vehicle")) << "a name belongs to one layer";
    EXPECT_FALSE(Physics::SetLayerName(32, "Far"));
    EXPECT_FALSE(Physics::SetLayerName(22, ""));
    // One error from the unknown mask name plus three from the refused names: taken, out of range
    // and empty.
    EXPECT_EQ(errors.size(), 4u);
    Physics::Shutdown();
    EXPECT_EQ(Physics::NameToLayer("Vehicle"), -1) << "Shutdown restores the built-in names";
}

TEST_F(PhysicsLayers, CollisionMatrixIsSymmetric) {
    EXPECT_TRUE(Physics::GetLayerCollision(layers::Enemy, layers::EnemyBullet));
    Physics::SetLayerCollision(layers::Enemy, layers::EnemyBullet, false);
    EXPECT_FALSE(Physics::GetLayerCollision(layers::EnemyBullet, layers::Enemy));
    EXPECT_TRUE(Physics::GetLayerCollision(layers::Enemy, layers::Enemy));
    Physics::IgnoreLayerCollision(layers::Enemy, layers::Enemy);
    EXPECT_FALSE(Physics::GetLayerCollision(layers::Enemy, layers::Enemy));
    EXPECT_FALSE(Physics::GetLayerCollision(40, 0));
    Physics::SetLayerCollision(40, 0, false);
    // The two calls with layer 40 log one error between them.
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace engine::test
