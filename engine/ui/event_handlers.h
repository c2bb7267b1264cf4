#pragma once
// Pointer events and the handler interfaces that components implement to receive them.
//
// The event system finds the top-most raycast target under the pointer and, for each kind of
// event, walks from that object up its parents to the first one with an active, enabled
// component implementing the handler; every such component on that object receives it:
//   IPointerDownHandler       the pointer went down on it
//   IPointerUpHandler         the pointer that went down on it came up (or a drag took over)
//   IPointerClickHandler      down and up on the same handler, with no drag in between
//   IInitializePotentialDragHandler  the pointer went down on a drag handler (stop inertia...)
//   IBeginDragHandler / IDragHandler / IEndDragHandler   the pointer moved beyond the drag
//                             threshold; sent to the nearest object implementing IDragHandler
// A component implements several by inheriting them next to Component:
//   class Pager : public Component, public IBeginDragHandler, public IEndDragHandler {...};
#include "engine/core/core.h"

namespace engine {

class Graphic;
class Canvas;

/// One element under a screen point, as RaycastAll reports it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    std::string name;   ///< the object's name, for logs and automated play
    int sortOrder = 0;  ///< of its canvas
    int depth = 0;      ///< draw position within its canvas (higher is drawn later, on top)
    Vec2 screenPosition{0, 0};
};

/// The state of the pointer for one gesture, handed to every handler.
struct PointerEventData {
    Vec2 position{0, 0};       ///< pixels from the bottom-left of the window
    Vec2 delta{0, 0};          ///< movement since the last frame, pixels
    Vec2 pressPosition{0, 0};  ///< where the pointer went down
    Ref<GameObject>
        pointerPress;  ///< the object that handled the press (null after a drag took over)
    Ref<GameObject> rawPointerPress;  ///< the top-most object under the press
    Ref<GameObject> pointerDrag;      ///< the drag handler of this gesture, if any
    Ref<GameObject> pointerEnter;     ///< the top-most object under the pointer now
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;  ///< false once a drag started
    bool dragging = false;
    /// Whether the drag waits for the threshold; a slider clears it to follow at once. = true
    bool useDragThreshold = true;
    double clickTime = 0;  ///< unscaled time of the last click
    int clickCount = 0;    ///< clicks in quick succession (double-tap = 2)
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// Sends one event to every active, enabled component of `target` that implements Handler.
/// Returns whether any did. A handler that throws is logged; the others still run.
template <typename Handler, typename Fn>
bool ExecuteEvent(GameObject* target, Fn&& call) {
    if (!target || target->IsDestroying() || !target->activeInHierarchy()) return false;
    std::vector<Component*> comps;
    for (const auto& c : target->components()) comps.push_back(c.get());
    bool handled = false;
    // Destroys are deferred to the end of the frame, so the copied pointers stay valid.
    for (Component* c : comps) {
        if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            handled = true;
            try {
                call(*h);
            } catch (const std::exception& ex) {
                Log::Error(c->DebugName(), " event handler failed: ", ex.what());
            }
        }
    }
    return handled;
}

/// The first object from `start` up its parents with an active, enabled Handler; null if none.
template <typename Handler>
GameObject* FindEventHandler(GameObject* start) {
    for (GameObject* go = start; go;
         go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
        if (go->IsDestroying() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
                return go;
    }
    return nullptr;
}

}  // namespace engine
