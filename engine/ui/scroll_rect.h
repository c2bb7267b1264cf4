#pragma once
// ScrollRect: a content rectangle the player drags inside a viewport (which clips it when it
// carries a RectMask). Horizontal and/or vertical; after a release it glides on (inertia) and,
// when pulled past an end, springs back (elastic). Begin-drag, drag and end-drag go to its
// listeners, and, as for every handler, to the other components of its object that implement
// the handler interfaces (a pager beside it, for example).
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    /// What moves; a child of the viewport.
    Ref<RectTransform> content;
    /// What it moves in; the scroll view's own rectangle when empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;  ///< = true
    bool vertical = true;    ///< = true
    MovementType movementType = MovementType::Elastic;
    /// Seconds the spring takes to bring an over-pulled content back. = 0.1
    float elasticity = 0.1f;
    /// Keep gliding after a release. = true
    bool inertia = true;
    /// Fraction of the speed left after one second of gliding. [Limit: 0 .. 1] = 0.135
    float decelerationRate = 0.135f;

    /// The normalised position whenever the content moves.
    UiEvent<Vec2> onValueChanged;
    UiEvent<PointerEventData&> onBeginDrag;
    UiEvent<PointerEventData&> onDrag;
    UiEvent<PointerEventData&> onEndDrag;

    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }
    /// 0 = left end, 1 = right end (horizontal); 0 = bottom, 1 = top (vertical).
    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    /// Glide speed, canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 size() const { return max - min; }
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in viewport space, grown to the view when smaller
    Vec2 CalculateOffset(Vec2 delta) const;
    Vec2 ViewToContentParent(Vec2 v) const;
    Vec2 ContentParentToView(Vec2 v) const;
    bool LocalCursor(Vec2 screen, Vec2& out) const;
    void SetContentPosition(Vec2 p);
    float GetNormalized(int axis) const;
    void SetNormalized(float v, int axis);

    Vec2 pointerStartLocal_{0, 0}, contentStartPosition_{0, 0};
    Vec2 velocity_{0, 0}, prevPosition_{0, 0};
    bool dragging_ = false;
    bool hasPrev_ = false;
};

}  // namespace engine
