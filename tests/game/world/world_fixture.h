#pragma once
// Fixtures of the level world's tests: a scripted random source, and a scene with a fresh
// profile, a small clue table and a panel manager whose drawing panel counts its openings.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/ui/ui_manager.h"
#include "game/world/world_random.h"
#include "tests/fixtures/profile_fixture.h"

namespace game::testing {

/// Answers each draw with the next scripted value (the range's low end once the script is used
/// up) and records every range asked for as "[a,b)" for integers or "[a,b]" for floats.
class ScriptedDraws : public WorldRandom::Source {
public:
    explicit ScriptedDraws(std::vector<float> script = {}) : script_(script.begin(), script.end()) {
        WorldRandom::SetSource(this);
    }
    ~ScriptedDraws() override { WorldRandom::SetSource(nullptr); }
    void Then(std::vector<float> more) { script_.insert(script_.end(), more.begin(), more.end()); }

    int Range(int a, int b) override {
        asked.push_back("[" + std::to_string(a) + "," + std::to_string(b) + ")");
        int v = script_.empty() ? a : int(Take());
        EXPECT_TRUE(v >= a && v < b) << "scripted " << v << " outside " << asked.back();
        return v;
    }
    float Range(float a, float b) override {
        asked.push_back("[" + engine::Cat(a) + "," + engine::Cat(b) + "]");
        return script_.empty() ? a : Take();
    }
    std::vector<std::string> asked;

private:
    float Take() {
        float v = script_.front();
        script_.pop_front();
        return v;
    }
    std::deque<float> script_;
};

/// A panel that counts how often it was opened.
struct CountingPanel : UIParent {
    int opened = 0;
    void OpenPanel() override {
        ++opened;
        UIParent::OpenPanel();
    }
};

/// Profile and content, plus a scene. Tests edit `content.files` and call Load().
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Random::InitState(11);
        content.files["Config/ClueConfig.json"] = kClues;
        content.files["Config/TargetConfig.json"] = kTargets;
        content.files["Config/LevelConfig.json"] = kLevels;
    }
    void TearDown() override {
        if (loaded_) {
            engine::Prefs::Shutdown();
            ContentTables::Clear();
        }
    }
    void Load() {
        content.Write();
        ContentTables::Install(ContentTables::ReadAll());
        std::string error;
        ASSERT_EQ(engine::Prefs::Setup({content.dir / "data"}, &error), engine::PrefsStatus::Ok)
            << error;
        loaded_ = true;
    }
    /// A panel manager whose only panel is the drawing panel.
    CountingPanel* AddDrawingPanel() {
        engine::GameObject* root = engine::GameObject::CreateUI("UIRoot");
        engine::GameObject* mgr = engine::GameObject::Create("UIManager", root->transform(), false);
        auto* manager = mgr->AddComponent<UIManager>();
        engine::GameObject* draw = engine::GameObject::CreateUI("Draw", root->transform(), false);
        auto* panel = draw->AddComponent<CountingPanel>();
        manager->Uis.resize(Index(UIID::UI_Draw) + 1);
        manager->Uis[Index(UIID::UI_Draw)] = draw;
        manager->isLoadedDone = [] { return false; };
        mgr->SetActive(true);
        scene.RunFrame(1.0f / 60);
        return panel;
    }

    // Body 1..3, face 11..12, hair 21..23, legs 31..32, a right-hand item 51.
    static inline const std::string kClues = R"({"clues":[
 {"id":1,"type":0,"mesh":1,"texture":0,"materialType":0,"color":2,"colorTag":0,"info":"b1","explain":""},
 {"id":2,"type":0,"mesh":2,"texture":1,"materialType":1,"color":3,"colorTag":0,"info":"b2","explain":""},
 {"id":3,"type":0,"mesh":3,"texture":2,"materialType":2,"color":4,"colorTag":0,"info":"b3","explain":""},
 {"id":11,"type":1,"mesh":1,"texture":0,"materialType":0,"color":0,"colorTag":0,"info":"f11","explain":""},
 {"id":12,"type":1,"mesh":2,"texture":0,"materialType":0,"color":1,"colorTag":0,"info":"f12","explain":""},
 {"id":21,"type":2,"mesh":0,"texture":0,"materialType":0,"color":1,"colorTag":0,"info":"h21","explain":""},
 {"id":22,"type":2,"mesh":1,"texture":0,"materialType":0,"color":5,"colorTag":0,"info":"h22","explain":""},
 {"id":23,"type":2,"mesh":2,"texture":0,"materialType":0,"color":6,"colorTag":0,"info":"h23","explain":""},
 {"id":31,"type":3,"mesh":1,"texture":0,"materialType":0,"color":4,"colorTag":0,"info":"l31","explain":""},
 {"id":32,"type":3,"mesh":2,"texture":3,"materialType":2,"color":7,"colorTag":0,"info":"l32","explain":""},
 {"id":51,"type":4,"mesh":1,"texture":0,"materialType":0,"color":0,"colorTag":0,"info":"r51","explain":""}]})";
    static inline const std::string kTargets = R"({"targets":[
 {"id":1,"info":"","cityUrl":"Prefabs/City/Test","obstacleUrl":"","playerPosID":0,
  "similarEnemyNum":1,"enemyIDs":"","enemyNums":"1","enemyPosIDs":"0/1/2"},
 {"id":2,"info":"","cityUrl":"Prefabs/City/Test","obstacleUrl":"","playerPosID":0,
  "similarEnemyNum":1,"enemyIDs":"","enemyNums":"2/1","enemyPosIDs":"0/1/2/3/4"}]})";
    // Level 1 content-defined (target 1, clues 2/12/23/31), level 2 generated, level 3 absent,
    // level 4 content-defined with two groups but only five clue ids.
    static inline const std::string kLevels = R"({"levels":[
 {"mode":1,"level":1,"levelType":1,"targetID":1,"enemyPosIDs":"2/0","clueIDs":"2/12/23/31"},
 {"mode":1,"level":2,"levelType":0,"targetID":-1,"enemyPosIDs":"","clueIDs":""},
 {"mode":1,"level":4,"levelType":1,"targetID":2,"enemyPosIDs":"1","clueIDs":"1/11/21/31/3"}]})";

    ContentFixture content;
    engine::Scene scene;

private:
    bool loaded_ = false;
};

}  // namespace game::testing
