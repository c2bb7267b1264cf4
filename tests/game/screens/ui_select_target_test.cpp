// The target selection on the real scene: what it offers, and how each choice reaches the level
// controller (the special one only through a rewarded advert that was watched to its end).
#include "game/screens/ui_select_target.h"

#include <set>

#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/world/fp_game.h"
#include "game/world/slash_list.h"
#include "tests/game/screens/screen_fixture.h"

namespace game {
namespace {

using namespace engine;

class SelectTargetTest : public testing::ScreenTest {
protected:
    /// Boots on a generated level and opens the selection.
    void Start(int level = 7, bool offline = false) {
        Boot("English", offline);
        UserData::SetRecentLevel(level);
        UIManager::CloseUIByID(UIID::UI_Main);
        ASSERT_NE(UIManager::OpenUI(UIID::UI_SelectTarget, UIID::UI_None), nullptr);
        select = UI_SelectTarget::instance;
        ASSERT_NE(select, nullptr);
    }
    static size_t Groups(int id) { return SplitSlash(UI_Config::GetTargetData(id)->enemyNums).size(); }
    void Reopen() {
        UIManager::CloseUIByID(UIID::UI_SelectTarget);
        UIManager::OpenUI(UIID::UI_SelectTarget, UIID::UI_None);
    }
    UI_SelectTarget* select = nullptr;
};

TEST_F(SelectTargetTest, TwoDifferentOrdinaryTargetsAndASpecialOneDrawnAfreshAtEveryOpening) {
    Start();
    EXPECT_EQ(UserData::GetFirstEvent("First_OpenSelectTarget"), 1);
    EXPECT_EQ(UserData::GetFirstEvent("Second_OpenSelectTarget"), 1) << "both at the first opening";
    std::set<std::tuple<int, int, int>> seen;
    for (int opening = 0; opening < 12; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(Groups(select->targetID_0), 1u);
        EXPECT_EQ(Groups(select->targetID_1), 1u);
        EXPECT_NE(select->targetID_0, select->targetID_1);
        EXPECT_GT(Groups(select->targetID_2), 1u);
        seen.insert({select->targetID_0, select->targetID_1, select->targetID_2});
        Reopen();
    }
    EXPECT_GT(seen.size(), 6u) << "new offers at each opening";
}

TEST_F(SelectTargetTest, WithoutSpecialTargetsTheThreeOffersAreDifferentOrdinaryOnes) {
    Start();
    auto table = std::make_shared<TargetConfig>(*UI_Config::targetConfig);
    std::erase_if(table->targets, [](const TargetData& t) { return t.id > 3; });
    ContentTables::targetConfig = table;  // targets 0, 1, 2, 3, one group each
    for (int opening = 0; opening < 10; ++opening) {
        Reopen();
        const std::set<int> offered = {select->targetID_0, select->targetID_1, select->targetID_2};
        EXPECT_EQ(offered.size(), 3u) << opening;
        for (int id : offered) EXPECT_LE(id, 3);
    }
}

TEST_F(SelectTargetTest, AnOrdinaryChoiceGoesToTheLevelControllerWhichOpensTheDrawing) {
    Start();
    const int second = select->targetID_1;
    Tap(select->m_Target_Btn_Obj_2);
    EXPECT_EQ(FP_Game::instance->targetID, second);
    EXPECT_EQ(FP_Game::instance->enemyNums.size(), 1u);
    EXPECT_TRUE(Open(UIID::UI_Draw));
    EXPECT_FALSE(Open(UIID::UI_SelectTarget));
    EXPECT_EQ(UserData::GetFirstEvent("First_SelectTarget"), 1);
    EXPECT_EQ(UserData::GetFirstEvent("Second_SelectTarget"), 1);
}

TEST_F(SelectTargetTest, OnALevelThatFixesItsTargetEveryButtonPlaysThatTarget) {
    Start(2);  // level 2 is content-defined, its target 1
    Tap(select->m_Target_Btn_Obj_1);
    EXPECT_EQ(FP_Game::instance->targetID, UI_Config::GetLevelData(1, 2)->targetID);
    EXPECT_TRUE(Open(UIID::UI_Draw));
}

// The special target costs a rewarded advert: with none ready, or one closed before its end, the
// selection stays as it was; one watched to the end picks the special target once it has closed.
TEST_F(SelectTargetTest, TheSpecialTargetIsChosenOnlyOnceARewardedAdvertHasPaid) {
    Start(7, /*offline=*/true);
    const int before = FP_Game::instance->targetID;
    Tap(select->m_SpecialTarget_Btn_Obj);
    Seconds(1);
    EXPECT_TRUE(Open(UIID::UI_SelectTarget)) << "no advert ready: nothing happens";
    EXPECT_EQ(FP_Game::instance->targetID, before);
    TearDown();
    SetUp();

    ads.viewer = AdViewer::CloseEarly;
    Start();
    Seconds(0.5f);  // the adverts load
    Tap(select->m_SpecialTarget_Btn_Obj);
    ASSERT_TRUE(MobileAds::IsShowingFullScreen());
    Seconds(1);
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());
    EXPECT_TRUE(Open(UIID::UI_SelectTarget)) << "closed early: no reward";
    EXPECT_FALSE(Open(UIID::UI_Draw));

    MobileAds::SetViewer(AdViewer::WatchToEnd);
    Seconds(0.5f);
    const int special = select->targetID_2;
    Tap(select->m_SpecialTarget_Btn_Obj);
    ASSERT_TRUE(MobileAds::IsShowingFullScreen());
    EXPECT_TRUE(Open(UIID::UI_SelectTarget)) << "the choice waits for the reward";
    Seconds(1.5f);
    EXPECT_EQ(FP_Game::instance->targetID, special);
    EXPECT_EQ(FP_Game::instance->enemyNums.size(), Groups(special));
    EXPECT_TRUE(Open(UIID::UI_Draw));
    EXPECT_FALSE(Open(UIID::UI_SelectTarget));
}

}  // namespace
}  // namespace game
