#include "game/scene/game_scene.h"

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/art/interface_art.h"
#include "game/content/fp_music.h"
#include "game/content/ui_config.h"
#include "game/scene/draw_set.h"
#include "game/scene/panels.h"
#include "game/scene/world_scene.h"
#include "game/screens/ui_gain.h"
#include "game/services/game_advert.h"
#include "game/services/statistic_data.h"
#include "game/screens/profile_notice.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"

namespace game::scene {
using namespace engine;

namespace {

// The menus' music starts with the title screen and carries on where it was.
class MenuMusic : public Component {
public:
    void OnEnable() override {
        if (FP_Music::instance) FP_Music::instance->PlayBGM();
    }
};

// After a level (whose music the shooting screen takes away with it) the menus' music comes
// back on the target selection; coming from the title screen it simply plays on.
class MenuMusicAfterPlay : public Component {
public:
    void OnEnable() override {
        if (FP_Music::instance && !FP_Music::instance->m_BGM) FP_Music::instance->OnPlay_BGM_UI();
    }
};

}  // namespace

GameSceneResult BuildGameScene() {
    GameSceneResult result;
    art::RegisterInterfaceArt();

    GameObject* cameraObj = GameObject::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    auto* camera = cameraObj->AddComponent<Camera>();
    cameraObj->transform()->SetPosition({0, 12, -30});
    cameraObj->transform()->SetEulerAngles({12, 0, 0});
    // The drawing screen's page behind the mannequins; the mannequins' layers are their own
    // cameras' alone.
    BuildDrawBackdrop(cameraObj->transform());
    camera->cullingMask &= ~kMannequinLayersMask;
    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});
    // The level world before the panels: they reach the level controller when they wake.
    BuildLevelWorld(cameraObj);

    // Where a lower layer still calls up through a hook that a higher one sets (the inversions
    // left, each to become a direct call once its caller's layer can see the callee):
    //   - UserData's report sink (profile → analytics): StatisticData registers itself when it
    //     wakes, below, and clears it when destroyed; with none the reports go nowhere.
    //   - UIManager::isLoadedDone (panel manager → UI_Config's loaded flag): set by StartUp.
    //   - PlayScreen::instance (persons → shooting screen): the shooting panel registers itself.
    //   - levelLinks (win panel → the shooting panel's hit counts): set by the shooting panel;
    //     until then the win pays for no hits.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("StatisticData")->AddComponent<StatisticData>();
    // Before the panels: its start resets the interstitial meter that the loading panel moves on.
    GameObject::Create("GameAdvert")->AddComponent<GameAdvert>();
    DrawSet drawSet = BuildDrawSet();
    GameObject* musicObj = GameObject::Create("FP_Music", nullptr, false);
    auto* music = musicObj->AddComponent<FP_Music>();
    music->m_PlaySound_Obj = musicObj;
    musicObj->SetActive(true);

    // The user-interface root is built inactive so that every scene setting is in place before
    // any panel wakes; the start-up activates it.
    Canvas* canvas = ui::CreateCanvas("UIRoot");
    GameObject* root = canvas->gameObject();
    root->SetActive(false);
    Transform* r = root->transform();

    GameObject* managerObj = GameObject::Create("UIManager", r);
    auto* manager = managerObj->AddComponent<UIManager>();
    // Tells the player about a profile kept aside or progress that cannot be saved.
    managerObj->AddComponent<ProfileNotice>();

    GameObject* bar = BuildCurrencyBar(r);
    GameObject* mainPanel = BuildMainPanel(r, bar);
    mainPanel->AddComponent<MenuMusic>();
    GameObject* loading = BuildLoadingPanel(r);
    GameObject* select = BuildSelectTargetPanel(r);
    select->AddComponent<MenuMusicAfterPlay>();
    GameObject* draw = BuildDrawPanel(r, drawSet);
    GameObject* play = BuildPlayPanel(r, cameraObj, drawSet.textures);
    GameObject* win = BuildWinPanel(r, bar);
    GameObject* fail = BuildFailPanel(r);
    BuildResultPanel(r);
    GameObject* pause = BuildPausePanel(r);
    GameObject* equip = BuildEquipPanel(r, bar);
    GameObject* gift = BuildGiftPanel(r, bar);
    GameObject* gain = BuildGainPanel(r);
    GameObject* prompt = BuildPromptPanel(r);
    // The bar sits above every panel it accompanies (OpenPanel moves it there).
    bar->transform()->SetAsLastSibling();

    manager->Uis.resize(Index(UIID::UI_None));
    manager->Uis[Index(UIID::UI_Main)] = mainPanel;
    manager->Uis[Index(UIID::UI_Loading)] = loading;
    manager->Uis[Index(UIID::UI_Top)] = bar;
    manager->Uis[Index(UIID::UI_Pause)] = pause;
    manager->Uis[Index(UIID::UI_Equip)] = equip;
    manager->Uis[Index(UIID::UI_Gift)] = gift;
    manager->Uis[Index(UIID::UI_Gain)] = gain;
    manager->Uis[Index(UIID::UI_Prompt)] = prompt;
    manager->Uis[Index(UIID::UI_SelectTarget)] = select;
    manager->Uis[Index(UIID::UI_Draw)] = draw;
    manager->Uis[Index(UIID::UI_Play)] = play;
    manager->Uis[Index(UIID::UI_Win)] = win;
    manager->Uis[Index(UIID::UI_Fail)] = fail;

    result.uiRoot = root;
    result.startUp = StartUp(root);
    if (result.startUp.config) result.startUp.config->MainCamera = camera;
    // A prize that the last session won but did not live to pay is paid now.
    if (result.startUp.ok) UI_Gain::PayOwedGifts();
    return result;
}

}  // namespace game::scene
