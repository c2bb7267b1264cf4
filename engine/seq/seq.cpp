#include "engine/seq/seq.h"

namespace engine {

using seq_detail::Handle;
using seq_detail::WaitKind;

// Frame times summed in floats drift by a few ulps: 0.1 five times is not quite 0.5.
constexpr float kTimeEpsilon = 1e-5f;

void Sequence::Begin(uint64_t frame) {
    if (!handle_ || handle_.done()) return;
    uint64_t saved = seq_detail::currentFrame;
    seq_detail::currentFrame = frame;
    handle_.resume();
    seq_detail::currentFrame = saved;
    if (auto e = handle_.promise().error) {
        handle_.promise().error = nullptr;
        handle_.promise().done = true;
        std::rethrow_exception(e);
    }
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<seq_detail::Promise> parent) {
    parent.promise().wait = {WaitKind::Child, 0, seq_detail::currentFrame, {}};
    parent.promise().child = handle_;
    handle_.promise().continuation = parent;
    // The child runs now up to its first wait, as a nested call would; when it ends it hands
    // control straight back to the parent.
    return handle_;
}

void Sequence::await_resume() {
    if (handle_ && handle_.promise().error) {
        auto e = handle_.promise().error;
        handle_.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

bool Sequence::Tick(const SeqClock& clock) {
    if (Done()) return false;
    // Walk down to the innermost running sequence: only it has a wait of its own.
    Handle leaf = handle_;
    while (leaf.promise().wait.kind == WaitKind::Child && leaf.promise().child &&
           !leaf.promise().child.promise().done)
        leaf = leaf.promise().child;

    seq_detail::Wait& w = leaf.promise().wait;
    bool ready = false;
    if (w.beganFrame < clock.frame) {
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::Child:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                w.remaining -= clock.deltaTime;
                ready = w.remaining <= kTimeEpsilon;
                break;
            case WaitKind::RealSeconds:
                w.remaining -= clock.unscaledDeltaTime;
                ready = w.remaining <= kTimeEpsilon;
                break;
            case WaitKind::Until:
                ready = !w.until || w.until();
                break;
        }
    }
    if (ready) {
        w = {};
        uint64_t saved = seq_detail::currentFrame;
        seq_detail::currentFrame = clock.frame;
        leaf.resume();
        seq_detail::currentFrame = saved;
    }
    if (auto e = handle_.promise().error) {
        handle_.promise().error = nullptr;
        handle_.promise().done = true;
        std::rethrow_exception(e);
    }
    return !Done();
}

}  // namespace engine
