#include "game/screens/profile_notice.h"

#include "engine/prefs/prefs.h"
#include "game/content/ui_config.h"
#include "game/screens/ui_prompt.h"
#include "game/ui/ui_manager.h"

namespace game {
using engine::Prefs;

void ProfileNotice::Awake() {
    if (Prefs::Status() == engine::PrefsStatus::Recovered) Queue(kRecovered);
    if (Prefs::IsOpen() && !Prefs::IsSaving()) {
        Queue(kNotSaving);
        toldNotSaving_ = true;
    }
    // Told once each time saving stops; when it works again, a later stop is told again.
    std::weak_ptr<bool> alive = alive_;
    Prefs::SetSaveListener([this, alive](bool saving, const std::string&) {
        if (alive.expired()) return;
        if (saving) {
            toldNotSaving_ = false;
        } else if (!toldNotSaving_) {
            toldNotSaving_ = true;
            Queue(kNotSaving);
        }
    });
}

void ProfileNotice::Queue(const std::string& message) {
    for (const std::string& m : waiting_)
        if (m == message) return;
    waiting_.push_back(message);
}

void ProfileNotice::Update() {
    // Shown once the first panel is up, one at a time, over whatever panel is current.
    if (waiting_.empty() || !UI_Config::LoadedFlag() || !UIManager::Instance) return;
    engine::GameObject* panel = UIManager::GetUi(UIID::UI_Prompt);
    if (!panel) return;
    if (panel->activeSelf()) {
        auto* shown = panel->GetComponent<UI_Prompt>();
        if (shown && shown->isStart) return;
    }
    std::string message = waiting_.front();
    waiting_.pop_front();
    engine::GameObject* opened = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    if (auto* prompt = opened ? opened->GetComponent<UI_Prompt>() : nullptr)
        prompt->InitNamed(message, showTime);
}

void ProfileNotice::OnDestroy() {
    *alive_ = false;
    Prefs::SetSaveListener(nullptr);
}

}  // namespace game
