/*
 * Builds the scene in which tests spawn persons and step them frame by frame. SetUp loads the
 * content, registers the templates, creates the level holders and the game object, then installs
 * the navigation mesh and the recording screen as globals; TearDown takes those two out again. A
 * test makes a spawn position with Spawn, hands it to Person to get an initialised enemy, advances
 * time with Frames or FramesUntil, and reads the outcome from the lines the screen recorded.
 */
#pragma once
// A scene for persons: the fixture content, the real part catalogue, the person template, the
// level holders, a flat 40 × 40 m navigation mesh, and a recorder in place of the shooting
// screen.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/scene/templates/person_template.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_enemy_parts.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/play_screen.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {

/// Records every report as a line; `livingTargetsAtWin` is the holder's child count when a win
/// was reported.
class RecordingPlayScreen : public PlayScreen {
public:
    void OnIsGameWin(int enemyID) override {
        lines.push_back("win " + std::to_string(enemyID));
        // Counted during the call, so it shows whether the target had already left the holder when
        // the win was reported; -1 means no win came.
        livingTargetsAtWin = FP_GameTra::instance->m_Enemy_Tra->childCount();
    }
    void OnGame_Fail() override { lines.push_back("fail"); }
    void SetDeathEnemyNum(bool isHeadshot) override {
        lines.push_back(isHeadshot ? "hit head" : "hit");
    }
    void OnGame_Fail_EnemyRunAwayWin(engine::GameObject*) override { lines.push_back("escaped"); }
    std::vector<std::string> lines;
    int livingTargetsAtWin = -1;
};

// Reads a file below SS_SOURCE_DIR, or below the working directory when that variable is unset. A
// file that cannot be opened gives an empty string and no error.
inline std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("SS_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PersonFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Has to be in content.files before Load, which writes the files out and reads the tables
        // back. PlayerFixture adds its own files ahead of this SetUp for the same reason.
        content.files["Config/PartCatalog.json"] = SourceFile("assets/Config/PartCatalog.json");
        Load();
        std::string error;
        auto catalog = scene::LoadPartCatalog(&error);
        ASSERT_TRUE(catalog) << error;
        scene::RegisterPersonTemplate();
        scene::RegisterHandItemTemplates(*catalog);
        parts = scene::CreateEnemyParts(nullptr, *catalog);

        // Created inactive so that the holder slots below are filled before the component is
        // activated.
        engine::GameObject* world = engine::GameObject::Create("FP_GameTra", nullptr, false);
        tra = world->AddComponent<FP_GameTra>();
        // Pairs a child's name with the address of the slot that receives its transform, so a new
        // holder needs just one more entry here.
        for (auto [name, slot] :
             {std::pair{"PlayerBullet", &tra->m_PlayerBullet_Tra}, {"EnemyBullet", &tra->m_EnemyBullet_Tra},
              {"Enemy", &tra->m_Enemy_Tra}, {"DeathEnemy", &tra->m_DeathEnemy_Tra},
              {"Person", &tra->m_Person_Tra}, {"City", &tra->m_City_Tra},
              {"Obstacle", &tra->m_Obstacle_Tra}})
            *slot = engine::GameObject::Create(name, world->transform())->transform();
        world->SetActive(true);
        game = engine::GameObject::Create("FP_Game")->AddComponent<FP_Game>();

        mesh = engine::NavMesh::Build(engine::NavMeshSource::Rectangle({-20, -20}, {20, 20}));
        ASSERT_TRUE(mesh);
        engine::NavMesh::SetCurrent(mesh);
        PlayScreen::instance = &screen;
    }
    void TearDown() override {
        // The screen is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture dies.
        PlayScreen::instance = nullptr;
        engine::NavMesh::SetCurrent(nullptr);
        WorldFixture::TearDown();
    }

    /// A spawn position at `at` (the first patrol point) with these patrol and escape points.
    FP_EnemyPos* Spawn(engine::Vec3 at, std::vector<engine::Vec3> patrol,
                       std::vector<engine::Vec3> escape = {},
                       EnemyState start = EnemyState::Patrol) {
        engine::GameObject* go = engine::GameObject::Create("EnemyPos");
        auto* pos = go->AddComponent<FP_EnemyPos>();
        pos->startState = start;
        auto point = [&](engine::Vec3 p) {
            engine::Transform* t = engine::GameObject::Create("Point", go->transform())->transform();
            t->SetPosition(p);
            return engine::Ref<engine::Transform>(t);
        };
        // `at` goes into EnemyPos_Tra alone; the patrol list holds just the points passed in
        // `patrol`, so two points there give a list of two.
        pos->EnemyPos_Tra = point(at);
        for (auto p : patrol) pos->PatrolTargetPos_Tra.push_back(point(p));
        for (auto p : escape) pos->RunTargetPos_Tra.push_back(point(p));
        return pos;
    }
    /// A copy of the person template under `holder`, activated and set up.
    FP_Enemy* Person(FP_EnemyPos* pos, int type = person_kind::Plain, bool isTarget = false,
                     std::vector<const ClueData*> clues = {}, engine::Transform* holder = nullptr) {
        // Without a given holder, targets go under m_Enemy_Tra, the holder whose children
        // RecordingPlayScreen counts at a win, and others under m_Person_Tra.
        if (!holder) holder = (isTarget ? tra->m_Enemy_Tra : tra->m_Person_Tra).Get();
        engine::GameObject* go = engine::Instantiate(scene::kPersonTemplate, holder);
        go->SetActive(true);
        auto* enemy = go->GetComponent<FP_Enemy>();
        // The last argument is 0 for a target and -1 for anyone else, so several targets made here
        // all get 0.
        enemy->Init(clues, pos, isTarget, type, isTarget ? 0 : -1);
        return enemy;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0f / 60);
    }
    /// Frames until `done` holds, at most `limit`; the number run.
    template <typename F>
    int FramesUntil(F done, int limit) {
        // The condition is tested before each frame, so 0 comes back when it already holds. A
        // result equal to `limit` can mean success on the last frame or no success, so test the
        // condition itself to tell them apart.
        int n = 0;
        while (!done() && n < limit) {
            scene.RunFrame(1.0f / 60);
            ++n;
        }
        return n;
    }
    // Finds the first skeleton entry with this name, skipping empty entries; null when there is
    // none.
    engine::GameObject* Part(FP_Enemy* e, const std::string& name) {
        for (const auto& p : e->m_Skeleton_List)
            if (p && p->name() == name) return p.Get();
        return nullptr;
    }

    FP_Enemy_Parts* parts = nullptr;
    FP_GameTra* tra = nullptr;
    FP_Game* game = nullptr;
    std::shared_ptr<engine::NavMesh> mesh;
    RecordingPlayScreen screen;
};

}  // namespace game::testing
