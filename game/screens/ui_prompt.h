#pragma once
// UI_Prompt: a short message ("not enough gold") that closes itself after a moment. It never
// becomes the current panel.
#include "game/ui/ui_parent.h"

namespace game {

class UI_Prompt : public UIParent {
public:
    /// Scene setting: its children are the messages, one per message number.
    engine::Ref<engine::Transform> m_PromptText_Tra;
    /// Seconds the panel stays. = 1
    float showTime = 1;
    float curTime = 0;
    bool isStart = false;

    /// Shows message `_type` (only that one) and starts the timer again.
    void Init(int _type);
    void Update() override;
};

}  // namespace game
