// Level construction: the city kept or replaced, the obstacle rebuilt, the player placed, and
// the crowd on the spawn positions with its names, kinds and picks.
#include <gtest/gtest.h>

#include "game/world/fp_city.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player_pos.h"
#include "tests/game/world/player_fixture.h"

using namespace engine;
using namespace game;
using game::testing::ScriptedDraws;

namespace {

/// A city of ten spawn positions in a row along x (Stand, no points) and two player positions.
GameObject* BuildCity(Transform* parent, const char* name) {
    GameObject* root = GameObject::Create(name, parent, false);
    auto* city = root->AddComponent<FP_City>();
    city->m_Player_Pos_Tra = GameObject::Create("PlayerPos", root->transform())->transform();
    city->m_Enemy_Pos_Tra = GameObject::Create("EnemyPos", root->transform())->transform();
    // Player position 1 therefore has its camera at (4, 6, -20) and a start view of 91, values the
    // tests below use to tell it from position 0.
    for (int i = 0; i < 2; ++i) {
        GameObject* p =
            GameObject::Create("Player_" + std::to_string(i), city->m_Player_Pos_Tra.Get());
        auto* pp = p->AddComponent<FP_PlayerPos>();
        pp->m_Camera_Tra = GameObject::Create("Camera", p->transform())->transform();
        pp->m_Camera_Tra->SetPosition({float(i) * 4, 6, -20});
        pp->m_CameraLook_Tra = GameObject::Create("Look", p->transform())->transform();
        pp->m_CameraLook_Tra->SetPosition({float(i) * 4, 0, 10});
        pp->cameraStartView = 90 + float(i);
        pp->cameraEndView = 25;
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* s =
            GameObject::Create("Spawn_" + std::to_string(i), city->m_Enemy_Pos_Tra.Get());
        auto* pos = s->AddComponent<FP_EnemyPos>();
        pos->startState = EnemyState::Stand;
        pos->EnemyPos_Tra = GameObject::Create("At", s->transform())->transform();
        // Spawn i stands at x = 2i - 9, from -9 for the first to 9 for the last. Spots() inverts
        // this formula, so the two must change together.
        pos->EnemyPos_Tra->SetPosition({float(i) * 2 - 9, 0, 8});
    }
    return root;
}

class LevelTest : public game::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Each target is sized for one case. Target 2 has groups of two and one plus one
        // look-alike on five positions, which leaves exactly one for a bystander. Targets 1 to 4
        // share a city while 5 names another, and only 4 and 5 have an obstacle. The path of
        // target 6 has two parts where the others have three.
        content.files["Config/TargetConfig.json"] = R"({"targets":[
 {"id":1,"info":"","cityUrl":"Prefabs/City/Test","obstacleUrl":"","playerPosID":0,
  "similarEnemyNum":1,"enemyIDs":"","enemyNums":"1","enemyPosIDs":"0/1/2"},
 {"id":2,"info":"","cityUrl":"Prefabs/City/Test","obstacleUrl":"","playerPosID":0,
  "similarEnemyNum":1,"enemyIDs":"","enemyNums":"2/1","enemyPosIDs":"0/1/2/3/4"},
 {"id":3,"info":"","cityUrl":"Prefabs/City/Test","obstacleUrl":"","playerPosID":1,
  "similarEnemyNum":0,"enemyIDs":"","enemyNums":"3","enemyPosIDs":"5/6/7/8/9/0"},
 {"id":4,"info":"","cityUrl":"Prefabs/City/Test","obstacleUrl":"Prefabs/Obstacle/Test","playerPosID":0,
  "similarEnemyNum":0,"enemyIDs":"","enemyNums":"3","enemyPosIDs":"1/2/3/4"},
 {"id":5,"info":"","cityUrl":"Prefabs/City/Other","obstacleUrl":"Prefabs/Obstacle/Test","playerPosID":1,
  "similarEnemyNum":0,"enemyIDs":"","enemyNums":"1","enemyPosIDs":"9"},
 {"id":6,"info":"","cityUrl":"Prefabs/Test","obstacleUrl":"","playerPosID":0,
  "similarEnemyNum":0,"enemyIDs":"","enemyNums":"1","enemyPosIDs":"0"}]})";
        // Levels 1 and 2 are content-defined and bring their own targets, 3 and 4. Level 3 is a
        // generated one with target -1, so there the target handed to Assign() counts.
        content.files["Config/LevelConfig.json"] = R"({"levels":[
 {"mode":1,"level":1,"levelType":1,"targetID":3,"enemyPosIDs":"0/0/0","clueIDs":"1/11/21/31"},
 {"mode":1,"level":2,"levelType":1,"targetID":4,"enemyPosIDs":"1","clueIDs":"2/12/22/32"},
 {"mode":1,"level":3,"levelType":0,"targetID":-1,"enemyPosIDs":"","clueIDs":""}]})";
        // The files must be on disk before ReadAll() parses them, and the tables installed before
        // a test assigns a level.
        content.Write();
        ContentTables::Install(ContentTables::ReadAll());
        game->enemyPrefab = ObjTemplate{scene::kPersonTemplate};
        Scene::RegisterTemplate("Prefabs/City/Test",
                                [](Transform* p) { return BuildCity(p, "Test"); });
        Scene::RegisterTemplate("Prefabs/City/Other",
                                [](Transform* p) { return BuildCity(p, "Other"); });
        Scene::RegisterTemplate("Prefabs/Obstacle/Test", [](Transform* p) {
            return GameObject::Create("Crates", p, false);
        });
    }
    /// The assignment of a level as the target selection makes it.
    void Assign(int level, int target) {
        // The level has to be set before SetTargetID(), which looks up the recent level to decide
        // whether the given target or the level's own one applies.
        UserData::SetRecentLevel(level);
        AddDrawingPanel();
        game->SetTargetID(target);
    }
    std::vector<std::string> Names(Transform* holder) {
        std::vector<std::string> out;
        for (Transform* t : holder->children()) out.push_back(t->gameObject()->name());
        return out;
    }
    /// The spawn indices the persons under `holder` stand on (by their position).
    std::vector<int> Spots(Transform* holder) {
        // Inverts the spacing used by BuildCity: x = 1 gives (1 + 9) / 2 = 5. Rounding absorbs
        // small float errors. The result holds only while the persons are still on their spawn
        // positions.
        std::vector<int> out;
        for (Transform* t : holder->children())
            out.push_back(int(std::lround((t->position().x + 9) / 2)));
        return out;
    }
    FP_Enemy* Enemy(Transform* t) { return t->gameObject()->GetComponent<FP_Enemy>(); }
};

TEST_F(LevelTest, ATwoPlusOneTargetWithALookAlikeNamesEveryoneAndUsesEveryPosition) {
    Assign(3, 2);
    game->OnCreatLevel(1, 3);
    EXPECT_EQ(game->levelType, 0);
    EXPECT_EQ(Names(tra->m_Enemy_Tra.Get()),
              (std::vector<std::string>{"Enemy_0_0", "Enemy_0_1", "Enemy_1_0"}));
    EXPECT_EQ(Names(tra->m_Person_Tra.Get()),
              (std::vector<std::string>{"Person_1_0", "Person_2_0"}));
    EXPECT_TRUE(game->EnemyPos_List.empty()) << "all five positions are used";
    std::vector<int> spots = Spots(tra->m_Enemy_Tra.Get());
    for (int s : Spots(tra->m_Person_Tra.Get())) spots.push_back(s);
    // Which person gets which position is random, so only the set is compared. Sorted, a position
    // used twice would show as a repeated number.
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(spots, (std::vector<int>{0, 1, 2, 3, 4}));

    Transform* targets = tra->m_Enemy_Tra.Get();
    // The id is the index of the group, not of the person: children 0 and 1 belong to the group of
    // two, child 2 to the group of one.
    EXPECT_EQ(Enemy(targets->GetChild(0))->enemyID, 0);
    EXPECT_EQ(Enemy(targets->GetChild(2))->enemyID, 1);
    EXPECT_TRUE(Enemy(targets->GetChild(1))->isTarget);
    Transform* others = tra->m_Person_Tra.Get();
    EXPECT_EQ(Enemy(others->GetChild(0))->enemyType, person_kind::LookAlike);
    EXPECT_EQ(Enemy(others->GetChild(1))->enemyType, person_kind::Bystander);
    EXPECT_FALSE(Enemy(others->GetChild(0))->isTarget);
}

TEST_F(LevelTest, SpawnPicksOfZeroZeroZeroTakeTheFirstThreeFreePositionsInOrder) {
    // The 0 passed here is no target in the table; it is overruled by the level's own target 3, as
    // checked below.
    Assign(1, 0);
    game->OnCreatLevel(1, 1);
    EXPECT_EQ(game->levelType, 1);
    EXPECT_EQ(game->targetID, 3);
    // The target's pool is 5/6/7/8/9/0: each pick of 0 takes the new first one.
    EXPECT_EQ(Spots(tra->m_Enemy_Tra.Get()), (std::vector<int>{5, 6, 7}));
    for (Transform* t : tra->m_Person_Tra->children())
        EXPECT_EQ(Enemy(t)->enemyType, person_kind::Plain) << "a content-defined level";
    // Six positions less three targets leave three, and each of them is filled.
    EXPECT_EQ(tra->m_Person_Tra->childCount(), 3);
}

TEST_F(LevelTest, TargetPersonsBeyondTheLevelsPicksArePlacedAtRandom) {
    Assign(2, 0);
    // Scripted only after Assign(), whose own clue draws would otherwise use up these values. The
    // order of the pool matters too: with position 2 taken it must read 1/3/4, where index 2 is 4,
    // and then 1/3, where index 0 is 1. Moving the last entry into the gap would give 1/4/3 and
    // another result.
    ScriptedDraws draws({2, 0});
    game->OnCreatLevel(1, 2);
    // Pool 1/2/3/4: the pick "1" takes position 2, then two draws over the three and the two
    // left (scripted 2, then 0) take 4 and 1.
    EXPECT_EQ(Spots(tra->m_Enemy_Tra.Get()), (std::vector<int>{2, 4, 1}));
    // Only the first two draws are pinned down; building the crowd may ask for more after them.
    ASSERT_GE(draws.asked.size(), 2u);
    EXPECT_EQ(draws.asked[0], "[0,3)");
    EXPECT_EQ(draws.asked[1], "[0,2)");
    EXPECT_EQ(tra->m_Person_Tra->childCount(), 1) << "the last position takes a plain figure";
}

TEST_F(LevelTest, TheCityStaysForTheSameNameAndTheObstacleIsRebuiltEveryTime) {
    Assign(3, 1);
    game->OnCreatLevel(1, 3);
    // Held as a Ref so that the test can later see both that the object is the same and that it
    // has been freed.
    Ref<GameObject> city = game->m_City_Obj;
    ASSERT_TRUE(city);
    EXPECT_EQ(game->lastCityName, "Test");
    EXPECT_EQ(city->transform()->parent(), tra->m_City_Tra.Get());
    EXPECT_FALSE(game->m_Obstacle_Obj);

    Assign(3, 4);  // the same city, with an obstacle
    game->OnCreatLevel(1, 3);
    EXPECT_EQ(game->m_City_Obj.Get(), city.Get()) << "kept";
    Ref<GameObject> crates = game->m_Obstacle_Obj;
    ASSERT_TRUE(crates);
    EXPECT_EQ(crates->transform()->parent(), tra->m_Obstacle_Tra.Get());
    EXPECT_TRUE(crates->activeSelf());
    // No new assignment is made in between, so even a plain restart of the same level has to build
    // a new obstacle.
    game->OnCreatLevel(1, 3);
    EXPECT_NE(game->m_Obstacle_Obj.Get(), crates.Get()) << "rebuilt";

    Assign(3, 5);  // another city
    game->OnCreatLevel(1, 3);
    // A frame has to run before the reference is read, since the old city is not expected to be
    // freed within the call that replaces it.
    Frames(1);
    EXPECT_FALSE(city) << "replaced";
    EXPECT_EQ(game->lastCityName, "Other");
    EXPECT_EQ(tra->m_City_Tra->childCount(), 1);
    EXPECT_FLOAT_EQ(game->cameraStartView, 91) << "its player position 1";

    Assign(3, 1);
    game->OnCreatLevel(1, 3);
    EXPECT_FALSE(game->m_Obstacle_Obj) << "and removed";
    // No frame runs after the call, so the old obstacle must stop counting as a child of its
    // holder within the call itself.
    EXPECT_EQ(tra->m_Obstacle_Tra->childCount(), 0);
}

TEST_F(LevelTest, ARestartKeepsTheGroupsAndCluesAndDrawsTheOthersAgain) {
    Assign(3, 2);
    // Copies taken before the first build, to be compared after each restart. Building the level
    // must not draw clues again, or the drawing the player has seen would no longer fit the
    // targets.
    const auto clues = game->clueID_List;
    const auto revealed = game->clueDic;
    game->OnCreatLevel(1, 3);
    // What a person looks like: the meshes and colours of its four parts.
    auto looks = [&] {
        // Gives one string per person, targets first and then the others: entries 0 to 2 are the
        // targets, 3 is the look-alike and 4 the bystander. The comparisons below rely on this
        // order.
        std::vector<std::string> out;
        for (Transform* holder : {tra->m_Enemy_Tra.Get(), tra->m_Person_Tra.Get()})
            for (Transform* t : holder->children()) {
                FP_Enemy* e = Enemy(t);
                std::string look;
                for (GameObject* part : {e->m_Body_Obj.Get(), e->m_Facial_Obj.Get(),
                                         e->m_Hair_Obj.Get(), e->m_Legs_Obj.Get()}) {
                    auto* r = part ? part->GetComponent<MeshRenderer>() : nullptr;
                    // A part that is missing or not shown still adds its field, so every string
                    // has four and a hidden part differs from a visible one.
                    if (!r || !r->enabled() || !part->activeSelf()) {
                        look += "-|";
                        continue;
                    }
                    look += r->mesh() ? r->mesh()->name : "?";
                    for (const auto& m : r->sharedMaterials())
                        if (m)
                            look += ":" + std::to_string(int(m->color.r * 255)) + "," +
                                    std::to_string(int(m->color.g * 255)) + "," +
                                    std::to_string(int(m->color.b * 255));
                    look += "|";
                }
                out.push_back(look);
            }
        return out;
    };
    const auto first = looks();
    const auto firstSpots = Spots(tra->m_Person_Tra.Get());
    bool othersChanged = false;
    // A fresh draw can by chance repeat the first look and positions, so up to eight restarts are
    // tried and the loop ends at the first difference. The targets and clues must match in every
    // round.
    for (int restart = 0; restart < 8 && !othersChanged; ++restart) {
        game->OnCreatLevel(1, 3);
        EXPECT_EQ(game->clueID_List, clues);
        EXPECT_EQ(game->clueDic, revealed);
        const auto again = looks();
        // Asserted rather than expected, because the entries up to index 4 are read next.
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again[i], first[i]) << "target " << i;
        othersChanged = again[3] != first[3] || again[4] != first[4] ||
                        Spots(tra->m_Person_Tra.Get()) != firstSpots;
    }
    EXPECT_TRUE(othersChanged) << "look-alike and bystander are drawn anew";
    EXPECT_EQ(tra->m_Enemy_Tra->childCount(), 3) << "the previous crowd is gone";
}

TEST_F(LevelTest, TheBackdropShowsTheCityWithoutCrowdAndPlacesTheCamera) {
    // Called with a target id and without any assignment: the city and its pool of free positions
    // depend on the target alone.
    game->OnCreate_City(3);
    EXPECT_EQ(game->targetID, 3);
    EXPECT_TRUE(game->m_City_Obj);
    // All six ids of target 3 are still there because nobody has been placed and taken one.
    EXPECT_EQ(game->EnemyPos_List.size(), 6u) << "the free positions of the target";
    EXPECT_EQ(tra->m_Enemy_Tra->childCount() + tra->m_Person_Tra->childCount(), 0);
    // Has to follow OnCreate_City(), since the camera values come from the player position inside
    // the city just built. Target 3 uses position 1, hence x = 4 and a view of 91.
    game->OnCreate_Camera(3);
    EXPECT_NEAR(glm::distance(camera->transform()->position(), Vec3(4, 6, -20)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 91);
    EXPECT_FLOAT_EQ(game->cameraEndView, 25);
}

TEST_F(LevelTest, ACityPathWithoutANameAndTooFewPositionsAreRefusedWithoutACrash) {
    Assign(3, 6);
    game->OnCreatLevel(1, 3);
    EXPECT_FALSE(game->m_City_Obj);
    EXPECT_EQ(tra->m_Enemy_Tra->childCount(), 0);
    // Sets up by hand a count that the pool cannot serve: four look-alikes wanted, no position
    // free. The call must return without leaving a half-placed person in the holder.
    game->similarEnemyNum = 4;
    game->EnemyPos_List.clear();
    game->OnCreate_SimilarEnemy();  // a draw from no free position: a content error, logged
    EXPECT_EQ(tra->m_Person_Tra->childCount(), 0);
}

}  // namespace
