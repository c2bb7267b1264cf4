#include "game/scene/game_scene.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/ui.h"
#include "game/art/interface_art.h"
#include "game/content/fp_music.h"
#include "game/content/ui_config.h"
#include "game/scene/draw_set.h"
#include "game/scene/panels.h"
#include "game/services/game_advert.h"
#include "game/services/statistic_data.h"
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

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("StatisticData")->AddComponent<StatisticData>();
    // Before the panels: its start resets the interstitial meter that the loading panel moves on.
    GameObject::Create("GameAdvert")->AddComponent<GameAdvert>();
    GameObject::Create("FP_Game")->AddComponent<FP_Game>();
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

    GameObject* bar = BuildCurrencyBar(r);
    GameObject* mainPanel = BuildMainPanel(r, bar);
    mainPanel->AddComponent<MenuMusic>();
    GameObject* loading = BuildLoadingPanel(r);
    GameObject* select = BuildSelectTargetPanel(r);
    GameObject* draw = BuildDrawPanel(r, drawSet);
    GameObject* win = BuildWinPanel(r, bar);
    GameObject* fail = BuildFailPanel(r);
    BuildResultPanel(r);
    GameObject* prompt = BuildPromptPanel(r);
    // The bar sits above every panel it accompanies (OpenPanel moves it there).
    bar->transform()->SetAsLastSibling();

    manager->Uis.resize(Index(UIID::UI_None));
    manager->Uis[Index(UIID::UI_Main)] = mainPanel;
    manager->Uis[Index(UIID::UI_Loading)] = loading;
    manager->Uis[Index(UIID::UI_Top)] = bar;
    manager->Uis[Index(UIID::UI_Prompt)] = prompt;
    manager->Uis[Index(UIID::UI_SelectTarget)] = select;
    manager->Uis[Index(UIID::UI_Draw)] = draw;
    manager->Uis[Index(UIID::UI_Win)] = win;
    manager->Uis[Index(UIID::UI_Fail)] = fail;

    result.uiRoot = root;
    result.startUp = StartUp(root);
    if (result.startUp.config) result.startUp.config->MainCamera = camera;
    return result;
}

}  // namespace game::scene
