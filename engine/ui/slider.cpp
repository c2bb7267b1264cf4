/*
 * Keeps a number within two bounds, shows it through the anchors of a fill and a handle, and
 * changes it from presses and drags. A pointer position becomes a fraction of the track, then a
 * value, and ends in Set, which clamps, stores, lays out the visuals and only then notifies. The
 * grab offset recorded at the press is reused by the drag that follows.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // NaN or infinity falls back to min_. The bounds may be inverted, so the next step orders
    // them: std::clamp needs low <= high.
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    const bool changed = nv != value_;
    value_ = nv;
    // Runs even when the value is unchanged, since a moved bound changes the fraction: 5 is half
    // of 0..10 but a quarter of 0..20. It precedes the callback, so listeners see the new layout.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    if (whole_) min_ = std::round(min_);
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    if (whole_) max_ = std::round(max_);
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Inverted ones still work because both differences are
    // negative: min 10, max 0, value 4 gives -6 / -10 = 0.6.
    if (std::abs(max_ - min_) < 1e-12f) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->fillAmount = n;
        } else {
            Vec2 lo(0, 0), hi(1, 1);
            if (reversed())
                lo[axis] = 1 - n;
            else
                hi[axis] = n;
            if (fill->anchorMin() != lo || fill->anchorMax() != hi) fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo(0, 0), hi(1, 1);
        // Equal anchors pin the handle to one point along the axis; across it, 0 to 1 spans the
        // parent.
        lo[axis] = hi[axis] = reversed() ? 1 - n : n;
        if (handle->anchorMin() != lo || handle->anchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::TrackRect() const {
    // The handle (or the fill) moves inside its parent's rectangle: that is the track.
    for (RectTransform* r : {handleRect.Get(), fillRect.Get()})
        if (r && r->parent() && r->parent()->isRect())
            return static_cast<RectTransform*>(r->parent());
    return gameObject()->rectTransform();
}

void Slider::UpdateFromPointer(Vec2 screenPoint) {
    RectTransform* track = TrackRect();
    Vec2 local;
    if (!track || !ScreenPointToLocalPoint(*track, screenPoint, local)) return;
    const Rect r = track->rect();
    const int axis = horizontal() ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // For a track starting at -100 and 200 wide, a pointer at 50 with grab offset 10 gives (50 -
    // 10 + 100) / 200 = 0.7, or 0.3 when reversed.
    float t = (local[axis] - grabOffset_ - r.min()[axis]) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    // Pressing the handle keeps it under the finger; pressing the track jumps to the point.
    RectTransform* handle = handleRect.Get();
    RectTransform* track = TrackRect();
    if (handle && track && handle->gameObject()->activeInHierarchy() &&
        RectangleContainsScreenPoint(*handle, e.position)) {
        Vec2 press, centre;
        const Rect hr = handle->worldRect();
        // Both points are taken in the track's space, where UpdateFromPointer later subtracts the
        // offset. The press itself leaves the value alone, so the handle does not jump.
        if (ScreenPointToLocalPoint(*track, e.position, press) &&
            ScreenPointToLocalPoint(*track, hr.center(), centre))
            grabOffset_ = (press - centre)[horizontal() ? 0 : 1];
        return;
    }
    UpdateFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // A slider follows the finger from the first movement.
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    UpdateFromPointer(e.position);
}

}  // namespace engine
