/*
 * Shows one message child for a set time; both set-up methods restart the timer that Update runs
 * down before closing the panel.
 */
#include "game/screens/ui_prompt.h"

#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

void UI_Prompt::Init(int _type) {
    isStart = false;
    curTime = 0;
    curShowTime = showTime;
    if (Transform* t = m_PromptText_Tra.Get()) {
        for (Transform* c : t->children()) c->gameObject()->SetActive(false);
        if (Transform* shown = t->GetChild(_type)) shown->gameObject()->SetActive(true);
    }
    isStart = true;
}

bool UI_Prompt::InitNamed(const std::string& name, float seconds) {
    Transform* t = m_PromptText_Tra.Get();
    Transform* shown = nullptr;
    if (t)
        for (Transform* c : t->children())
            if (c->gameObject()->name() == name) shown = c;
    // Nothing has been changed yet, so an unknown name leaves the current message and its timer
    // alone.
    if (!shown) return false;
    for (Transform* c : t->children()) c->gameObject()->SetActive(c == shown);
    curTime = 0;
    curShowTime = seconds;
    isStart = true;
    return true;
}

void UI_Prompt::Update() {
    if (!isStart) return;
    // Tested before adding: with 1 second and frames of 0.4, curTime reaches 1.2 in the third
    // Update and the fourth closes.
    if (curTime >= curShowTime) {
        isStart = false;
        UIManager::CloseUI(gameObject(), false);
        return;
    }
    curTime += Time::deltaTime();
}

}  // namespace game
