#include "app/frame_loop.h"

#include <chrono>
#include <cstdio>

#include "app/frame_pacer.h"
#include "app/signals.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/device/device.h"
#include "engine/render/render.h"

namespace app {
using namespace engine;

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// A paused loop wakes this often at most, to notice a stop signal that came between waits.
constexpr int kPausedWaitMs = 250;
// Taken as the program's statics start (after the loader), for the start-up time at debug level.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

LoopResult RunFrameLoop(Renderer& renderer, Scene& scene, const LoopSettings& settings) {
    LoopResult result;
    // Sounds hold while the device is paused and go on from where they were.
    const int audioListener =
        Device::AddPauseListener([](bool paused) { Audio::SetPaused(paused); });
    struct ListenerGone {
        int id;
        ~ListenerGone() {
            Device::RemovePauseListener(id);
            Audio::SetPaused(false);
        }
    } listenerGone{audioListener};

    auto saveShot = [&](const Screenshot& shot) {
        if (renderer.SaveScreenshotPng(shot.path))
            Log::Info("screenshot ", shot.path);
        else
            result.exitCode = 1;
    };
    FramePacer pacer(settings.maxFps);
    auto last = std::chrono::steady_clock::now();
    int64_t& frame = result.frames;
    while (frame < settings.frames && Time::time() < settings.seconds - 1e-9) {
        if (StopRequested()) break;
        if (settings.finished && settings.finished()) break;
        if (!renderer.PumpEvents()) break;
        if (Device::isPaused()) {
            // Nothing moves while the player is away: no frame runs and the loop sleeps until
            // the window has news (focus, a restore, a close) or a signal arrives.
            renderer.WaitEvents(kPausedWaitMs);
            pacer.Restart();
            last = std::chrono::steady_clock::now();
            continue;
        }
        float dt = kFixedFrame;
        if (settings.realTime) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (settings.beforeFrame) settings.beforeFrame(frame + 1);
        scene.RunFrame(dt);
        ++frame;
        renderer.RenderFrame(&scene);
        // Screenshots are taken before Present: a window's swap may discard the frame.
        for (const Screenshot& shot : settings.screenshots)
            if (shot.atFrame == frame) saveShot(shot);
        if (settings.afterFrame) settings.afterFrame(frame);
        renderer.Present();
        if (frame == 1)
            Log::Debug("first frame presented ",
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 kProgramStart)
                           .count(),
                       " ms after the program started");
        pacer.Wait();
    }
    result.stopSignal = StopSignal();

    // "The last frame": the final state drawn once more, so the window's swap does not matter.
    bool drewLast = false;
    for (const Screenshot& shot : settings.screenshots) {
        if (shot.atFrame > frame) {
            std::fprintf(stderr,
                         "sketchshot: the session ended at frame %lld, before frame %lld for %s\n",
                         static_cast<long long>(frame), static_cast<long long>(shot.atFrame),
                         shot.path.c_str());
            // A session that was asked to stop has done what it was asked; one that ran out of
            // frames or seconds first was given limits that could not work.
            if (!result.stopSignal) result.exitCode = 1;
        } else if (shot.atFrame < 0) {
            if (!drewLast) renderer.RenderFrame(&scene);
            drewLast = true;
            saveShot(shot);
        }
    }
    return result;
}

}  // namespace app
