#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

struct Panel : UIParent {
    int opened = 0;
    void OpenPanel() override {
        ++opened;
        UIParent::OpenPanel();
    }
};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        root = GameObject::CreateUI("UIRoot");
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
    manager->Uis[UI_Loading] = loading;
    manager->isLoadedDone = [] { return true; };
    m->SetActive(true);
    other.RunFrame(1.0f / 60);
    EXPECT_TRUE(loading->activeSelf());
    UIManager::Instance = mgr;  // hand the singleton back to the fixture's manager
}

TEST_F(UIManagerTest, TheLoadingPanelOpensOnTheFirstFrameTheContentIsLoaded) {
    for (int i = 0; i < 5; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(panels[UI_Loading]->gameObject()->activeSelf());
    loaded = true;
    scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(panels[UI_Loading]->gameObject()->activeSelf());
    EXPECT_EQ(panels[UI_Loading]->opened, 1);
    EXPECT_EQ(mgr->curUIID, UI_Loading);
}

TEST_F(UIManagerTest, OpenRecordsIdsMovesTheBarOnTopAndRunsOpenPanelEachTime) {
    GameObject* obj = UIManager::OpenUI(UI_Win, UI_None);
    ASSERT_EQ(obj, panels[UI_Win]->gameObject());
    EXPECT_EQ(panels[UI_Win]->siruiid, UI_Win);
    EXPECT_EQ(panels[UI_Win]->fromuiid, UI_None);
    EXPECT_EQ(obj->transform()->GetSiblingIndex(), root->transform()->childCount() - 1);
    UIManager::OpenUI(UI_Win, UI_None);
    EXPECT_EQ(panels[UI_Win]->opened, 2) << "opening an open panel repeats every step";
}

TEST_F(UIManagerTest, RefusedIdsChangeNothing) {
    UIManager::OpenUI(UI_Equip, UI_None);
    for (int id : {-1, 13, 14, 15, 99}) {
        EXPECT_EQ(UIManager::OpenUI(id, UI_None), nullptr) << id;
        EXPECT_EQ(mgr->curUIID, UI_Equip) << id;
    }
}

TEST_F(UIManagerTest, ThePromptNeverBecomesCurrentAndClosingItMakesMainCurrent) {
    UIManager::OpenUI(UI_Equip, UI_None);
    GameObject* prompt = UIManager::OpenUI(UI_Prompt, UI_None);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(mgr->curUIID, UI_Equip);
    UIManager::CloseUI(prompt, false);
    EXPECT_EQ(mgr->curUIID, UI_Main);
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(UIManagerTest, TheCurrencyBarOpensRightAfterItsPanelAndSeesItAsCurrent) {
    struct Bar : UIParent {
        UIID seen = UI_None;
        void OpenPanel() override {
            seen = UIManager::Instance->curUIID;
            UIParent::OpenPanel();
        }
    };
    GameObject* barObj = panels[UI_Top]->gameObject();
    Destroy(panels[UI_Top]);
    scene.RunFrame(1.0f / 60);
    Bar* bar = barObj->AddComponent<Bar>();
    panels[UI_Equip]->UI_Top_Obj = barObj;
    GameObject* equip = UIManager::OpenUI(UI_Equip, UI_None);
    EXPECT_TRUE(barObj->activeSelf());
    EXPECT_EQ(bar->seen, UI_Equip);
    EXPECT_EQ(barObj->transform()->GetSiblingIndex(), equip->transform()->GetSiblingIndex() + 1);

    UIManager::CloseUI(equip, false);
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_FALSE(equip->activeSelf());
}

TEST_F(UIManagerTest, ClosingAnInactivePanelOnlyHidesItsBar) {
    GameObject* barObj = panels[UI_Top]->gameObject();
    panels[UI_Pause]->UI_Top_Obj = barObj;
    barObj->SetActive(true);
    UIManager::CloseUI(panels[UI_Pause]->gameObject(), false);
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_EQ(panels[UI_Pause]->RunningSequences(), 0u);
}

TEST_F(UIManagerTest, AnimatedCloseWaitsHalfASecond) {
    GameObject* win = UIManager::OpenUI(UI_Win, UI_None);
    UIManager::CloseUI(win, true);
    for (int i = 0; i < 29; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(win->activeSelf());
    scene.RunFrame(1.0f / 60);
    scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(win->activeSelf());
}

TEST_F(UIManagerTest, ClosingANonPanelOnlyLogs) {
    std::string line;
    int sink = Log::AddSink([&](LogLevel, std::string_view m) { line = m; });
    Log::SetStderr(false);
    GameObject* plain = GameObject::Create("JustAnObject");
    UIManager::CloseUI(plain, false);
    Log::SetStderr(true);
    Log::RemoveSink(sink);
    EXPECT_EQ(line, "关闭的界面的名称:JustAnObject");
    EXPECT_TRUE(plain->activeSelf());
}

}  // namespace
