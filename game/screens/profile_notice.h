#pragma once
// ProfileNotice: tells the player, through the prompt panel, what happened to their saved
// progress: that a damaged profile was kept aside and a new game started, and (once each time it
// happens) that progress cannot be saved right now, say on a full disk. The game plays on; the
// store saves everything once the disk takes it again. A component on the user-interface root.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace game {

class ProfileNotice : public engine::Component {
public:
    /// Message objects of the prompt panel.
    static constexpr const char* kRecovered = "txt_prompt_profile_recovered";
    static constexpr const char* kNotSaving = "txt_prompt_profile_unsaved";
    /// Seconds a notice stays on screen. = 4
    float showTime = 4;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Notices waiting for the prompt panel (the first is shown next).
    const std::deque<std::string>& Waiting() const { return waiting_; }

private:
    void Queue(const std::string& message);
    std::deque<std::string> waiting_;
    bool toldNotSaving_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
