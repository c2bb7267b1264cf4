// A whole first level played as a player plays it, on the whole game booted headless with the
// simulated advert network and the analytics event log: from the title screen's start button
// through the suspect sketch, the city through the scope, the win panel and its claim, to the
// next target selection. Every step is a tap, a drag or a release at a screen position; only
// where the target stands on the screen is read from the world, to steer the finger. Afterwards
// the profile and events.jsonl hold what that level leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/paint/paint.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/interface_art.h"
#include "game/content/fp_music.h"
#include "game/screens/ui_win.h"
#include "game/services/game_advert.h"
#include "game/tables/static_data.h"
#include "tests/fixtures/play_fixture.h"

using namespace engine;
using namespace game;
using ::testing::ElementsAre;

namespace {

class WholeLevelTest : public game::testing::PlayTest {
protected:
    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <typename F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static bool Showing(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    /// The background music playing now, by resource name ("" when none).
    static std::string Music() {
        AudioSource* bgm = FP_Music::instance ? FP_Music::instance->m_BGM.Get() : nullptr;
        return bgm && bgm->clip() ? bgm->clip()->name() : std::string();
    }
    /// How often the event `name` was sent (event-logging service).
    static size_t Count(const std::string& name) {
        size_t n = 0;
        for (const std::string& e : Events(name)) n += e.rfind(name + " ", 0) == 0;
        return n;
    }
};

TEST_F(WholeLevelTest, TheFirstLevelFromTheTitleToTheNextTargetSelection) {
    Boot("English");
    GameAdvert* ads = GameAdvert::instance;
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->advertVar, 80) << "a fresh install's meter after the loading screen";
    const int gold = UserData::GetGold();
    EXPECT_EQ(gold, StaticData::startGold);

    // The title screen's start button: the first level goes straight to the sketch.
    Tap(UIManager::GetUi(UIID::UI_Main)->transform()->Find("SelectTarget_Btn")->gameObject());
    ASSERT_TRUE(Until([] { return Open(UIID::UI_Draw); }, 2));
    UI_Draw* draw = UI_Draw::instance;
    ASSERT_TRUE(Until(
        [&] {
            if (Showing(draw->m_NextClue_Btn_Obj)) Tap(draw->m_NextClue_Btn_Obj);
            return Showing(draw->m_Finish_Btn_Obj);
        },
        15));
    // A stroke on the mannequin, as a player sketches while reading.
    Drag({500, 1100}, {580, 900}, 10);
    Tap(draw->m_Finish_Btn_Obj);
    EXPECT_EQ(ads->advertVar, 0) << "180 reached the first threshold: the interstitial showed";
    EXPECT_EQ(Count("Show_Interstitial"), 1u);
    ASSERT_TRUE(Until([] { return !MobileAds::IsShowingFullScreen(); }, 5));
    Frames(2);

    // The city through the scope: the one target (it may be running), a shot to the chest.
    ASSERT_TRUE(Open(UIID::UI_Play));
    EXPECT_EQ(Music().rfind("SFX/bg_game", 0), 0u) << "a piece of play music, not " << Music();
    ASSERT_EQ(Living()->childCount(), 1);
    FP_Enemy* target = Person(Living(), 0);
    ASSERT_TRUE(AimAt(*target, false));
    Release();
    ASSERT_TRUE(Until([&] { return target->personState == PersonState::Death; }, 1));
    ASSERT_TRUE(Until([] { return Open(UIID::UI_Win); }, 2.5f));
    EXPECT_EQ(ads->advertVar, 60) << "the won level's step, below the threshold";
    EXPECT_EQ(UserData::GetRecentLevel(), 2) << "the level moves on as the win panel opens";

    // Claim the gold, then on past the gift bar to the next target.
    UI_Win* win = UI_Win::instance;
    ASSERT_TRUE(Until([&] { return Showing(win->m_Draw_Btn_Obj); }, 4));
    Tap(win->m_Draw_Btn_Obj);
    ASSERT_TRUE(Until([&] { return Showing(win->m_NextLevel_Btn_Obj); }, 4));
    Tap(win->m_NextLevel_Btn_Obj);
    ASSERT_TRUE(Until([] { return Open(UIID::UI_SelectTarget); }, 2));
    Frames(30);
    EXPECT_FALSE(Open(UIID::UI_Play));
    EXPECT_FALSE(Open(UIID::UI_Win));
    EXPECT_EQ(Music(), "SFX/bg_ui") << "the menus' music is back";

    // What the level left: 100 gold for the hit, the next level, the gift bar.
    EXPECT_EQ(UserData::GetGold(), gold + 100);
    EXPECT_EQ(UserData::GetRecentLevel(), 2);
    EXPECT_GE(UserData::GetGiftProgress(), StaticData::winGift_MinOdds);
    EXPECT_LT(UserData::GetGiftProgress(), StaticData::winGift_MaxOdds);
    for (const char* first :
         {"First_Login", "First_CloseLogin", "First_Draw", "First_FinishDraw", "First_Play",
          "First_OpneScope", "First_LaunchBullet", "First_Result", "First_Win",
          "First_WinGoSelectTarget", "First_OpenSelectTarget"})
        EXPECT_EQ(Count(first), 1u) << first << " once";
    EXPECT_THAT(Events("FewLevel"), ElementsAre("FewLevel level=1-1"));
    EXPECT_THAT(Events("GameLevel"), ElementsAre("GameLevel Win=level_1"));
    // The level's own events in the order they happened.
    std::vector<std::string> order;
    for (const std::string& e : Events("")) {
        for (const char* name : {"First_Draw ", "First_FinishDraw ", "Show_Interstitial ",
                                 "First_Play ", "First_OpneScope ", "First_LaunchBullet ",
                                 "FewLevel ", "GameLevel ", "First_WinGoSelectTarget "})
            if (e.rfind(name, 0) == 0) order.push_back(e.substr(0, e.find(' ')));
    }
    EXPECT_THAT(order, ElementsAre("First_Draw", "Show_Interstitial", "First_FinishDraw",
                                   "First_Play", "First_OpneScope", "First_LaunchBullet",
                                   "FewLevel", "GameLevel", "First_WinGoSelectTarget"));

    // Headless nothing is drawn, so no interface picture read its pixels from the pack, and the
    // canvases that were not painted hold none either.
    if (art::GetInterfaceArtStats().packed) {
        for (const std::string& path : art::InterfaceArtPaths())
            EXPECT_FALSE(Resources::Load<Sprite>(path)->texture->holdsPixels()) << path;
    }
    int unpainted = 0;
    for (PaintableTexture* p : PaintableTexture::All())
        unpainted += !p->texture()->holdsPixels() && !p->canvas()->blank().holdsPixels();
    EXPECT_EQ(unpainted, int(PaintableTexture::All().size()) - 1) << "one mannequin was painted";
}

}  // namespace
