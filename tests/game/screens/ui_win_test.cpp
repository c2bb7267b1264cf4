// The win panel on the real scene: the level advance, the rewards and their claim (plain or
// tripled after a rewarded advert, paid once), the gift bar and the way on.
#include "game/screens/ui_win.h"

#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/tables/static_data.h"
#include "game/world/add_award_anim.h"
#include "game/world/fp_game.h"
#include "tests/game/screens/screen_fixture.h"

namespace game {
namespace {

using namespace engine;

class WinTest : public testing::ScreenTest {
protected:
    void TearDown() override {
        progression::Reset();
        ScreenTest::TearDown();
    }
    /// Level 7 won with `hits` hits on targets, `heads` of them head shots; the win panel opens.
    void Win(int hits, int heads, bool offline = false) {
        Boot("English", offline);
        UserData::SetRecentLevel(7);
        levelLinks.deathEnemyNum = [hits] { return hits; };
        levelLinks.headshotNum = [heads] { return heads; };
        gold = UserData::GetGold();
        UIManager::CloseUIByID(UIID::UI_Main);
        UIManager::ShowWin();
        win = UI_Win::instance;
        ASSERT_NE(win, nullptr);
    }
    std::string Figure(const Ref<Text>& t) const { return t->text; }
    /// The coins flying to the currency bar now.
    static int Coins() {
        int n = 0;
        for (Transform* c : FP_Game::instance->transform()->children())
            n += c->gameObject()->GetComponent<AddAward_Anim>() != nullptr;
        return n;
    }
    /// Gold paid since the panel opened, once the level controller has credited it.
    int Paid() {
        Seconds(1.1f);
        return UserData::GetGold() - gold;
    }

    UI_Win* win = nullptr;
    int gold = 0;
};

TEST_F(WinTest, ThreeHitsOneToTheHeadPay350WithSixCoinsOnceAndTheLevelMovesOnAtOnce) {
    Win(3, 1);
    EXPECT_EQ(UserData::GetRecentLevel(), 8) << "before any claim";
    EXPECT_EQ(win->m_Win_Text->text, UI_Config::Instance->GetTxt("txt_win_title") + "7");
    EXPECT_EQ(Events("GameLevel"), std::vector<std::string>{"GameLevel Win=level_7"});
    EXPECT_EQ(Figure(win->m_LevelReward_Text), "+0");
    EXPECT_FALSE(Shown(win->m_DoubleDraw_Btn_Obj));
    EXPECT_FALSE(Shown(win->m_Draw_Btn_Obj));
    Seconds(1.6f);
    EXPECT_EQ(win->levelReward, 300);
    EXPECT_EQ(win->headshotReward, 50);
    EXPECT_TRUE(Shown(win->m_DoubleDraw_Btn_Obj)) << "a second after the counts began";
    EXPECT_FALSE(Shown(win->m_Draw_Btn_Obj));
    Seconds(1);
    ASSERT_TRUE(Shown(win->m_Draw_Btn_Obj)) << "one more second";
    EXPECT_EQ(Figure(win->m_LevelReward_Text), "300");
    EXPECT_EQ(Figure(win->m_HeadshotReward_Text), "50");

    Tap(win->m_Draw_Btn_Obj);
    EXPECT_EQ(Coins(), 6);
    Tap(win->m_Draw_Btn_Obj);
    win->OnClick_DoubleDraw_Btn();
    EXPECT_EQ(Coins(), 6) << "no second burst";
    EXPECT_EQ(Paid(), 350) << "paid once";
    Seconds(0.5f);
    EXPECT_FALSE(Shown(win->m_UI_Obj_1));
    EXPECT_TRUE(Shown(win->m_UI_Obj_2)) << "the gift group follows the coins";
}

// The tripled claim waits for the advert's reward; a second request while the advert is on the
// screen does nothing, and the plain claim after it pays nothing more.
TEST_F(WinTest, TheTripleClaimPays1050WithEighteenCoinsAfterTheAdvertAndOnlyOnce) {
    Win(3, 1);
    Seconds(2.7f);  // counts, both buttons, and the adverts loaded
    Tap(win->m_DoubleDraw_Btn_Obj);
    ASSERT_TRUE(MobileAds::IsShowingFullScreen());
    EXPECT_EQ(Coins(), 0) << "not before the reward";
    win->OnClick_DoubleDraw_Btn();  // asked again while the advert plays
    int most = 0;
    for (int i = 0; i < 60 && !win->isDraw; ++i) Frames(1);
    most = Coins();
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());
    EXPECT_EQ(most, 18);
    EXPECT_TRUE(win->isDraw);
    win->OnClick_Draw_Btn();
    win->OnDoubleDraw();  // a late reward
    EXPECT_EQ(Coins(), 18) << "no second burst";
    EXPECT_EQ(Paid(), 1050);
}

TEST_F(WinTest, AnAdvertClosedEarlyPaysNothingAndLeavesBothClaimsOpen) {
    ads.viewer = AdViewer::CloseEarly;
    Win(2, 0);
    Seconds(2.7f);
    Tap(win->m_DoubleDraw_Btn_Obj);
    Seconds(1);
    EXPECT_EQ(UserData::GetGold(), gold);
    EXPECT_FALSE(win->isDraw);
    EXPECT_TRUE(Shown(win->m_UI_Obj_1));
    Tap(win->m_Draw_Btn_Obj);
    EXPECT_EQ(Coins(), 6);
    EXPECT_EQ(Paid(), 200);
}

TEST_F(WinTest, NoHitsShowNothingToCountAndPayNothing) {
    Win(0, 0);
    Seconds(2.7f);
    EXPECT_EQ(Figure(win->m_LevelReward_Text), "0");
    EXPECT_EQ(Figure(win->m_HeadshotReward_Text), "0");
    Tap(win->m_Draw_Btn_Obj);
    EXPECT_EQ(Paid(), 0);
}

// Progress 90 plus a gain of 30 to 49 passes the bar's end: the gift is offered, and opening it
// starts the free lottery and empties the bar (what passed the end is lost).
TEST_F(WinTest, AFullGiftBarOffersTheFreeLotteryAndOpeningItEmptiesTheBar) {
    Win(1, 0);
    UserData::SetGiftProgress(90);
    Seconds(2.7f);
    Tap(win->m_Draw_Btn_Obj);
    Seconds(1.6f);
    EXPECT_EQ(win->m_Gift_Slider->maxValue(), float(StaticData::winGift_OpenOdds));
    Seconds(0.6f);
    const int stored = UserData::GetGiftProgress();
    EXPECT_GE(stored, 90 + StaticData::winGift_MinOdds);
    EXPECT_LT(stored, 90 + StaticData::winGift_MaxOdds);
    EXPECT_NEAR(win->m_Gift_Slider->value(), float(StaticData::winGift_OpenOdds), 0.01f);
    ASSERT_TRUE(Shown(win->m_OpenGift_Btn_Obj));
    EXPECT_FALSE(Shown(win->m_NextLevel_Btn_Obj));

    Tap(win->m_OpenGift_Btn_Obj);
    EXPECT_EQ(UserData::GetGiftProgress(), 0);
    EXPECT_EQ(win->m_Gift_Slider->value(), 0);
    EXPECT_TRUE(Open(UIID::UI_Gift)) << "the free lottery";
    EXPECT_TRUE(Shown(win->m_NextLevel_Btn_Obj));
    EXPECT_FALSE(Shown(win->m_OpenGift_Btn_Obj));
}

TEST_F(WinTest, ABarShortOfItsEndLeadsOnToTheNextTargetSelection) {
    Win(1, 0);
    Seconds(2.7f);
    Tap(win->m_Draw_Btn_Obj);
    Seconds(2.3f);
    const int stored = UserData::GetGiftProgress();
    EXPECT_GE(stored, StaticData::winGift_MinOdds);
    EXPECT_LT(stored, StaticData::winGift_MaxOdds);
    ASSERT_TRUE(Shown(win->m_NextLevel_Btn_Obj));
    EXPECT_FALSE(Shown(win->m_OpenGift_Btn_Obj));
    Tap(win->m_NextLevel_Btn_Obj);
    EXPECT_FALSE(Open(UIID::UI_Win));
    EXPECT_TRUE(Open(UIID::UI_SelectTarget));
    EXPECT_EQ(UserData::GetFirstEvent("First_WinGoSelectTarget"), 1);
}

// With the large banner at the top the groups move down by their offset, scaled by the screen's
// shape; without a network (no banner) they stay where the scene put them.
TEST_F(WinTest, TheGroupsMakeRoomForTheLargeBannerOnlyWhenItCanShow) {
    for (bool offline : {false, true}) {
        Win(1, 0, offline);
        const Vec3 at = win->m_UI_Obj_1->transform()->localPosition();
        const Vec3 expected =
            offline ? win->uiStartPos_1 : win->uiStartPos_1 - win->UIPos_1 * (1 - UI_Config::screenVar);
        EXPECT_NEAR(at.y, expected.y, 0.01f) << offline;
        if (!offline) {
            EXPECT_LT(at.y, win->uiStartPos_1.y - 100);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game
