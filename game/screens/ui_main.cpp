#include "game/screens/ui_main.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/profile/user_data.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_player.h"

namespace game {
using namespace engine;

void UI_Main::Awake() {
    instance = this;
    if (wired_) return;
    wired_ = true;
    if (GameObject* b = m_SelectTarget_Btn_Obj.Get())
        if (Button* button = b->GetComponent<Button>())
            button->onClick.AddListener(this, [this] { OnClick_SelectTarget_Btn(); });
}

void UI_Main::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Main::OpenPanel() {
    Init();
    UIParent::OpenPanel();
}

void UI_Main::Init() {
    // The backdrop: the city of target 0 (which becomes the current target), the camera at its
    // player position, the weapon lowered.
    if (FP_GameTra::instance) FP_GameTra::instance->Init();
    if (FP_Game::instance) {
        FP_Game::instance->OnCreate_City(0);
        FP_Game::instance->OnCreate_Camera(0);
    }
    if (FP_Player::instance) FP_Player::instance->OnShow_Weapon_False();
    StartSequence(IOnInit());
}

void UI_Main::SetTitleAnimation(bool on) {
    GameObject* title = m_Main_Anim_Obj.Get();
    if (!title) return;
    for (const auto& c : title->components())
        if (c.get() != title->transform()) {
            c->SetEnabled(on);
            return;
        }
}

Sequence UI_Main::IOnInit() {
    GameObject* title = m_Main_Anim_Obj.Get();
    GameObject* button = m_SelectTarget_Btn_Obj.Get();
    if (title) {
        title->transform()->SetLocalEulerAngles({0, 0, 0});
        title->transform()->SetLocalScale({1, 1, 1});
        SetTitleAnimation(true);
        title->SetActive(false);
    }
    if (button) button->SetActive(false);
    co_await WaitForSeconds(0.3f);
    if (GameObject* t = m_Main_Anim_Obj.Get()) t->SetActive(true);
    co_await WaitForSeconds(0.6f);
    if (GameObject* b = m_SelectTarget_Btn_Obj.Get()) b->SetActive(true);
}

void UI_Main::OnClick_SelectTarget_Btn() {
    StartSequence(IOnClick_SelectTarget_Btn());
}

Sequence UI_Main::IOnClick_SelectTarget_Btn() {
    if (GameObject* b = m_SelectTarget_Btn_Obj.Get()) b->SetActive(false);
    SetTitleAnimation(false);
    if (GameObject* t = m_Main_Anim_Obj.Get()) {
        Tween::Scale(t->transform(), Vec3(2.5f), 0.5f);
        Tween::RotateLocal(t->transform(), {0, 0, 10}, 0.5f);
    }
    co_await WaitForSeconds(0.5f);
    const bool firstLevel = UserData::GetRecentMode() == 1 && UserData::GetRecentLevel() == 1;
    // The first level skips the selection: the level controller makes the assignment and opens
    // the drawing panel, so both must be there.
    const bool onward = firstLevel
                            ? FP_Game::instance && UIManager::GetUi(UIID::UI_Draw)
                            : UIManager::OpenUI(UIID::UI_SelectTarget, UIID::UI_None) != nullptr;
    if (!onward) {
        StayOnTitle();
        co_return;
    }
    if (firstLevel) FP_Game::instance->SetTargetID();
    OnClose();
}

void UI_Main::StayOnTitle() {
    // A scene without the level screens (a tool's, a test's): the title screen stays as it was
    // (the start's zoom is stopped, so it cannot land after the intro has reset the title).
    if (GameObject* t = m_Main_Anim_Obj.Get()) Tween::KillTweensOf(t->transform());
    StartSequence(IOnInit());
}

void UI_Main::OnClose() {
    UIManager::CloseUI(gameObject(), false);
}

}  // namespace game
