/*
 * Works out whether a control is normal, pressed or disabled and shows that on its target graphic
 * by a tint or another sprite. Pointer events only set or clear the press; the state is derived
 * afresh in UpdateTransition, which LateUpdate also calls, so a change in a group above shows
 * without any event. shown_ and shownValid_ keep an unchanged state from restarting its fade.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Dropping the press keeps the control from coming back pressed when it is switched on again.
    if (!on) pressed_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled while held does not stay
    // pressed.
    pressed_ = false;
    UpdateTransition(false);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    // Labels take no presses by default; a text that is itself the control (a text button)
    // must, or nothing would ever reach it.
    bool hasTarget = false;
    for (Graphic* g : gameObject()->GetComponents<Graphic>()) hasTarget |= g->raycastTarget;
    if (!hasTarget)
        if (auto* t = gameObject()->GetComponent<Text>()) t->raycastTarget = true;
}

void Selectable::OnEnable() {
    UpdateTransition(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Leave the graphic in its normal look: a hidden button comes back unpressed.
    if (Graphic* g = targetGraphic.Get())
        g->tintColor = colors.normalColor * colors.colorMultiplier;
    // Only a swapped picture is put back; otherwise normalSprite_ is empty and would wipe the
    // image's own sprite.
    if (auto* img = dynamic_cast<Image*>(targetGraphic.Get()); img && swapped_)
        img->sprite = normalSprite_;
    normalSprite_.reset();
    swapped_ = false;
    shownValid_ = false;
}

void Selectable::LateUpdate() {
    // Runs before the fade step, so a fade started here already advances in this frame.
    UpdateTransition(false);
    if (fadeElapsed_ < fadeTime_) {
        fadeElapsed_ += Time::unscaledDeltaTime();
        if (Graphic* g = targetGraphic.Get())
            g->tintColor =
                glm::mix(fadeFrom_, fadeTo_, std::clamp(fadeElapsed_ / fadeTime_, 0.0f, 1.0f));
    }
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::UpdateTransition(bool instant) {
    const State s = CurrentState();
    if (shownValid_ && s == shown_ && !instant) return;
    shown_ = s;
    shownValid_ = true;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        const Vec4 target = (s == State::Pressed    ? colors.pressedColor
                             : s == State::Disabled ? colors.disabledColor
                                                    : colors.normalColor) *
                            std::clamp(colors.colorMultiplier, 1.0f, 5.0f);
        if (instant || colors.fadeDuration <= 0) {
            g->tintColor = target;
            // Ends a fade still running, which LateUpdate would otherwise write over this tint.
            fadeTime_ = fadeElapsed_ = 0;
        } else {
            // Starting from the tint now on screen avoids a jump when a press interrupts a fade.
            fadeFrom_ = g->tintColor;
            fadeTo_ = target;
            fadeTime_ = colors.fadeDuration;
            fadeElapsed_ = 0;
        }
    } else if (transition == Transition::SpriteSwap) {
        auto* img = dynamic_cast<Image*>(g);
        if (!img) return;
        if (s == State::Normal) {
            if (swapped_) img->sprite = normalSprite_;
            // The saved picture is dropped, so one the game assigns in the normal state is picked
            // up at the next swap.
            normalSprite_.reset();
            swapped_ = false;
            return;
        }
        // Remember the picture the game gave the image, so the normal state shows it again.
        if (!swapped_) normalSprite_ = img->sprite;
        // While this is set, going straight from pressed to disabled does not save the pressed
        // picture as the normal one.
        swapped_ = true;
        auto swap = s == State::Pressed ? spriteState.pressedSprite : spriteState.disabledSprite;
        img->sprite = swap ? swap : normalSprite_;
    }
}

}  // namespace engine
