#pragma once
// Timed sequences: C++20 coroutines resumed once a frame by their owner.
//
//   Sequence Blink(Ref<Image> img) {
//       for (;;) { img->enabled = !img->enabled; co_await WaitForSeconds(0.5f); }
//   }
//   component->StartSequence(Blink(ref));
//
// A sequence runs at once up to its first wait. Its waits count from the frame after they begin
// (a WaitUntil whose condition already holds does not wait),
// so "WaitForSeconds(1)" started in frame N resumes in the first frame whose game time is at
// least one second later. Destroying a Sequence abandons it mid-wait and frees every frame of a
// nested chain (co_await of another Sequence).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a sequence tick needs of the clock; the owner passes it in.
struct SeqClock {
    uint64_t frame = 0;           ///< frame number, strictly increasing between ticks
    float deltaTime = 0;          ///< game seconds of this frame (0 while timeScale is 0)
    float unscaledDeltaTime = 0;  ///< real seconds of this frame
};

class Sequence;

namespace seq_detail {

enum class WaitKind { None, GameSeconds, RealSeconds, Until, NextFrame, Child };

struct Wait {
    WaitKind kind = WaitKind::None;
    float remaining = 0;
    uint64_t beganFrame = 0;
    std::function<bool()> until;
};

struct Promise;
using Handle = std::coroutine_handle<Promise>;

struct Promise {
    Wait wait;
    Handle child;                          // the nested sequence this one waits on
    std::coroutine_handle<> continuation;  // the parent resumed when this one ends
    std::exception_ptr error;
    bool done = false;

    Sequence get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            h.promise().done = true;
            if (auto c = h.promise().continuation) return c;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <typename A>
    A&& await_transform(A&& a) {
        return std::forward<A>(a);
    }
};

// Set while a sequence is being resumed, so waits know the frame they begin in.
inline thread_local uint64_t currentFrame = 0;

}  // namespace seq_detail

/// A timed sequence; move-only owner of its coroutine frame.
class [[nodiscard]] Sequence {
public:
    using promise_type = seq_detail::Promise;

    Sequence() = default;
    explicit Sequence(seq_detail::Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return bool(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }

    /// Runs the sequence up to its first wait. Rethrows what the body threw.
    void Begin(uint64_t frame);
    /// Resumes it if its current wait is over. Returns true while it still runs; rethrows what the
    /// body threw (the sequence then counts as done).
    bool Tick(const SeqClock& clock);

    /// Awaiting a sequence inside another runs it as a nested step.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<seq_detail::Promise> parent);
    void await_resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    seq_detail::Handle handle_;
};

namespace seq_detail {
inline Sequence Promise::get_return_object() {
    return Sequence(Handle::from_promise(*this));
}

struct WaitAwaiter {
    Wait wait;
    // A condition that already holds does not wait at all: "wait until the content is loaded"
    // goes on in the very frame it is loaded.
    bool await_ready() const {
        return wait.kind == WaitKind::Until && (!wait.until || wait.until());
    }
    void await_suspend(Handle h) {
        h.promise().wait = std::move(wait);
        h.promise().wait.beganFrame = currentFrame;
    }
    void await_resume() const noexcept {}
};
}  // namespace seq_detail

/// Waits this many game seconds; frozen while timeScale is 0.
inline seq_detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {{seq_detail::WaitKind::GameSeconds, seconds, 0, {}}};
}
/// Waits this many real seconds, whatever timeScale is.
inline seq_detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{seq_detail::WaitKind::RealSeconds, seconds, 0, {}}};
}
/// Waits until the condition holds: tested at once, then once a frame.
inline seq_detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{seq_detail::WaitKind::Until, 0, 0, std::move(condition)}};
}
/// Waits for the next frame.
inline seq_detail::WaitAwaiter NextFrame() {
    return {{seq_detail::WaitKind::NextFrame, 0, 0, {}}};
}

}  // namespace engine
