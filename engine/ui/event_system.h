#pragma once
// EventSystem: turns the pointer (engine::Input) into user-interface events, once a frame in
// FramePhase::BeforeUpdate, so handlers run before the frame's Update.
//
//   press    → the top-most raycast target under the pointer; IPointerDownHandler bubbles up
//              its parents to the first that handles it (that object is the press target)
//   move     → beyond dragThreshold from the press, the nearest IDragHandler up from the
//              pressed object gets OnBeginDrag, then OnDrag each move; the press target gets
//              OnPointerUp and the click is cancelled
//   release  → OnPointerUp to the press target; OnPointerClick if the release is over the same
//              click handler and no drag happened; OnEndDrag to the drag target
//
// Put one EventSystem in a scene (on any object). Only the most recently enabled one runs.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class EventSystem : public Component {
public:
    /// Drag threshold in reference canvas units (scaled by the top canvas to pixels). = 10
    float dragThreshold = 10;

    /// The running event system, or null.
    static EventSystem* current();

    /// Every raycast target under the screen point (pixels, bottom-left origin) on every
    /// canvas, top-most first: higher sortOrder first, then later in drawing order first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    /// Whether the pointer is over a raycast target (the game's world input ignores such presses).
    bool IsPointerOverGameObject() const;
    /// The gesture in progress (or the last one).
    const PointerEventData& pointer() const { return pointer_; }
    /// The drag threshold in pixels, as applied now.
    float DragThresholdPixels() const;

    /// Processes this frame's pointer state from engine::Input (the BeforeUpdate system calls it).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Press();
    void Move();
    void Release();
    PointerEventData pointer_;
    bool pressActive_ = false;
    int systemId_ = 0;
    Scene* systemScene_ = nullptr;
};

}  // namespace engine
