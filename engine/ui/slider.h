#pragma once
// Slider: a value between minValue and maxValue shown by a fill rectangle and a handle; the
// player presses or drags along it to set the value.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    /// Stretched from the minimum end to the value (or, if it carries a Filled image, filled).
    Ref<RectTransform> fillRect;
    /// Placed at the value along the handle's parent rectangle.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Called with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Setting a bound re-clamps the value (and notifies if that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    /// Values are rounded to whole numbers. = false
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    /// Clamped to [min, max] (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, in [0, 1].
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;
    /// Re-applies the fill and handle layout (after changing fillRect or handleRect).
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateFromPointer(Vec2 screenPoint);
    RectTransform* TrackRect() const;
    bool horizontal() const {
        return direction == SliderDirection::LeftToRight ||
               direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft ||
               direction == SliderDirection::TopToBottom;
    }
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    float grabOffset_ = 0;  // along the axis, local units, when the press landed on the handle
};

}  // namespace engine
