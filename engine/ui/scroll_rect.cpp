/*
 * Moves a content rectangle by pointer drags and, once released, by a per-frame spring or glide.
 * Edges are compared in the view's own space, while positions and speeds live in the space of the
 * content's parent, so offsets are converted between the two. CalculateOffset gives the move that
 * closes a gap at an end; dragging, clamping and the spring all build on it. OnBeginDrag must
 * succeed before OnDrag and OnEndDrag do anything. During the drag LateUpdate measures the speed
 * that the glide later starts from.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"

namespace engine {
namespace {

// Gives the part of an over-pull that stays visible, with the sign of the pull. It grows ever more
// slowly and stays below viewSize: in a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200,
// about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the classic game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime, x = omega * dt;
    // Approximates exp(-x) and falls towards 0 in a long frame, so a large dt lands near the
    // target instead of flying past it.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The two tests agree when the step has crossed the target; it then stops there without speed,
    // so the spring does not swing.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Bounds b;
    if (RectTransform* v = View()) {
        const Rect r = v->rect();
        b.min = r.min();
        b.max = r.max();
    }
    return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Bounds b;
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return b;
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    // Going through world space lets the content be scaled or turned relative to the view; the
    // result is the upright box around its four corners.
    const Mat4 toView = glm::inverse(v->localToWorldMatrix());
    b.min = Vec2(1e30f);
    b.max = Vec2(-1e30f);
    for (const Vec3& w : corners) {
        const Vec4 p = toView * Vec4(w, 1);
        b.min = glm::min(b.min, Vec2(p.x, p.y));
        b.max = glm::max(b.max, Vec2(p.x, p.y));
    }
    // Content smaller than the view behaves as if as large as the view, kept at its pivot side.
    const Bounds view = ViewBounds();
    // For a view of 0 .. 200 and content at 0 .. 100, pivot 0 gives centre 50 + 50 = 100, so 0 ..
    // 200 with the low edge kept; pivot 1 gives -100 .. 100 with the high edge kept.
    const Vec2 excess = view.size() - b.size();
    const Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            const float centre = (b.min[a] + b.max[a]) * 0.5f - excess[a] * (pivot[a] - 0.5f);
            b.min[a] = centre - view.size()[a] * 0.5f;
            b.max[a] = centre + view.size()[a] * 0.5f;
        }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds cb = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float lo = cb.min[a] + delta[a], hi = cb.max[a] + delta[a];
        // For a view of 0 .. 200, content at 10 .. 410 yields -10 and content at -250 .. 150
        // yields 50. The 0.001 slack below keeps rounding noise from counting as a gap.
        const float minOffset = view.min[a] - lo, maxOffset = view.max[a] - hi;
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

Vec2 ScrollRect::ViewToContentParent(Vec2 v) const {
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (!c || !view || !c->parent() || c->parent() == view) return v;
    // With w = 0 the vector is a direction: scale and rotation apply, translation does not.
    const Vec4 world = view->localToWorldMatrix() * Vec4(v, 0, 0);
    const Vec4 local = glm::inverse(c->parent()->localToWorldMatrix()) * world;
    return {local.x, local.y};
}

Vec2 ScrollRect::ContentParentToView(Vec2 v) const {
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (!c || !view || !c->parent() || c->parent() == view) return v;
    const Vec4 world = c->parent()->localToWorldMatrix() * Vec4(v, 0, 0);
    const Vec4 local = glm::inverse(view->localToWorldMatrix()) * world;
    return {local.x, local.y};
}

bool ScrollRect::LocalCursor(Vec2 screen, Vec2& out) const {
    RectTransform* c = content.Get();
    if (!c) return false;
    // Content positions live in its parent's space; measure the pointer there.
    if (c->parent() && c->parent()->isRect())
        return ScreenPointToLocalPoint(*static_cast<RectTransform*>(c->parent()), screen, out);
    out = screen;
    return true;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    // An axis that is switched off keeps its present value, whatever the drag or glide asked for.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

float ScrollRect::GetNormalized(int a) const {
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const float hidden = cb.size()[a] - view.size()[a];
    // With nothing hidden there is no range to divide by, so the result only tells which side the
    // content leans to.
    if (hidden <= 0.001f) return view.min[a] > cb.min[a] + 0.001f ? 1.0f : 0.0f;
    return (view.min[a] - cb.min[a]) / hidden;
}

void ScrollRect::SetNormalized(float v, int a) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(v)) return;
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const float hidden = cb.size()[a] - view.size()[a];
    // Inverse of GetNormalized: 0.25 with 400 hidden puts the content's low edge 100 below the
    // view's. v is not clamped, so values outside 0 .. 1 place the content past an end.
    const float wantMin = view.min[a] - v * hidden;
    Vec2 d(0, 0);
    d[a] = wantMin - cb.min[a];
    if (std::abs(d[a]) > 0.001f) {
        const Vec2 p = c->anchoredPosition() + ViewToContentParent(d);
        c->SetAnchoredPosition(p);  // both axes kept as the caller asked, whatever is scrollable
    }
    // Otherwise a glide in progress would carry the content off the position just set.
    velocity_[a] = 0;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return GetNormalized(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return GetNormalized(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalized(v, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalized(v, 1);
}
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    if (!LocalCursor(e.position, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 cursor;
    if (!LocalCursor(e.position, cursor)) return;
    // Measured from the start of the drag, not from the last event, so the rubber band's damping
    // does not build up from event to event.
    Vec2 position = contentStartPosition_ + (cursor - pointerStartLocal_);
    // How far that would put the content past an end (viewport space), then pulled back fully
    // (clamped) or partly, like a rubber band (elastic).
    Vec2 offset = ViewToContentParent(
        CalculateOffset(ContentParentToView(position - content->anchoredPosition())));
    // This puts the content exactly at the end it passed; Elastic then lets it out again by the
    // damped amount.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size()[a]);
    }
    SetContentPosition(position);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::OnEnable() {
    // The first LateUpdate then only records the position, so a move made while disabled is
    // neither reported nor taken for speed.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = ViewToContentParent(CalculateOffset({0, 0}));
    if (!dragging_ && dt > 0 && (offset != Vec2(0, 0) || velocity_ != Vec2(0, 0))) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // The spring starts from the glide's speed, so content that glides past an end slows
            // and returns smoothly. It works with inertia off too.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] =
                    SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 is about 367 after half a second.
                velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // The position is not yet written, so the correction is worked out for the planned move
        // from where the content still is.
        if (movementType == MovementType::Clamped)
            position += ViewToContentParent(
                CalculateOffset(ContentParentToView(position - c->anchoredPosition())));
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        const Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends in a share of the newest speed, 0.2 at dt = 0.02, which evens out jerky input and
        // lets the speed fade when the pointer rests before release.
        velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
    }
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    const Vec2 now = c->anchoredPosition();
    if (hasPrev_ && now != prevPosition_) onValueChanged.Invoke(normalizedPosition());
    // Holds the value read before the listeners ran, so a move made by a listener counts as a
    // change in the next frame.
    prevPosition_ = now;
    hasPrev_ = true;
}

}  // namespace engine
