#pragma once
// Time: the frame clock every component reads.
#include <cstdint>

namespace engine {

class Time {
public:
    /// Game seconds of this frame: unscaled delta (capped) times timeScale.
    static float deltaTime();
    /// Real seconds of this frame, capped at maximumDeltaTime.
    static float unscaledDeltaTime();
    /// Game seconds since start (stops while timeScale is 0).
    static double time();
    /// Real seconds since start.
    static double unscaledTime();
    /// Scale of game time. [Limit: >= 0] = 1; 0 stops game time, fixed steps and game-time waits.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Seconds of one fixed (physics) step. = 0.02
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    /// The cap on one frame's real delta, so a stall does not become a huge step. = 1/3 s
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    /// Frames begun since start.
    static uint64_t frameCount();
    /// True while fixed steps run (deltaTime then reads the fixed step).
    static bool inFixedStep();

    // Driven by the frame loop.
    static void BeginFrame(float realSeconds);
    static void SetInFixedStep(bool on);
    /// Back to the start state (tests build scenes one after another).
    static void Reset();
};

}  // namespace engine
