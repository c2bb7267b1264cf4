// The game's first minute on the real content and scene, headless: the loading panel, the title
// screen, the currency bar and the prompt.
#include <gtest/gtest.h>

#include <unistd.h>
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_player.h"

#include <filesystem>

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/scene/game_scene.h"
#include "game/screens/ui_loading.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_prompt.h"
#include "game/screens/ui_top.h"
#include "game/services/game_advert.h"
#include "game/tables/game_clock.h"
#include "game/tables/static_data.h"
#include "game/ui/ui_manager.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// Boots the packaged game for each test. Starting is left to the test body, so a test can choose
// the language or go through several starts by calling TearDown and SetUp itself.
class FirstMinuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run number gives every SetUp a new folder, including those called inside one test.
        // It is static because gtest builds a new fixture object for each test.
        data = fs::temp_directory_path() /
               ("ss-first-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::remove_all(data);
        GameClock::SetNow({2026, 12, 23, 9, 0, 0});
    }
    /// Boots the game's scene headless on the packaged content, as the program does.
    void Start(const std::string& language = "English") {
        game::BootConfig boot = game::testing::QuietBoot(data);
        boot.seed = 3;
        boot.width = 1080;
        boot.height = 1920;
        boot.systemLanguage = language;
        boot.analytics = true;
        boot.scene = BootScene::Game;
        session = game::testing::BootOrFail(boot);
        ASSERT_TRUE(session);
    }
    void TearDown() override {
        session.reset();
        GameClock::UseSystemClock();
        // The engine's time is global. Without the reset a second start would go on counting, and
        // the opening time measured from zero below would be wrong.
        Time::Reset();
        fs::remove_all(data);
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) session->scene().RunFrame(dt);
    }
    // A slot may be empty, as in the test without the level screens, so a missing panel counts as
    // closed.
    bool Open(UIID id) {
        GameObject* g = UIManager::GetUi(id);
        return g && g->activeSelf();
    }
    static inline int runs = 0;
    fs::path data;
    std::unique_ptr<game::Session> session;
};

TEST_F(FirstMinuteTest, TheMainPanelFollowsTheLoadingBarAfterTwoSecondsWhateverTheFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        Start();
        Frames(1, 1 / fps);
        ASSERT_TRUE(Open(UIID::UI_Loading)) << fps;
        double openedAt = -1;
        // Allows 3 s of game time, which is 90, 180 or 432 frames, and stops at the first frame
        // with the title open. If it never opens, openedAt stays -1 and the check below fails.
        for (int i = 0; i < int(fps * 3) && openedAt < 0; ++i) {
            Frames(1, 1 / fps);
            if (Open(UIID::UI_Main)) openedAt = Time::time();
        }
        // The tolerance is 2.5 frames, so it shrinks with the frame time: about 2.033 ± 0.083 s at
        // 30 frames per second and 2.007 ± 0.017 s at 144.
        EXPECT_NEAR(openedAt, 2.0 + 1 / fps, 2.5 / fps) << fps << " frames per second";
        EXPECT_FALSE(Open(UIID::UI_Loading));
        EXPECT_EQ(UIManager::Instance->curUIID, UIID::UI_Main);
        // Ends this start and prepares a new folder and clock for the next rate. After the last
        // rate the extra SetUp is undone by gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(FirstMinuteTest, EachStartOfTheGameAddsTheLoginStepToTheInterstitialMeter) {
    Start();  // the scene creates the advertising controller
    Frames(1);
    ASSERT_TRUE(Open(UIID::UI_Loading));
    ASSERT_NE(GameAdvert::instance, nullptr);
    // On a fresh profile the meter holds the login step and nothing else, so the step was added
    // exactly once.
    EXPECT_FLOAT_EQ(GameAdvert::instance->advertVar, StaticData::AD_LoginVar);
}

TEST_F(FirstMinuteTest, TheTipIsOneOfTheLanguagesTipsAndTheLabelsSpeakTheSystemLanguage) {
    Start("Russian");
    Frames(1);
    auto* loading = UIManager::GetUi(UIID::UI_Loading)->GetComponent<UI_Loading>();
    const std::string tip = loading->m_LoadingInfo_Text->text;
    // Which tip is picked is left open; the text only has to match one of the infoSum numbered
    // entries in the current language.
    bool known = false;
    for (int i = 0; i < loading->infoSum; ++i)
        known |= tip == UI_Config::Instance->GetTxt("txt_loading_info_" + std::to_string(i));
    EXPECT_TRUE(known) << tip;
    EXPECT_EQ(UserData::GetLang(), "Russian");
    Transform* label =
        UIManager::GetUi(UIID::UI_Main)->transform()->Find("SelectTarget_Btn/txt_main_start");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->GetComponent<Text>()->text,
              UI_Config::Instance->GetTxt("txt_main_start"));
    // Guards the check above, which would also pass if both sides had stayed English.
    EXPECT_NE(UI_Config::Instance->GetTxt("txt_main_start"), "Play");
}

TEST_F(FirstMinuteTest, WithNoTipsTheTextKeepsWhatTheSceneHasThere) {
    Start();
    Frames(1);
    auto* loading = UIManager::GetUi(UIID::UI_Loading)->GetComponent<UI_Loading>();
    // Closed first so that the second OpenUI is a real opening and runs the choice of a tip again,
    // this time with none to choose from.
    UIManager::CloseUI(loading->gameObject(), false);
    loading->infoSum = 0;
    loading->m_LoadingInfo_Text->text = "as laid out";
    UIManager::OpenUI(UIID::UI_Loading, UIID::UI_None);
    EXPECT_EQ(loading->m_LoadingInfo_Text->text, "as laid out");
}

TEST_F(FirstMinuteTest, TheIntroShowsTheTitleThenTheButtonAndTheButtonStartsTheFirstLevel) {
    Start();
    auto* game = GameObject::Create("FP_Game")->AddComponent<FP_Game>();
    game->targetID = 7;
    Frames(1);
    // A bare panel takes the slot of the drawing screen, so the test can see it being opened
    // without running the real one.
    GameObject* draw =
        GameObject::CreateUI("UI_Draw", UIManager::Instance->transform()->parent(), false);
    draw->AddComponent<UIParent>();
    UIManager::Instance->Uis[Index(UIID::UI_Draw)] = draw;
    auto* main = UIManager::GetUi(UIID::UI_Main)->GetComponent<UI_Main>();
    // The loading panel is closed by hand and the title opened at once, so the frame counts below
    // start at this opening and not at the end of the loading bar.
    UIManager::CloseUI(UIManager::GetUi(UIID::UI_Loading), false);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    EXPECT_FALSE(main->m_Main_Anim_Obj->activeSelf());
    EXPECT_FALSE(main->m_SelectTarget_Btn_Obj->activeSelf());
    Frames(19);  // 0.32 s
    EXPECT_TRUE(main->m_Main_Anim_Obj->activeSelf());
    EXPECT_FALSE(main->m_SelectTarget_Btn_Obj->activeSelf());
    // The two samples bracket the order: the title is there by 0.32 s, while the button comes
    // after that and by 0.92 s.
    Frames(36);  // 0.92 s
    EXPECT_TRUE(main->m_SelectTarget_Btn_Obj->activeSelf());

    // A fresh profile is on level 1 of mode 1: the button goes straight into the level.
    main->OnClick_SelectTarget_Btn();
    // Hidden by the click itself, before another frame runs, so a second press can't start the
    // level twice.
    EXPECT_FALSE(main->m_SelectTarget_Btn_Obj->activeSelf());
    // 32 frames are about 0.53 s, enough for the start animation to end at scale 2.5 and a tilt of
    // 10 degrees and for the panels to change over.
    Frames(32);
    EXPECT_EQ(game->targetID, 0) << "the first level's own target: the assignment was made";
    EXPECT_TRUE(draw->activeSelf());
    EXPECT_FALSE(main->gameObject()->activeSelf());
    EXPECT_NEAR(main->m_Main_Anim_Obj->transform()->localScale().x, 2.5f, 1e-3);
    EXPECT_NEAR(main->m_Main_Anim_Obj->transform()->localEulerAngles().z, 10, 1e-2);
}

TEST_F(FirstMinuteTest, EveryOpeningOfTheMainPanelRebuildsTheBackdropOfTargetZero) {
    Start();
    FP_GameTra* tra = FP_GameTra::instance;
    FP_Game* game = FP_Game::instance;
    ASSERT_NE(tra, nullptr) << "the scene holds the level world";
    ASSERT_NE(game, nullptr);
    ASSERT_NE(FP_Player::instance, nullptr);
    Frames(1);
    // Keeps the first opening's city so that the second can be compared with it as an object, not
    // just by its template.
    Ref<GameObject> city;
    for (int opening = 1; opening <= 2; ++opening) {
        // Undoes by hand what an opening sets up: another target, a raised weapon and a figure in
        // the person holder. Otherwise the checks after the second opening could pass on what the
        // first one left.
        game->targetID = 5;
        FP_Player::instance->OnShow_Weapon_True();
        GameObject::Create("Bystander", tra->m_Person_Tra.Get());
        UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
        EXPECT_EQ(tra->m_Person_Tra->childCount() + tra->m_Enemy_Tra->childCount(), 0)
            << "the holders are cleared and no crowd is built";
        EXPECT_EQ(game->targetID, 0);
        ASSERT_TRUE(game->m_City_Obj) << "the city of target 0";
        EXPECT_EQ(game->m_City_Obj->templatePath(), UI_Config::GetTargetData(0)->cityUrl);
        if (opening == 2) {
            EXPECT_EQ(game->m_City_Obj.Get(), city.Get()) << "kept, not rebuilt";
        }
        city = game->m_City_Obj;
        EXPECT_FALSE(FP_Player::instance->animator->GetBool(FP_Player::Anim_Show))
            << "the weapon goes down";
        // One second lets the lowering animation finish; the weapon object is switched off only
        // after it, while the animator flag changes at once.
        Frames(60);
        ASSERT_TRUE(FP_Player::instance->m_Weapon_Obj);
        EXPECT_FALSE(FP_Player::instance->m_Weapon_Obj->activeSelf()) << "and out of sight";
        UIManager::CloseUIByID(UIID::UI_Main);  // as the way back from the pause screen does
    }
}

TEST_F(FirstMinuteTest, OnALaterLevelTheButtonOpensTheTargetSelectionInstead) {
    Start();
    FP_Game* game = FP_Game::instance;
    ASSERT_NE(game, nullptr);
    Frames(1);
    // The level decides where the button leads: level 1 goes straight to the drawing screen, level
    // 2 to the target selection.
    UserData::SetRecentLevel(2);
    GameObject* select =
        GameObject::CreateUI("UI_SelectTarget", UIManager::Instance->transform()->parent(), false);
    select->AddComponent<UIParent>();
    UIManager::Instance->Uis[Index(UIID::UI_SelectTarget)] = select;
    auto* main = UIManager::GetUi(UIID::UI_Main)->GetComponent<UI_Main>();
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    game->targetID = 7;  // (the backdrop made it 0)
    main->OnClick_SelectTarget_Btn();
    Frames(32);
    EXPECT_EQ(game->targetID, 7) << "no assignment before a target is picked";
    EXPECT_TRUE(select->activeSelf());
    EXPECT_FALSE(main->gameObject()->activeSelf());
}

TEST_F(FirstMinuteTest, WithoutTheLevelScreensTheButtonLeavesTheTitleAsItWas) {
    for (int level : {1, 2}) {  // straight into the level, or through the target selection
        Start();
        Frames(1);
        UserData::SetRecentLevel(level);
        // A scene without the level screens.
        UIManager::Instance->Uis[Index(UIID::UI_SelectTarget)] = {};
        UIManager::Instance->Uis[Index(UIID::UI_Draw)] = {};
        auto* main = UIManager::GetUi(UIID::UI_Main)->GetComponent<UI_Main>();
        UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
        // One second is past the 0.92 s by which the intro shows the button, so the click comes on
        // a finished title.
        Frames(60);
        main->OnClick_SelectTarget_Btn();
        Frames(32);
        EXPECT_FALSE(Open(UIID::UI_Prompt)) << level;
        // Together with the 32 frames above this makes about 1.5 s, time for the title to come
        // back to its resting scale and angle.
        Frames(60);
        EXPECT_TRUE(main->gameObject()->activeSelf()) << level;
        EXPECT_TRUE(main->m_SelectTarget_Btn_Obj->activeSelf()) << "the button is back";
        EXPECT_NEAR(main->m_Main_Anim_Obj->transform()->localScale().x, 1, 0.05) << "not 2.5";
        const float z = main->m_Main_Anim_Obj->transform()->localEulerAngles().z;
        // Angles read from 0 to 360, so a small tilt to the other side shows as a large number:
        // 359.5 gives min(359.5, 0.5) = 0.5 and passes.
        EXPECT_LT(std::min(z, 360 - z), 1.0f) << "the start's tilt is undone";
        // Removes the folder too, so the pass for level 2 boots on a fresh profile under the same
        // path.
        TearDown();
    }
}

TEST_F(FirstMinuteTest, TheCurrencyBarSitsOnItsPanelAndShowsFragmentsOnlyOverEquipmentAndGifts) {
    Start();
    Frames(1);
    GameObject* barObj = UIManager::GetUi(UIID::UI_Top);
    auto* bar = barObj->GetComponent<UI_Top>();
    GameObject* main = UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    EXPECT_TRUE(barObj->activeSelf());
    // The bar moves among the siblings to the place right after the panel it belongs to, and moves
    // again when another panel opens.
    EXPECT_EQ(barObj->transform()->GetSiblingIndex(), main->transform()->GetSiblingIndex() + 1);
    EXPECT_TRUE(bar->m_Gold_Obj->activeSelf());
    EXPECT_FALSE(bar->m_WeaponDebris_Obj->activeSelf()) << "over the title screen only gold shows";

    GameObject* equip = GameObject::CreateUI("UI_Equip", barObj->transform()->parent(), false);
    // This link is what makes a panel bring the currency bar along when it opens.
    equip->AddComponent<UIParent>()->UI_Top_Obj = barObj;
    UIManager::Instance->Uis[Index(UIID::UI_Equip)] = equip;
    UserData::SetGold(12000);
    UserData::SetScopeDebris(35);
    UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
    EXPECT_EQ(barObj->transform()->GetSiblingIndex(), equip->transform()->GetSiblingIndex() + 1);
    for (GameObject* g : {bar->m_WeaponDebris_Obj.Get(), bar->m_ScopeDebris_Obj.Get(),
                          bar->m_PendantDebris_Obj.Get()})
        EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(bar->m_GoldNum_Text->text, "12000");
    EXPECT_EQ(bar->m_ScopeDebrisNum_Text->text, "35");

    // Spending doesn't notify the bar. The text stays at 12000 until the bar reads the profile
    // again, then shows 12000 - 500 = 11500.
    UserData::SubGold(500);
    EXPECT_EQ(bar->m_GoldNum_Text->text, "12000");
    Frames(2);  // the next physics step polls
    EXPECT_EQ(bar->m_GoldNum_Text->text, "11500");
}

TEST_F(FirstMinuteTest, TheFragmentCountersShowOverEquipmentAndGiftsOnlyAndHiddenOnesAreNotPolled) {
    Start();
    Frames(1);
    GameObject* barObj = UIManager::GetUi(UIID::UI_Top);
    auto* bar = barObj->GetComponent<UI_Top>();
    struct Case {
        UIID over;
        bool fragments;
    } cases[] = {{UIID::UI_Play, false},
                 {UIID::UI_Equip, true},
                 {UIID::UI_Gift, true},
                 {UIID::UI_Win, false}};
    for (const Case& c : cases) {
        GameObject* panel = GameObject::CreateUI("Panel", barObj->transform()->parent(), false);
        panel->AddComponent<UIParent>()->UI_Top_Obj = barObj;
        UIManager::Instance->Uis[Index(c.over)] = panel;
        // Two amounts separate the two ways a text is written: 3 is there before the opening,
        // which fills in every counter, and 7 comes later, when only the polling of visible groups
        // can pick it up.
        UserData::SetWeaponDebris(3);
        UIManager::OpenUI(c.over, UIID::UI_None);
        for (GameObject* g : {bar->m_WeaponDebris_Obj.Get(), bar->m_ScopeDebris_Obj.Get(),
                              bar->m_PendantDebris_Obj.Get()})
            EXPECT_EQ(g->activeSelf(), c.fragments) << int(c.over);
        EXPECT_TRUE(bar->m_Gold_Obj->activeSelf()) << int(c.over);
        EXPECT_EQ(bar->m_WeaponDebrisNum_Text->text, "3") << "every amount is written";
        UserData::SetWeaponDebris(7);
        Frames(2);
        EXPECT_EQ(bar->m_WeaponDebrisNum_Text->text, c.fragments ? "7" : "3") << int(c.over);
        // Closing the panel hides the bar with it, so each case opens the bar anew.
        UIManager::CloseUI(panel, false);
        EXPECT_FALSE(barObj->activeSelf());
    }

    // The gold group is left as the scene has it; a hidden group is not polled.
    bar->m_Gold_Obj->SetActive(false);
    // The gift slot still holds the panel made in the loop, with its link to the bar.
    UIManager::OpenUI(UIID::UI_Gift, UIID::UI_None);
    EXPECT_FALSE(bar->m_Gold_Obj->activeSelf());
    const std::string shown = bar->m_GoldNum_Text->text;
    UserData::AddGold(250);
    Frames(2);
    EXPECT_EQ(bar->m_GoldNum_Text->text, shown);
}

TEST_F(FirstMinuteTest, APromptShownAgainShowsOnlyTheNewMessageAndRestartsItsTimer) {
    Start();
    Frames(1);
    UIManager::CloseUI(UIManager::GetUi(UIID::UI_Loading), false);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    GameObject* obj = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    auto* prompt = obj->GetComponent<UI_Prompt>();
    // The number selects the child of the message holder to show, so Init(0) later must also hide
    // child 2.
    prompt->Init(2);
    EXPECT_EQ(UIManager::Instance->curUIID, UIID::UI_Main) << "the prompt never becomes current";
    Frames(40);
    UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    prompt->Init(0);
    Transform* messages = prompt->m_PromptText_Tra.Get();
    EXPECT_TRUE(messages->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(messages->GetChild(2)->gameObject()->activeSelf());
    // 95 frames after the first message but only 55, about 0.92 s, after the second. A timer still
    // running from the first would have closed the prompt by now, since it closes within 65
    // frames.
    Frames(55);
    EXPECT_TRUE(obj->activeSelf()) << "the timer started again at the second message";
    Frames(10);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(UIManager::Instance->curUIID, UIID::UI_Main);
}

}  // namespace
