/*
 * Runs the panel shown after a level: Init may advance the recent level, and the buttons replay,
 * return to the main panel or open target selection, then close this one.
 */
#include "game/screens/ui_result.h"

#include "engine/ui/ui.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

void UI_Result::Awake() {
    instance = this;
    // A repeated Awake must not add the listeners again, or one click would run its handler twice.
    if (wired_) return;
    wired_ = true;
    // The restart button is wired by the scene.
    if (GameObject* b = m_ReturnMain_Btn_Obj.Get())
        if (auto* button = b->GetComponent<Button>())
            button->onClick.AddListener([this] { OnClick_ReturnMain_Btn(); });
    if (GameObject* b = m_NextLevel_Btn_Obj.Get())
        if (auto* button = b->GetComponent<Button>())
            button->onClick.AddListener([this] { OnClick_NextLevel_Btn(); });
}

void UI_Result::OnDestroy() {
    // If another panel has taken over the pointer in its Awake, it stays registered.
    if (instance == this) instance = nullptr;
}

void UI_Result::Init(int _type) {
    // Not idempotent: from level 4, two calls with 1 give 6.
    if (_type == 1) UserData::SetRecentLevel(UserData::GetRecentLevel() + 1);
}

void UI_Result::OnClick_Restart_Btn() {
    progression::RestartPlay();  // the shooting panel builds the same level again
    UIManager::CloseUI(gameObject(), false);
}

void UI_Result::OnClick_ReturnMain_Btn() {
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    UIManager::CloseUI(gameObject(), false);
}

void UI_Result::OnClick_NextLevel_Btn() {
    UIManager::OpenUI(UIID::UI_SelectTarget, UIID::UI_None);
    UIManager::CloseUI(gameObject(), false);
}

}  // namespace game
