#include "app/frame_pacer.h"

#include <thread>

namespace app {

FramePacer::FramePacer(int maxFps, Hooks hooks)
    : maxFps_(maxFps > 0 ? maxFps : 0), hooks_(std::move(hooks)) {
    if (!hooks_.now) hooks_.now = [] { return Clock::now(); };
    if (!hooks_.sleep) hooks_.sleep = [](Clock::duration d) { std::this_thread::sleep_for(d); };
    if (maxFps_ > 0)
        period_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / maxFps_));
}

void FramePacer::Wait() {
    if (maxFps_ == 0) return;
    const Clock::time_point now = hooks_.now();
    if (!started_) {
        started_ = true;
        next_ = now + period_;
        return;
    }
    // Frames are due at a steady beat; a frame that ran past its slot moves the beat instead of
    // leaving a debt that the next frames would pay with no sleep at all.
    if (now >= next_) {
        next_ = now + period_;
        return;
    }
    hooks_.sleep(next_ - now);
    next_ += period_;
}

void FramePacer::Restart() {
    started_ = false;
}

}  // namespace app
