#pragma once
// Button: calls its onClick listeners when pressed and released on it without a drag.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Listeners run on the frame of the release, before Update.
    UiEvent<> onClick;

    /// Does nothing when not interactable (the press is still taken: it does not fall through
    /// to what lies behind).
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
