/*
 * Checks the shipped city files against the tables and scenes that depend on them, then the
 * behaviour of cars and the layout parser. The first fixture loads the real assets and tables into
 * global state and clears them afterwards; its tests load layouts directly or build whole crowd
 * scenes from them. Spawn points are checked for walkable ground and a clear line of sight, and
 * targets for ids that exist in their city. The later tests need no assets: two cars on hand-made
 * routes, and a tiny layout broken in one place at a time.
 */
#include "game/world/city_layout.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/res/res.h"
#include "game/scene/templates/crowd_scene.h"
#include "game/tables/content_tables.h"
#include "game/world/car_route.h"
#include "game/world/clue_choice.h"
#include "game/world/fp_enemy_pos.h"
#include "game/world/fp_player_pos.h"

using namespace engine;
using namespace game;

namespace {

std::filesystem::path Assets() {
    // Without the environment variable the assets are looked up under the working directory, so
    // the tests then have to be run from the source root.
    const char* root = std::getenv("SS_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "assets";
}

class ShippedCities : public ::testing::Test {
protected:
    void SetUp() override {
        // Resources must point at the assets first, because the catalogue below is loaded through
        // them.
        Resources::Setup({Assets()});
        ContentTables::Install(ContentTables::ReadAll());
        Physics::Setup();
        std::optional<std::string> text = Resources::LoadText("Config/CityCatalog");
        // A missing catalogue ends SetUp here, before the empty optional would be dereferenced.
        ASSERT_TRUE(text);
        catalog = nlohmann::json::parse(*text);
    }
    void TearDown() override {
        // The current mesh, the tables and the resource roots outlive the fixture, so they are
        // reset to keep shipped data out of later tests.
        NavMesh::SetCurrent(nullptr);
        ContentTables::Clear();
        Resources::Setup({});
    }
    nlohmann::json catalog;
};

TEST_F(ShippedCities, AgreeWithTheCatalogueAndPutEveryPointOnTheWalkableGround) {
    for (const auto& entry : catalog["cities"]) {
        const std::string name = entry["name"];
        std::string error;
        std::optional<CityLayout> city = LoadCityLayout(name, &error);
        ASSERT_TRUE(city) << error;
        EXPECT_EQ(int(city->playerPositions.size()), entry["playerPositions"].get<int>()) << name;
        EXPECT_EQ(int(city->spawns.size()), entry["spawnPositions"].get<int>()) << name;
        EXPECT_GE(city->spawns.size(), 30u) << name;
        EXPECT_FALSE(city->cars.empty()) << name;
        // The check goes one way: each obstacle set named in the catalogue must exist in the
        // layout, while a layout may hold sets the catalogue doesn't list.
        for (const auto& url : entry["obstacles"]) {
            bool found = false;
            for (const auto& set : city->obstacles) found |= set.url == url.get<std::string>();
            EXPECT_TRUE(found) << name << " lacks " << url;
        }
        auto mesh = NavMesh::Build(city->NavSource());
        ASSERT_TRUE(mesh) << name;
        for (size_t i = 0; i < city->spawns.size(); ++i) {
            const CityLayout::Spawn& s = city->spawns[i];
            // Patrol, escape and starting points are gathered into one list because a person may
            // have to stand on or walk to any of them.
            std::vector<Vec2> points = s.patrol;
            points.insert(points.end(), s.escape.begin(), s.escape.end());
            points.push_back(s.at);
            for (Vec2 p : points) {
                NavMeshHit hit;
                // The search reaches 1 unit, far more than the 0.05 accepted below. A point
                // slightly off the mesh is therefore still found, and the failure message can name
                // its coordinates.
                ASSERT_TRUE(mesh->SamplePosition({p.x, 0, p.y}, 1.0f, hit)) << name << " " << i;
                // A layout point is [x, z], so its y is compared with the hit's z; the height of
                // the ground is left out of the distance.
                EXPECT_LT(glm::length(Vec2(hit.position.x, hit.position.z) - p), 0.05f)
                    << name << " spawn " << i << " point " << p.x << ", " << p.y;
            }
        }
    }
}

TEST_F(ShippedCities, EverySpawnPositionIsInPlainViewFromEveryPlayerPosition) {
    for (const auto& entry : catalog["cities"]) {
        // A new scene per city keeps the walls of one city from blocking the views in the next.
        Scene scene;
        const std::string name = entry["name"];
        std::string error;
        scene::CrowdScene crowd = scene::BuildCrowd(name, 0, &error);
        ASSERT_TRUE(crowd.city) << error;
        // One frame runs before the rays are cast, so the newly built scene has been updated once.
        scene.RunFrame(1.0f / 60);
        // The mask limits hits to city geometry, so a person standing in the line of sight does
        // not count as an obstruction.
        const int city = LayerMask::GetMask({"City"});
        for (const auto& pp : crowd.city->m_Player_Pos_List) {
            const Vec3 eye = pp->GetComponent<FP_PlayerPos>()->m_Camera_Tra->position();
            for (const auto& sp : crowd.city->m_Enemy_Pos_List) {
                const Vec3 at = sp->GetComponent<FP_EnemyPos>()->EnemyPos_Tra->position();
                // Two heights are tried, so a low wall that hides the body fails the test even
                // when the head can be seen.
                for (float height : {1.0f, 1.6f}) {
                    const Vec3 to = at + Vec3(0, height, 0);
                    RaycastHit hit;
                    // The ray's length is the distance to the point, so a building behind the
                    // spawn position can't be reported as blocking it.
                    const bool blocked = Physics::Raycast(eye, to - eye, glm::distance(eye, to), city, hit);
                    EXPECT_FALSE(blocked) << name << " " << pp->name() << " cannot see "
                                          << sp->name() << " at height " << height << ": "
                                          << (hit.gameObject() ? hit.gameObject()->name() : "");
                }
            }
        }
    }
}

TEST_F(ShippedCities, EveryTypeOffersMoreCluesThanAnyTargetHasGroupsSoEveryLevelCanBeDressed) {
    int groups = 0;
    // Groups are separated by slashes, so their number is the slashes plus one: "a/b/c" has two
    // slashes and three groups. The largest number over the targets is kept, as it is the hardest
    // one to dress.
    for (const TargetData& t : ContentTables::targetConfig->targets)
        groups = std::max(groups, int(std::count(t.enemyNums.begin(), t.enemyNums.end(), '/')) + 1);
    // This guards the check below: if no target had two groups, the comparison would prove very
    // little.
    EXPECT_GE(groups, 2);
    EXPECT_TRUE(EveryTypeOutnumbersGroups(ContentTables::BuildClueDic(), groups));
}

TEST_F(ShippedCities, EveryTargetsSpawnPoolFitsItsCity) {
    for (const TargetData& t : ContentTables::targetConfig->targets) {
        // The city's name is what follows the last slash. With no slash, rfind returns npos, npos
        // + 1 wraps to 0, and the whole text is used.
        const std::string name = t.cityUrl.substr(t.cityUrl.rfind('/') + 1);
        std::optional<CityLayout> city = LoadCityLayout(name);
        ASSERT_TRUE(city) << t.id;
        // Ids count from 0, so an id equal to the number of positions is already out of range.
        EXPECT_LT(t.playerPosID, int(city->playerPositions.size())) << t.id;
        std::stringstream pool(t.enemyPosIDs);
        std::string entry;
        while (std::getline(pool, entry, '/'))
            EXPECT_LT(std::stoi(entry), int(city->spawns.size())) << "target " << t.id;
    }
}

TEST_F(ShippedCities, CarsDriveTheirLoopAndBrakeForAPersonInTheLane) {
    Scene scene;
    std::string error;
    scene::CrowdScene crowd = scene::BuildCrowd("Harbour", 0, &error);
    ASSERT_TRUE(crowd.city) << error;
    CarRoute* car = crowd.city->gameObject()->GetComponentInChildren<CarRoute>();
    ASSERT_TRUE(car);
    // The starting distance is subtracted later, because a car need not begin its route at 0.
    const float start = car->distance;
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_NEAR(car->distance - start, car->speed, 0.5f) << "a second at cruising speed";
    // A person standing in the lane a few metres ahead.
    FP_EnemyPos* pos = GameObject::Create("InTheLane")->AddComponent<FP_EnemyPos>();
    // A standing person stays in the lane; one that patrolled might walk out of it before the car
    // arrives.
    pos->startState = EnemyState::Stand;
    // The point has to exist and be placed before Init receives the position object.
    pos->EnemyPos_Tra = GameObject::Create("Point", pos->transform())->transform();
    pos->EnemyPos_Tra->SetPosition(car->transform()->position() + car->transform()->forward() * 8.0f);
    GameObject* person = Instantiate("Prefabs/Person/Enemy", crowd.holders->m_Person_Tra.Get());
    person->SetActive(true);
    person->GetComponent<FP_Enemy>()->Init({}, pos, false, 3, -1);
    // Two seconds are enough for the car to cover part of the 8 units, brake to exactly 0 and stop
    // more than 2 units short of the person.
    for (int i = 0; i < 120; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_EQ(car->currentSpeed, 0.0f);
    EXPECT_GT(glm::distance(car->transform()->position(), pos->EnemyPos_Tra->position()), 2.0f);
}

TEST(CarRouteTest, TwoCarsMeetingCrosswiseDoNotWaitForEachOtherForEver) {
    Scene scene;
    Time::Reset();
    // The car is activated after its route and speed are set, so it never runs a frame with an
    // empty route.
    auto car = [](Vec2 from, Vec2 to) {
        GameObject* go = GameObject::Create("Car", nullptr, false);
        auto* r = go->AddComponent<CarRoute>();
        r->route = {from, to};
        r->speed = 5;
        go->SetActive(true);
        return r;
    };
    // Each stands in the other's lane, a metre and a half short of where the lanes cross.
    CarRoute* east = car({-1.5f, 0}, {40, 0});
    CarRoute* north = car({0, -1.5f}, {0, 40});
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);
    // For the first second both cars wait, since each sees the other in its lane; neither has
    // moved at all.
    EXPECT_EQ(east->distance, 0.0f);
    EXPECT_EQ(north->distance, 0.0f);
    for (int i = 0; i < 240; ++i) scene.RunFrame(1.0f / 60);
    // The distances are added because the test does not settle which car gives way. It is enough
    // that one of them gets clear within the next four seconds.
    EXPECT_GT(east->distance + north->distance, 2.0f) << "one of them goes on";
}

// One way to break a valid layout: edit changes a copy of it, and expected is a piece of the error
// text that must name the damaged field.
struct BadLayout {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* expected;
};

TEST(CityLayoutTest, AMalformedLayoutIsRefusedNamingTheField) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "name": "Tiny", "bounds": [-10, -10, 10, 10], "walkable": [[-10, -10, 10, 10]],
        "look": {"buildings": ["#808080"]},
        "buildings": [{"box": [5, 5, 9, 9], "height": 6, "color": 0}],
        "props": [{"kind": "bench", "at": [0, 3]}],
        "playerPositions": [{"camera": [0, 8, -12], "look": [0, 0, 0]}],
        "spawns": [{"patrol": [[0, 0], [2, 0]], "escape": [[-3, 0]]}, {"at": [4, 0], "start": "Stand"}]})");
    std::string error;
    std::optional<CityLayout> tiny = ParseCityLayout(good.dump(), "Cities/Tiny.json", &error);
    // The unedited layout must parse, otherwise the refusals below could have a cause other than
    // their edit.
    ASSERT_TRUE(tiny) << error;
    // The first spawn has no "at" of its own, so its point is taken from patrol[0].
    EXPECT_EQ(tiny->spawns[0].at, Vec2(0, 0)) << "a patrol starts on its first point";
    EXPECT_EQ(tiny->spawns[1].start, EnemyState::Stand);
    EXPECT_EQ(tiny->NavSource().boxes.size(), 2u) << "the building and the bench";

    // The expected text is searched for within the message, so most entries can leave out the file
    // name. In the colour case the look lists one colour, which makes 0 the sole valid index and 4
    // out of range. The spawn that loses "at" is the one without a patrol, so no other point can
    // replace it.
    const BadLayout cases[] = {
        {"PatrolPointOfOneNumber", [](auto& j) { j["spawns"][0]["patrol"][1] = {2}; },
         "Cities/Tiny.json: spawns[0].patrol[1]: needs [x, z]"},
        {"UnknownProp", [](auto& j) { j["props"][0]["kind"] = "statue"; },
         "props[0].kind: \"statue\" is no prop"},
        {"ColourOutOfTheLook", [](auto& j) { j["buildings"][0]["color"] = 4; },
         "buildings[0].color: 4 is no colour of look.buildings"},
        {"NoPlayerPositions", [](auto& j) { j.erase("playerPositions"); }, "playerPositions: is missing"},
        {"StandingSpawnWithoutItsPoint", [](auto& j) { j["spawns"][1].erase("at"); },
         "spawns[1].at: a spawn without patrol points needs its point"},
        {"UnknownState", [](auto& j) { j["spawns"][0]["start"] = "Dance"; },
         "spawns[0].start: \"Dance\" is no behaviour state"},
        {"InsideOutRectangle", [](auto& j) { j["walkable"][0] = {10, 10, -10, -10}; },
         "walkable[0]: the first corner must lie below the second"},
        {"BadColour", [](auto& j) { j["look"]["sky"] = "blue"; }, "look.sky: \"blue\" is not a #RRGGBB colour"},
    };
    for (const BadLayout& c : cases) {
        // Each case starts from a fresh copy, so damage from one edit does not carry over to the
        // next.
        nlohmann::json j = good;
        c.edit(j);
        std::string why;
        EXPECT_FALSE(ParseCityLayout(j.dump(), "Cities/Tiny.json", &why)) << c.name;
        EXPECT_NE(why.find(c.expected), std::string::npos) << c.name << ": " << why;
    }
    // Text that isn't JSON must come back as an ordinary refusal with a message, not as an
    // exception from the JSON library.
    EXPECT_FALSE(ParseCityLayout("{not json", "Cities/Tiny.json", &error));
    EXPECT_EQ(error, "Cities/Tiny.json: not a JSON object");
}

}  // namespace
