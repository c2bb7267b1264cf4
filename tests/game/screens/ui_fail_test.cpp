// The fail panel and the result panel on the real scene: the loss reported for the level that
// was lost, the same level played again on the shooting panel beneath, and the result panel's
// three ways on.
#include "game/screens/ui_fail.h"

#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/screens/ui_result.h"
#include "tests/game/screens/screen_fixture.h"

namespace game {
namespace {

using namespace engine;

class FailTest : public testing::ScreenTest {
protected:
    void TearDown() override {
        progression::Reset();
        ScreenTest::TearDown();
    }
    /// Level 7 on the shooting panel (a stand-in that counts the rebuilds of its level).
    void Play(bool offline = false) {
        Boot("English", offline);
        UserData::SetRecentLevel(7);
        GameObject* play =
            GameObject::CreateUI("UI_Play", UIManager::Instance->transform()->parent(), false);
        play->AddComponent<UIParent>();
        UIManager::Instance->Uis[Index(UIID::UI_Play)] = play;
        progression::World().restartPlay = [this] { ++rebuilds; };
        UIManager::CloseUIByID(UIID::UI_Main);
        UIManager::OpenUI(UIID::UI_Play, UIID::UI_None);
    }
    int rebuilds = 0;
};

TEST_F(FailTest, LosingLevelSevenReportsItAndTheRestartPlaysLevelSevenAgain) {
    Play();
    UIManager::ShowFail();
    UI_Fail* fail = UI_Fail::instance;
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(Events("GameLevel"), std::vector<std::string>{"GameLevel Fail=level_7"});
    EXPECT_EQ(UserData::GetFirstEvent("First_Result"), 1);
    EXPECT_EQ(UserData::GetFirstEvent("First_Fail"), 1);
    EXPECT_EQ(UserData::GetRecentLevel(), 7) << "still the level just lost";
    const Vec3 expected = fail->uiStartPos - fail->uiPos * (1 - UI_Config::screenVar);
    EXPECT_NEAR(fail->m_UI_Obj->transform()->localPosition().y, expected.y, 0.01f)
        << "below the large banner";
    Seconds(0.5f);
    Tap(fail->m_Restart_Btn_Obj);
    EXPECT_FALSE(Open(UIID::UI_Fail));
    EXPECT_TRUE(Open(UIID::UI_Play));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(UserData::GetRecentLevel(), 7);
}

TEST_F(FailTest, OfflineTheContentStaysWhereTheSceneLaidItOut) {
    Play(/*offline=*/true);
    UIManager::ShowFail();
    EXPECT_EQ(UI_Fail::instance->m_UI_Obj->transform()->localPosition(), UI_Fail::instance->uiStartPos);
}

TEST_F(FailTest, TheResultPanelAdvancesOnlyForTypeOneAndLeadsWhereItsButtonsSay) {
    Play();
    UI_Result* result = nullptr;
    auto show = [&] {
        GameObject* panel = session->gameScene().uiRoot->transform()->Find("UI_Result")->gameObject();
        panel->transform()->SetAsLastSibling();  // over whatever the last button opened
        panel->SetActive(true);
        result = panel->GetComponent<UI_Result>();
    };
    show();
    ASSERT_EQ(result, UI_Result::instance);
    for (int type : {0, 2, 1}) result->Init(type);
    EXPECT_EQ(UserData::GetRecentLevel(), 8);

    Tap(result->m_ReStart_Btn_Obj);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(result->gameObject()->activeSelf());
    show();
    Tap(result->m_NextLevel_Btn_Obj);
    EXPECT_TRUE(Open(UIID::UI_SelectTarget));
    EXPECT_FALSE(result->gameObject()->activeSelf());
    show();
    Tap(result->m_ReturnMain_Btn_Obj);
    EXPECT_TRUE(Open(UIID::UI_Main));
    EXPECT_FALSE(result->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
