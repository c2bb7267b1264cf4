#pragma once
// UI_Prompt: a short message ("not enough gold") that closes itself after a moment. It never
// becomes the current panel.
#include <string>

#include "game/ui/ui_parent.h"

namespace game {

/// The scene's messages, by number: 0 gold short, 1 no video, 2 fragments short, 3 everything
/// owned.
inline constexpr int kPromptMessages = 4;

class UI_Prompt : public UIParent {
public:
    /// Scene setting: its children are the messages, one per message number.
    engine::Ref<engine::Transform> m_PromptText_Tra;
    /// Seconds the panel stays. = 1
    float showTime = 1;
    float curTime = 0;
    /// Seconds the current message stays (showTime, or what InitNamed asked for).
    float curShowTime = 1;
    bool isStart = false;

    /// Shows message `_type` (only that one) and starts the timer again.
    void Init(int _type);
    /// Shows the message whose object is named `name` (only that one) for `seconds`; the next
    /// Init shows for showTime again. False when the panel has no such message.
    bool InitNamed(const std::string& name, float seconds);
    void Update() override;
};

}  // namespace game
