#pragma once
// Selectable: the shared part of the controls a player presses (Button, Slider, Dropdown): the
// interactable switch and the look of the normal, pressed and disabled states.
#include <memory>

#include "engine/core/core.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;
class Sprite;

enum class Transition { None, ColorTint, SpriteSwap };

/// Tints of the target graphic per state (multiplied with its own colour).
struct ColorBlock {
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 pressedColor{0.8f, 0.8f, 0.8f, 1};  ///< darker while held
    Vec4 disabledColor{0.75f, 0.75f, 0.75f, 0.5f};
    float colorMultiplier = 1;  ///< [Limit: 1 .. 5] = 1
    float fadeDuration = 0.1f;  ///< seconds of real time. = 0.1
};

/// Pictures of the target image per state (SpriteSwap); null keeps the normal picture.
struct SpriteState {
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// What changes with the state. = ColorTint
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    /// The graphic that shows the state; found on the same object at Awake when left empty.
    Ref<Graphic> targetGraphic;
    /// Canvas units the control and its children sink while pressed (drawing only). = 0
    float pressedSink = 0;

    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Interactable, active and enabled, and no CanvasGroup above forbids interaction.
    bool IsInteractable() const;
    /// Held down by the pointer right now.
    bool IsPressed() const { return pressed_ && IsInteractable(); }
    /// The drawing offset of the pressed state, canvas units.
    Vec2 VisualOffset() const { return IsPressed() ? Vec2(0, -pressedSink) : Vec2(0, 0); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    enum class State { Normal, Pressed, Disabled };
    State CurrentState() const;
    /// Applies the look of the current state; instant skips the colour fade.
    void UpdateTransition(bool instant);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    State shown_ = State::Normal;
    bool shownValid_ = false;
    Vec4 fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
    float fadeTime_ = 0, fadeElapsed_ = 0;
    std::shared_ptr<Sprite> normalSprite_;
    bool swapped_ = false;
};

}  // namespace engine
