#include "game/screens/ui_prompt.h"

#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

void UI_Prompt::Init(int _type) {
    isStart = false;
    curTime = 0;
    if (Transform* t = m_PromptText_Tra.Get()) {
        for (Transform* c : t->children()) c->gameObject()->SetActive(false);
        if (Transform* shown = t->GetChild(_type)) shown->gameObject()->SetActive(true);
    }
    isStart = true;
}

void UI_Prompt::Update() {
    if (!isStart) return;
    if (curTime >= showTime) {
        isStart = false;
        UIManager::CloseUI(gameObject(), false);
        return;
    }
    curTime += Time::deltaTime();
}

}  // namespace game
