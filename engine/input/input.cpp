/*
 * Turns pointer and key events into per-frame state that game code polls. Each injected event is
 * shown to the observer and then queued; BeginFrame moves queued events into the flags, position
 * and key list that the getters read. An event is therefore invisible to the getters until a later
 * BeginFrame. The observer is stored apart from the rest of the state, so Reset leaves it
 * installed.
 */
#include "engine/input/input.h"

#include <vector>

namespace engine {
namespace {

enum class EventKind { Down, Move, Up };
struct Event {
    EventKind kind;
    Vec2 position;
};

struct State {
    std::vector<Event> queue;
    bool held = false, down = false, up = false;
    Vec2 position{0, 0};
    std::vector<KeyCode> keyQueue;
    std::vector<KeyCode> keysDown;  // this frame
};

std::function<void(const InputEvent&)>& Observer() {
    static std::function<void(const InputEvent&)> observer;
    return observer;
}

void Observe(InputEvent::Kind kind, Vec2 p, KeyCode key = KeyCode::Escape) {
    if (Observer()) Observer()({kind, p, key});
}

State& S() {
    static State s;
    return s;
}

}  // namespace

bool Input::GetPointerDown() {
    return S().down;
}
bool Input::GetPointer() {
    return S().held;
}
bool Input::GetPointerUp() {
    return S().up;
}
Vec2 Input::pointerPosition() {
    return S().position;
}
int Input::touchCount() {
    return S().held ? 1 : 0;
}

bool Input::GetKeyDown(KeyCode key) {
    for (KeyCode k : S().keysDown)
        if (k == key) return true;
    return false;
}

void Input::InjectKeyDown(KeyCode key) {
    Observe(InputEvent::Kind::KeyDown, {0, 0}, key);
    S().keyQueue.push_back(key);
}

void Input::InjectPointerDown(Vec2 p) {
    Observe(InputEvent::Kind::PointerDown, p);
    S().queue.push_back({EventKind::Down, p});
}
void Input::InjectPointerMove(Vec2 p) {
    Observe(InputEvent::Kind::PointerMove, p);
    S().queue.push_back({EventKind::Move, p});
}
void Input::InjectPointerUp(Vec2 p) {
    Observe(InputEvent::Kind::PointerUp, p);
    S().queue.push_back({EventKind::Up, p});
}

void Input::Inject(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown: InjectPointerDown(e.position); break;
        case InputEvent::Kind::PointerMove: InjectPointerMove(e.position); break;
        case InputEvent::Kind::PointerUp: InjectPointerUp(e.position); break;
        case InputEvent::Kind::KeyDown: InjectKeyDown(e.key); break;
    }
}

void Input::SetInjectionObserver(std::function<void(const InputEvent&)> observer) {
    Observer() = std::move(observer);
}

void Input::BeginFrame() {
    State& s = S();
    s.down = s.up = false;
    // Each press is its own frame: two quick presses of the back key go back twice.
    s.keysDown.clear();
    if (!s.keyQueue.empty()) {
        s.keysDown.push_back(s.keyQueue.front());
        s.keyQueue.erase(s.keyQueue.begin());
    }
    // A press and release inside one frame still report both edges. A second press in the same
    // frame waits for the next frame, so no edge is lost.
    size_t used = 0;
    // Down, Up, Down queued together: the first two are applied, leaving both edges set and the
    // pointer not held, and the third stays queued and reports its edge next frame.
    for (; used < s.queue.size(); ++used) {
        const Event& e = s.queue[used];
        if (e.kind == EventKind::Down) {
            if (s.down || s.up) break;
            // A Down while already held makes no new edge and only updates the position.
            if (!s.held) {
                s.held = true;
                s.down = true;
            }
        } else if (e.kind == EventKind::Up) {
            if (s.up) break;
            if (s.held) {
                s.held = false;
                s.up = true;
            }
        }
        // Reached only by applied events, so the position never runs ahead to an event still
        // waiting.
        s.position = e.position;
    }
    // Removes just the applied events; the rest keep their order for the next frame.
    s.queue.erase(s.queue.begin(), s.queue.begin() + long(used));
}

void Input::Reset() {
    S() = State{};
}

}  // namespace engine
