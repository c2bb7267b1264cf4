/*
 * Checks how panels are opened, closed and asked to go back through the manager's static calls,
 * which act on one shared instance. The fixture builds a root with thirteen inactive panels, fills
 * the manager's id table, and activates the manager last. Opening records the panel's own id and
 * its opener's, raises it among its siblings and updates the current id; closing uses the recorded
 * opener to choose the next current id. Tests read that state from the panels and the manager,
 * running frames where a wait or a key press is involved.
 */
#include "game/ui/ui_manager.h"
#include "tests/fixtures/log_capture.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

using namespace engine;
using namespace game;

namespace {

// Counts the calls made by the manager, so a test can tell whether a panel was opened twice or
// which one was asked to go back.
struct Panel : UIParent {
    int opened = 0;
    /// Whether the panel has a way back; a panel with one closes itself, as its button would.
    bool hasBack = false;
    int backs = 0;
    void OpenPanel() override {
        ++opened;
        // The base call is kept so that the panel still opens as an ordinary UIParent would.
        UIParent::OpenPanel();
    }
    bool OnBack() override {
        ++backs;
        // Closing without animation hides the panel within the call, so a test can check it right
        // after the key press.
        if (hasBack) UIManager::CloseUI(gameObject(), false);
        // The result tells the manager whether the request was handled; false leaves the panel
        // open.
        return hasBack;
    }
};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        root = GameObject::CreateUI("UIRoot");
        // The manager is created inactive because its table and isLoadedDone must be in place
        // before its first frame.
        GameObject* mgrObj = GameObject::Create("UIManager", root->transform(), false);
        mgr = mgrObj->AddComponent<UIManager>();
        // 15 entries: ids 0..14; 13 and 14 stay empty.
        mgr->Uis.resize(15);
        for (int id = 0; id < 13; ++id) {
            GameObject* p =
                GameObject::CreateUI("Panel" + std::to_string(id), root->transform(), false);
            panels[id] = p->AddComponent<Panel>();
            mgr->Uis[size_t(id)] = p;
        }
        // The callback reads the fixture's flag anew on each call, so a test can finish the
        // loading at a moment it chooses.
        mgr->isLoadedDone = [this] { return loaded; };
        mgrObj->SetActive(true);
        scene.RunFrame(1.0f / 60);  // Start: Instance set, the wait begins
    }
    Scene scene;
    GameObject* root = nullptr;
    UIManager* mgr = nullptr;
    Panel* panels[13] = {};
    bool loaded = false;
};

TEST_F(UIManagerTest, ContentLoadedBeforeTheFirstFrameOpensTheLoadingPanelOnThatFrame) {
    Scene other;
    GameObject* r = GameObject::CreateUI("Root");
    GameObject* loading = GameObject::CreateUI("Loading", r->transform(), false);
    loading->AddComponent<Panel>();
    GameObject* m = GameObject::Create("UIManager", r->transform(), false);
    auto* manager = m->AddComponent<UIManager>();
    manager->Uis.resize(4);
    // Four entries are enough here, since the loading panel's id is below 4; the rest of the table
    // stays empty.
    manager->Uis[Index(UIID::UI_Loading)] = loading;
    manager->isLoadedDone = [] { return true; };
    m->SetActive(true);
    other.RunFrame(1.0f / 60);
    EXPECT_TRUE(loading->activeSelf());
    UIManager::Instance = mgr;  // hand the singleton back to the fixture's manager
}

TEST_F(UIManagerTest, TheLoadingPanelOpensOnTheFirstFrameTheContentIsLoaded) {
    // These frames prove that the manager keeps waiting and does not open the panel after some
    // number of frames.
    for (int i = 0; i < 5; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(panels[Index(UIID::UI_Loading)]->gameObject()->activeSelf());
    loaded = true;
    scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(panels[Index(UIID::UI_Loading)]->gameObject()->activeSelf());
    EXPECT_EQ(panels[Index(UIID::UI_Loading)]->opened, 1);
    EXPECT_EQ(mgr->curUIID, UIID::UI_Loading);
}

TEST_F(UIManagerTest, OpenRecordsIdsMovesTheBarOnTopAndRunsOpenPanelEachTime) {
    GameObject* obj = UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
    ASSERT_EQ(obj, panels[Index(UIID::UI_Win)]->gameObject());
    EXPECT_EQ(panels[Index(UIID::UI_Win)]->siruiid, UIID::UI_Win);
    EXPECT_EQ(panels[Index(UIID::UI_Win)]->fromuiid, UIID::UI_None);
    // Later siblings are drawn over earlier ones, so the last index puts the panel on top of the
    // others under the root.
    EXPECT_EQ(obj->transform()->GetSiblingIndex(), root->transform()->childCount() - 1);
    UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
    EXPECT_EQ(panels[Index(UIID::UI_Win)]->opened, 2) << "opening an open panel repeats every step";
}

TEST_F(UIManagerTest, RefusedIdsChangeNothing) {
    // A known current panel is set first, so a refused id that still altered curUIID would show
    // up.
    UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
    // The ids cover three kinds of refusal: below the table (-1), inside it but empty (13 and 14),
    // and past its 15 entries (15 and 99).
    for (int id : {-1, 13, 14, 15, 99}) {
        EXPECT_EQ(UIManager::OpenUI(id, UIID::UI_None), nullptr) << id;
        EXPECT_EQ(mgr->curUIID, UIID::UI_Equip) << id;
    }
}

TEST_F(UIManagerTest, ThePromptNeverBecomesCurrentAndClosingItMakesMainCurrent) {
    UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
    GameObject* prompt = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(mgr->curUIID, UIID::UI_Equip);
    UIManager::CloseUI(prompt, false);
    // Main becomes current although Equip was current before and this test never opened Main: the
    // id follows the prompt's opener, which is none.
    EXPECT_EQ(mgr->curUIID, UIID::UI_Main);
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(UIManagerTest, ClosingMakesTheOpenerCurrentOrMainWhenOpenedFromNoPanel) {
    struct Case {
        UIID from, current;
    } cases[] = {{UIID::UI_None, UIID::UI_Main}, {UIID::UI_Play, UIID::UI_Play}};
    // With no opener the current id falls back to Main. With Play as opener it returns to Play,
    // even though Play itself is not open, so curUIID is a record and not proof that a panel is
    // active.
    for (const Case& c : cases) {
        GameObject* pause = UIManager::OpenUI(UIID::UI_Pause, c.from);
        EXPECT_EQ(mgr->curUIID, UIID::UI_Pause);
        UIManager::CloseUIByID(UIID::UI_Pause);
        EXPECT_FALSE(pause->activeSelf()) << "closed at once";
        EXPECT_EQ(mgr->curUIID, c.current) << int(c.from);
    }
}

TEST_F(UIManagerTest, TheCurrencyBarOpensRightAfterItsPanelAndSeesItAsCurrent) {
    struct Bar : UIParent {
        UIID seen = UIID::UI_None;
        void OpenPanel() override {
            // The id is noted before the base call, so it shows what was current at the moment the
            // bar was opened.
            seen = UIManager::Instance->curUIID;
            UIParent::OpenPanel();
        }
    };
    GameObject* barObj = panels[Index(UIID::UI_Top)]->gameObject();
    Destroy(panels[Index(UIID::UI_Top)]);
    // A frame passes between removing the old Panel and adding Bar, so the object carries one
    // panel component. From here on the test goes through barObj, because the pointer in panels
    // refers to a destroyed component.
    scene.RunFrame(1.0f / 60);
    Bar* bar = barObj->AddComponent<Bar>();
    panels[Index(UIID::UI_Equip)]->UI_Top_Obj = barObj;
    GameObject* equip = UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
    EXPECT_TRUE(barObj->activeSelf());
    EXPECT_EQ(bar->seen, UIID::UI_Equip);
    EXPECT_EQ(barObj->transform()->GetSiblingIndex(), equip->transform()->GetSiblingIndex() + 1);

    UIManager::CloseUI(equip, false);
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_FALSE(equip->activeSelf());
}

TEST_F(UIManagerTest, ClosingAnInactivePanelOnlyHidesItsBar) {
    GameObject* barObj = panels[Index(UIID::UI_Top)]->gameObject();
    panels[Index(UIID::UI_Pause)]->UI_Top_Obj = barObj;
    // The bar is shown by hand while its panel stays closed; the close call must still hide it,
    // but start no closing sequence for the panel.
    barObj->SetActive(true);
    UIManager::CloseUI(panels[Index(UIID::UI_Pause)]->gameObject(), false);
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_EQ(panels[Index(UIID::UI_Pause)]->RunningSequences(), 0u);
}

TEST_F(UIManagerTest, AnimatedCloseWaitsHalfASecond) {
    GameObject* win = UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
    UIManager::CloseUI(win, true);
    // 29 frames are about 0.483 seconds, just short of the half second. The two frames after them
    // bring it to 0.517, which leaves room for rounding in the summed frame times.
    for (int i = 0; i < 29; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(win->activeSelf());
    scene.RunFrame(1.0f / 60);
    scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(win->activeSelf());
}

TEST_F(UIManagerTest, ClosingANonPanelOnlyLogs) {
    fixtures::LogCapture log;
    GameObject* plain = GameObject::Create("JustAnObject");
    UIManager::CloseUI(plain, false);
    // Capturing ends before the line is read, so nothing logged later can replace it.
    log.Stop();
    const std::string line = log.Last();
    EXPECT_EQ(line, "关闭的界面的名称:JustAnObject");
    EXPECT_TRUE(plain->activeSelf());
}

TEST_F(UIManagerTest, TheBackKeyAsksOnlyTheTopMostPanelAndNeverTheBarOrAPrompt) {
    // Of the four panels opened below, Equip alone can close itself. The bar and the prompt lie
    // above it and must be passed over, while Main lies below it and must not be reached by the
    // same press.
    panels[Index(UIID::UI_Equip)]->hasBack = true;
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
    UIManager::OpenUI(UIID::UI_Top, UIID::UI_None);
    UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);  // drawn on top, but never current

    // Input is static state shared between tests, so it is cleared here and again at the end to
    // keep the key press from leaking.
    Input::Reset();
    Input::InjectKeyDown(KeyCode::Escape);
    Input::BeginFrame();  // the boot's frame hook; this bare scene has none
    scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(panels[Index(UIID::UI_Equip)]->gameObject()->activeSelf()) << "Esc closed it";
    EXPECT_EQ(panels[Index(UIID::UI_Top)]->backs + panels[Index(UIID::UI_Prompt)]->backs, 0);
    EXPECT_EQ(panels[Index(UIID::UI_Main)]->backs, 0) << "one press, one panel";

    // The title screen has no way back: the key asks it and nothing happens.
    EXPECT_FALSE(UIManager::Back());
    EXPECT_EQ(panels[Index(UIID::UI_Main)]->backs, 1);
    EXPECT_TRUE(panels[Index(UIID::UI_Main)]->gameObject()->activeSelf());
    UIManager::CloseUIByID(UIID::UI_Main);
    UIManager::CloseUIByID(UIID::UI_Top);
    UIManager::CloseUIByID(UIID::UI_Prompt);
    EXPECT_FALSE(UIManager::Back()) << "no panel open";
    Input::Reset();
}

}  // namespace
