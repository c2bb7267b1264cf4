/*
 * Turns the pointer state polled from Input into calls on UI handler interfaces. Enabled systems
 * queue in one static list, and the callback each registers with its scene runs Process just for
 * the newest. Process updates position and delta, then runs Press, Move and Release in that order,
 * all sharing pointer_, while pressActive_ tells whether a gesture is open. Press picks the
 * targets by raycast, Move may turn the gesture into a drag, and Release delivers the up, click
 * and end-drag calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Kept in enabling order, which current() relies on: the back entry is the newest system.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Two clicks closer in time than this count as a double tap.
constexpr double kMultiClickSeconds = 0.3;

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    // Entries that have gone null are dropped first, so the back is a usable system, and losing
    // the newest hands over to the one enabled before it.
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    return list.empty() ? nullptr : list.back().Get();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) {
    std::vector<RaycastResult> out;
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // Top-most canvas first; within a canvas, the last drawn first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Hits arrive in drawing order, so each canvas's are gathered apart and appended
        // backwards: a1, a2 on the lower canvas and b1, b2 on the upper come out as b2, b1, a2,
        // a1.
        std::vector<RaycastResult> hits;
        (*it)->CollectHits(p, hits);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) out.push_back(std::move(*h));
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject() const {
    return !RaycastAll(Input::pointerPosition()).empty();
}

float EventSystem::DragThresholdPixels() const {
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // A threshold of 10 at scale 1.5 gives 15 pixels. Without the floor of 1, a zero threshold
    // would start a drag on a press that has not moved.
    const float scale = canvases.empty() ? 1.0f : canvases.back()->scaleFactor();
    return std::max(1.0f, dragThreshold * scale);
}

void EventSystem::OnEnable() {
    Systems().emplace_back(this);
    systemScene_ = gameObject()->scene();
    Ref<EventSystem> self(this);
    systemId_ = systemScene_->AddSystem(FramePhase::BeforeUpdate, [self] {
        EventSystem* es = self.Get();
        if (es && es == current()) es->Process();
    });
}

void EventSystem::OnDisable() {
    // Leaving the list first means current() already names the next system when the handlers below
    // run.
    std::erase_if(Systems(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    if (systemScene_ && systemId_) systemScene_->RemoveSystem(systemId_);
    systemId_ = 0;
    systemScene_ = nullptr;
    // A gesture cut short still ends for the controls that took it.
    if (pressActive_) {
        if (GameObject* press = pointer_.pointerPress.Get())
            ExecuteEvent<IPointerUpHandler>(press,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        if (pointer_.dragging)
            if (GameObject* drag = pointer_.pointerDrag.Get())
                ExecuteEvent<IEndDragHandler>(drag,
                                              [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    pressActive_ = false;
    pointer_ = PointerEventData{};
}

void EventSystem::Process() {
    // Presses are in window pixels: lay the canvases out for the window as it is now.
    ui::SyncScreenSize();
    const Vec2 pos = Input::pointerPosition();
    pointer_.delta = pos - pointer_.position;
    pointer_.position = pos;
    if (Input::GetPointerDown()) {
        // A press whose release was never seen (focus lost) ends before the new one starts.
        if (pressActive_) Release();
        Press();
    }
    // Down and up may fall in one frame: Move then returns at zero distance and Release can still
    // click.
    if (pressActive_) Move();
    if (Input::GetPointerUp() && pressActive_) Release();
}

void EventSystem::Press() {
    PointerEventData& e = pointer_;
    std::vector<RaycastResult> hits = RaycastAll(e.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    e.pointerEnter = over;
    e.pressPosition = e.position;
    // Process measured delta from the last seen position, which is not part of this gesture.
    e.delta = {0, 0};
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    pressActive_ = true;

    // An object that handles only clicks must still become pointerPress, because Release clicks
    // nothing else; hence the second search when nobody takes the down.
    GameObject* pressed = FindEventHandler<IPointerDownHandler>(over);
    if (pressed)
        ExecuteEvent<IPointerDownHandler>(pressed,
                                          [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    else
        pressed = FindEventHandler<IPointerClickHandler>(over);
    // A second click soon after the first on the same object counts up (double tap).
    const double now = Time::unscaledTime();
    // pointerPress still holds the previous target here, so it is compared before being
    // overwritten. Presses at 10.00, 10.25 and 10.50 seconds count 1, 2, 3, each measured from the
    // one before; one at 10.90 starts again at 1.
    if (pressed && pressed == e.pointerPress.Get() && now - e.clickTime < kMultiClickSeconds)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = over;

    // Looked up apart from the press target, so a parent can drag while its child is pressed.
    e.pointerDrag = FindEventHandler<IDragHandler>(over);
    if (GameObject* drag = e.pointerDrag.Get())
        ExecuteEvent<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Move() {
    PointerEventData& e = pointer_;
    GameObject* drag = e.pointerDrag.Get();
    // With no drag target the click stays possible however far the pointer wanders, if it is back
    // over the control at release.
    if (!drag) return;
    bool began = false;
    if (!e.dragging) {
        const float moved = glm::length(e.position - e.pressPosition);
        if (e.useDragThreshold && moved < DragThresholdPixels()) return;
        if (!e.useDragThreshold && moved <= 0) return;
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        began = true;
        // The drag takes the gesture over: the pressed control lets go and will not click.
        e.eligibleForClick = false;
        // An object that is both press and drag target keeps pointerPress and gets its OnPointerUp
        // from Release. Otherwise the up is sent here, and clearing the reference stops Release
        // from sending a second one.
        if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
            ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress.Reset();
            e.rawPointerPress.Reset();
        }
    }
    // The frame that begins a drag also sends OnDrag; later ones do so only after movement. The
    // target is read again because a handler above may have destroyed it.
    if (began || e.delta != Vec2(0, 0))
        if (GameObject* d = e.pointerDrag.Get())
            ExecuteEvent<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release() {
    PointerEventData& e = pointer_;
    std::vector<RaycastResult> hits = RaycastAll(e.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    e.pointerEnter = over;

    GameObject* press = e.pointerPress.Get();
    if (press)
        ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Searched from what is under the pointer now, so pressing one child of a button and releasing
    // over another still clicks the button.
    GameObject* clickTarget = FindEventHandler<IPointerClickHandler>(over);
    if (press && press == clickTarget && e.eligibleForClick)
        ExecuteEvent<IPointerClickHandler>(press,
                                           [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.Get())
            ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerDrag.Reset();
    e.rawPointerPress.Reset();
    pressActive_ = false;
    // pointerPress is kept until the next press, which compares it to count double taps.
}

}  // namespace engine
