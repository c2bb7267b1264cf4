#pragma once
// The frame loop of a session: events, the scene's frame, drawing, screenshots, pacing, and the
// pause of a window that the player has left.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/cli.h"

namespace engine {
class Renderer;
class Scene;
}  // namespace engine

namespace app {

struct LoopSettings {
    /// Frames follow the clock (a window); otherwise each frame is a fixed 1/60 s step.
    bool realTime = false;
    /// Stop after this many frames. = no limit
    int64_t frames = INT64_MAX;
    /// Stop once the game time reaches this many seconds. = no limit
    double seconds = 1e300;
    /// Frames per second at most; 0: no cap. = 0
    int maxFps = 0;
    /// PNGs to save at given frames (or of the last frame).
    std::vector<Screenshot> screenshots;
    /// Called with each frame's number (1 = the first) just before the frame runs, after the
    /// window's events: where a replay injects its events. = none
    std::function<void(int64_t frame)> beforeFrame;
    /// Called with each frame's number once it is drawn, before it is shown: where pictures of
    /// it are taken. = none
    std::function<void(int64_t frame)> afterFrame;
    /// Asked before each frame: true ends the session there. = never
    std::function<bool()> finished;
};

struct LoopResult {
    int64_t frames = 0;
    /// 1 when a screenshot could not be taken or saved, else 0.
    int exitCode = 0;
    /// The signal that ended the session (SIGINT, SIGTERM), or 0.
    int stopSignal = 0;
};

/// Runs frames until the window closes, a stop signal arrives or a limit is reached. While the
/// device is paused (the window minimised or out of focus) no frame runs: game time stands
/// still, every sound holds, and the loop sleeps until an event comes.
LoopResult RunFrameLoop(engine::Renderer& renderer, engine::Scene& scene,
                        const LoopSettings& settings);

}  // namespace app
