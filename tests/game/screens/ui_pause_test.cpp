// The pause panel: the pause it holds, its switches, the language list, and the ways out.
#include "game/screens/ui_pause.h"

#include "engine/ads/ads.h"
#include "engine/ui/ui.h"
#include "game/content/text_node.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_draw.h"
#include "game/world/fp_game.h"
#include "tests/game/screens/progression_fixture.h"

namespace game {
namespace {

using namespace engine;

// Drives the pause panel through clicks and checks the result on the panel's objects, in the
// controller's gameState and in the stored settings. A test calls Start for a launch, usually puts
// a screen underneath, and then opens the panel through OpenPause. The screen underneath matters,
// because restart rebuilds the level over the shooting screen but only closes the panel over the
// drawing screen. Tests that need a second situation close the earlier screen or start again, so
// that state from the first part does not decide the second.
class PauseTest : public testing::ProgressionTest {
protected:
    // Runs one frame after opening, so callers read the panel as it stands after an update and not
    // straight from Open.
    UI_Pause* OpenPause() {
        auto* pause = Open<UI_Pause>(UIID::UI_Pause);
        Frames(1);
        return pause;
    }
    // The search starts at the parent of the UIManager's transform, so the path has to begin with
    // the panel's own name, as in "UI_Pause/UI_Obj/txt_pause_title". A path that finds nothing
    // gives null.
    static Text* Label(const std::string& path) {
        Transform* t = UIManager::Instance->transform()->parent()->Find(path);
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
};

TEST_F(PauseTest, OpeningPausesTheLevelAndGoingBackResumesItOverEitherScreen) {
    Start();
    FP_Game* controller = &Controller();
    for (UIID under : {UIID::UI_Play, UIID::UI_Draw}) {
        SCOPED_TRACE(int(under));
        GameObject* screen = StandInPanel(under, true);
        UI_Pause* pause = OpenPause();
        EXPECT_EQ(controller->gameState, GameState::Pause);
        Click(pause->m_Close_Btn_Obj.Get());
        EXPECT_FALSE(Shown(UIID::UI_Pause));
        EXPECT_EQ(controller->gameState, GameState::Playing);
        EXPECT_TRUE(Shown(screen));
        // Removes this pass's screen, so the next pass has only its own one under the panel.
        UIManager::CloseUI(screen, false);
    }
}

TEST_F(PauseTest, EachSwitchTogglesItsSettingAndTwiceLeavesItOnAndDrawnOn) {
    Start();
    UI_Pause* pause = OpenPause();
    // One row per switch. The panel's shared sprites 0 and 1 are the off and on backgrounds, while
    // each switch brings its own off and on icons.
    struct Case {
        GameObject* button;
        bool (*isOn)();
        std::shared_ptr<Sprite> iconOff, iconOn;
        const char* key;
    } cases[] = {
        {pause->m_Sound_Btn_Obj.Get(), UserData::IsOpenSound, pause->m_Btn_Sprites[2],
         pause->m_Btn_Sprites[3], "sound"},
        {pause->m_Shake_Btn_Obj.Get(), UserData::IsOpenShake, pause->m_ShakeIcon_Sprites[0],
         pause->m_ShakeIcon_Sprites[1], "Shake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Transform* back = c.button->transform()->GetChild(0);
        // Checks the whole look of a switch for one state. Under the background, child 0 is active
        // when on and child 1 when off; the icon is the button's second child, beside the
        // background.
        auto drawnAs = [&](bool on) {
            EXPECT_EQ(back->gameObject()->GetComponent<Image>()->sprite,
                      pause->m_Btn_Sprites[on ? 1 : 0]);
            EXPECT_EQ(back->GetChild(0)->gameObject()->activeSelf(), on);
            EXPECT_EQ(back->GetChild(1)->gameObject()->activeSelf(), !on);
            EXPECT_EQ(c.button->transform()->GetChild(1)->gameObject()->GetComponent<Image>()->sprite,
                      on ? c.iconOn : c.iconOff);
        };
        drawnAs(true);
        Click(c.button);
        EXPECT_FALSE(c.isOn());
        // The stored value is inverted: 1 means off and 0 means on. The default passed to GetInt
        // is the opposite of the expected value, here 0 against 1, so a key that was not written
        // fails the check.
        EXPECT_EQ(Prefs::GetInt(c.key, 0), 1);
        drawnAs(false);
        Click(c.button);
        EXPECT_TRUE(c.isOn());
        EXPECT_EQ(Prefs::GetInt(c.key, 1), 0);
        drawnAs(true);
    }
}

TEST_F(PauseTest, TheLanguageListOffersEveryLanguageAndAChoiceRetranslatesAtOnceAndStays) {
    Start("Russian");
    // The first level's drawing screen, its first clue on show.
    FP_Game::instance->SetTargetID();
    ASSERT_TRUE(Shown(UIID::UI_Draw));
    // Gives the screen time to reveal its first clue, which the check on curClueNum below depends
    // on.
    Seconds(1.2f);
    UI_Draw* draw = UI_Draw::instance;
    ASSERT_GE(draw->curClueNum, 1);
    // curClueNum counts from one, so the latest clue sits one lower in the list: a count of 1
    // reads index 0.
    const ClueData* clue = UI_Config::GetClueData(draw->clueList[size_t(draw->curClueNum - 1)]);
    ASSERT_NE(clue, nullptr);
    // Keeps the key and not the translated text, so the same clue can be looked up again after the
    // language changes.
    const std::string clueKey = clue->info;
    EXPECT_EQ(draw->m_Clue_Info_Text->text, UI_Config::Instance->GetTxt_Clue(clueKey));

    UI_Pause* pause = OpenPause();
    Dropdown* list = pause->m_Language_Dropdown.Get();
    // Has to hold before the loop, which uses each row's id as an index into the options. That the
    // id is also the option's index is what lets the dropdown's value be compared with a language
    // id.
    ASSERT_EQ(list->options.size(), UI_Config::langConfig->langs.size());
    for (const LanguageData& row : UI_Config::langConfig->langs)
        EXPECT_EQ(list->options[size_t(row.id)].text, row.name);
    EXPECT_EQ(list->value(), UI_Config::GetLanguageData("Russian")->id);
    EXPECT_EQ(list->captionText->text, "Русский");

    // The player opens the list and picks Chinese.
    Click(list->gameObject());
    ASSERT_TRUE(list->IsExpanded());
    const LanguageData* chinese = UI_Config::GetLanguageData("ChineseSimplified");
    const int chineseId = chinese->id;  // the record goes with this launch's tables
    // The open list names its rows by index and caption, so id 1 with the name X would be found as
    // "Item 1: X".
    Transform* item = list->listObject()->transform()->Find(
        "Viewport/Content/Item " + std::to_string(chinese->id) + ": " + chinese->name);
    ASSERT_NE(item, nullptr);
    Click(item->gameObject());
    EXPECT_EQ(UserData::GetLang(), "ChineseSimplified");
    const std::string chineseClue = UI_Config::Instance->GetTxt_Clue(clueKey);
    EXPECT_EQ(draw->m_Clue_Info_Text->text, chineseClue) << "the clue under the panel, at once";
    const std::string title = UI_Config::Instance->GetTxt("txt_pause_title");
    EXPECT_EQ(Label("UI_Pause/UI_Obj/txt_pause_title")->text, title);
    // Shows that the title really changed; the comparison above would also pass if both sides had
    // stayed Russian.
    EXPECT_NE(title, "Пауза");
    // Every label, shown or not, speaks the new language.
    for (const auto& node : UI_Config::textnodes) {
        TextNode* n = node.Get();
        // An entry may no longer resolve to a node, and such entries have no label to compare.
        if (!n) continue;
        EXPECT_EQ(n->gameObject()->GetComponent<Text>()->text,
                  SelfTranslatedText(n->gameObject()->name()))
            << n->gameObject()->name();
    }
    // The text is already right after the choice, so a marker is needed to show that closing the
    // panel writes the clue again.
    draw->m_Clue_Info_Text->text = "stale";
    Click(pause->m_Close_Btn_Obj.Get());
    EXPECT_EQ(draw->m_Clue_Info_Text->text, chineseClue) << "and again when the panel closes";

    Start("Russian");  // the next launch on the same profile
    // Start asked for Russian, yet the language saved by the player wins over it.
    EXPECT_EQ(UserData::GetLang(), "ChineseSimplified");
    EXPECT_EQ(Label("UI_Pause/UI_Obj/txt_pause_title")->text, title);
    EXPECT_EQ(OpenPause()->m_Language_Dropdown->value(), chineseId);
}

TEST_F(PauseTest, RestartRebuildsTheLevelOnlyOverTheShootingScreen) {
    Start();
    FP_Game* controller = &Controller();
    int restarts = 0;
    // Swaps the rebuild for a counter, so the test sees whether the panel asked for a restart
    // without a level being built.
    progression::World().restartPlay = [&] { ++restarts; };
    GameObject* draw = StandInPanel(UIID::UI_Draw, true);
    Click(OpenPause()->m_RestartGame_Btn_Obj.Get());
    EXPECT_EQ(restarts, 0) << "over the drawing screen restart only closes the panel";
    EXPECT_FALSE(Shown(UIID::UI_Pause));
    UIManager::CloseUI(draw, false);

    StandInPanel(UIID::UI_Play, true);
    Click(OpenPause()->m_RestartGame_Btn_Obj.Get());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(controller->gameState, GameState::Playing);
    EXPECT_FALSE(Shown(UIID::UI_Pause));
}

TEST_F(PauseTest, BackToTheMainScreenLeavesTheLevelBehind) {
    Start();
    GameObject* play = StandInPanel(UIID::UI_Play, true);
    GameObject* draw = StandInPanel(UIID::UI_Draw, true);
    // Closes the main screen first, so finding it shown at the end proves that the button opened
    // it.
    UIManager::CloseUIByID(UIID::UI_Main);
    Click(OpenPause()->m_ReturnMain_Btn_Obj.Get());
    EXPECT_FALSE(Shown(UIID::UI_Pause));
    EXPECT_FALSE(Shown(play));
    EXPECT_FALSE(Shown(draw));
    EXPECT_TRUE(Shown(UIID::UI_Main));
    EXPECT_EQ(UIManager::Instance->curUIID, UIID::UI_Main);
}

TEST_F(PauseTest, TheContentMakesRoomForTheLargeBannerOnlyWhenOneCanShow) {
    for (bool isOffline : {true, false}) {
        SCOPED_TRACE(isOffline ? "offline" : "online");
        // Set before Start so that the launch already runs under this condition.
        offline = isOffline;
        Start("English", !isOffline);
        Seconds(0.3f);
        UI_Pause* pause = OpenPause();
        const Vec3 at = pause->m_UI_Obj->transform()->position();
        // Online the card moves by uiPos scaled with 1 - screenVar: a screenVar of 0.75 would
        // shift it by a quarter of uiPos, and 1 would leave it in place.
        const Vec3 expected =
            isOffline ? pause->uiStartPos : pause->uiStartPos - pause->uiPos * (1 - UI_Config::screenVar);
        EXPECT_NEAR(at.y, expected.y, 0.01f);
        if (isOffline) continue;
        EXPECT_LT(at.y, pause->uiStartPos.y) << "down, clear of the banner at the top";
        Seconds(0.3f);
        Rect banner;
        ASSERT_TRUE(MobileAds::BannerRect(AdPosition::Top, banner));
        EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Bottom, banner));
        // The y axis points up, so this compares the card's top edge with the banner's bottom
        // edge.
        EXPECT_LE(pause->m_UI_Obj->rectTransform()->worldRect().max().y, banner.y)
            << "the card stays below the large banner";
        // Closing the panel also swaps the banners: the one at the top goes and the one at the
        // bottom returns.
        Click(pause->m_Close_Btn_Obj.Get());
        Seconds(0.3f);
        EXPECT_TRUE(MobileAds::BannerRect(AdPosition::Bottom, banner));
        EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Top, banner));
    }
}

}  // namespace
}  // namespace game
