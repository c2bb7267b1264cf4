#pragma once
// Input: the primary pointer (the first touch, else the left mouse button), and the keys that a
// phone has too (the back key: Esc on a keyboard).
// Positions are in window pixels with the origin at the bottom-left.
// Events (from the window or injected by tests and automated play) queue up and take effect at
// the start of the next frame, so "went down this frame" holds for exactly one frame.
#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace engine {

/// Keys the game reads. Escape is the phone's back key.
enum class KeyCode { Escape };

/// One injected event, as recorders see it and replays give it back.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown };
    Kind kind = Kind::PointerDown;
    Vec2 position{0, 0};  ///< pointer events
    KeyCode key = KeyCode::Escape;  ///< KeyDown
};

class Input {
public:
    /// The pointer went down during this frame.
    static bool GetPointerDown();
    /// The pointer is held.
    static bool GetPointer();
    /// The pointer went up during this frame.
    static bool GetPointerUp();
    /// Last known position in pixels from the bottom-left.
    static Vec2 pointerPosition();
    /// Number of touches down (0 or 1: only the primary pointer is tracked).
    static int touchCount();

    /// Mouse-style forms; only button 0 (the primary pointer) is tracked.
    static bool GetMouseButtonDown(int button) { return button == 0 && GetPointerDown(); }
    static bool GetMouseButton(int button) { return button == 0 && GetPointer(); }
    static bool GetMouseButtonUp(int button) { return button == 0 && GetPointerUp(); }
    static Vec2 mousePosition() { return pointerPosition(); }

    /// The key went down during this frame (each press counts in exactly one frame).
    static bool GetKeyDown(KeyCode key);

    // Injection, for tests and automated play (also used by the window backend).
    static void InjectKeyDown(KeyCode key);
    static void InjectPointerDown(Vec2 position);
    static void InjectPointerMove(Vec2 position);
    static void InjectPointerUp(Vec2 position);
    /// Any of the above.
    static void Inject(const InputEvent& event);
    /// Called with every event as it is injected, from the window or anyone else (a session
    /// recorder); empty: none.
    static void SetInjectionObserver(std::function<void(const InputEvent&)> observer);

    /// Applies the queued events; the frame loop calls it first thing each frame.
    static void BeginFrame();
    /// Clears all state and queued events.
    static void Reset();
};

}  // namespace engine
