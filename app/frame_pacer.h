#pragma once
// FramePacer: holds a real-time frame loop to a frame rate, sleeping away what is left of each
// frame's time. A late frame is not made up for with a burst of quick ones.
#include <chrono>
#include <functional>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// Where the pacer reads the time and how it sleeps (tests replace both).
    struct Hooks {
        std::function<Clock::time_point()> now;      ///< = Clock::now
        std::function<void(Clock::duration)> sleep;  ///< = std::this_thread::sleep_for
    };

    /// At most `maxFps` frames per second; 0 lets frames run as fast as they come.
    explicit FramePacer(int maxFps, Hooks hooks = {});

    /// Call once per frame, after the frame is shown: sleeps until the next frame is due.
    void Wait();
    /// Forgets the schedule (after a pause, so that the next frame does not wait for it).
    void Restart();
    int maxFps() const { return maxFps_; }

private:
    int maxFps_;
    Clock::duration period_{};
    Hooks hooks_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace app
