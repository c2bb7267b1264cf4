#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/cli.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/boot/boot.h"

namespace app {
namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int Run(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sketchshot: %s\n", parsed.error.c_str());
        return 2;
    }
    Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("sketchshot %s\n", SS_VERSION);
        return 0;
    }
    if (opt.autoplay) {
        std::fprintf(
            stderr,
            "sketchshot: --autoplay needs the level screens, which this build does not have yet\n");
        return 2;
    }

    Log::SetLevel(opt.logLevel);
    Mode mode = opt.mode;
    if (mode == Mode::Auto) mode = HasDisplay() ? Mode::Windowed : Mode::Offscreen;
    const RenderMode renderMode = mode == Mode::Windowed    ? RenderMode::Windowed
                                  : mode == Mode::Offscreen ? RenderMode::Offscreen
                                                            : RenderMode::Headless;
    game::BootResult booted = game::Boot({.dataDir = opt.dataDir,
                                          .assetsDir = opt.assetsDir,
                                          .seed = opt.seed,
                                          .mode = renderMode,
                                          .width = opt.windowWidth,
                                          .height = opt.windowHeight,
                                          .systemLanguage = opt.systemLanguage,
                                          .offline = opt.offline,
                                          .scene = opt.uiGallery ? game::BootScene::UiGallery
                                                                 : game::BootScene::Game});
    if (!booted) {
        std::string hint;
        if (booted.error == game::BootError::NoDataDir) hint = " (use --data-dir DIR)";
        if (booted.error == game::BootError::NoAssets && opt.assetsDir.empty())
            hint = " (use --assets DIR)";
        std::fprintf(stderr, "sketchshot: %s%s\n", booted.message.c_str(), hint.c_str());
        return 1;
    }
    game::Session& session = *booted.session;
    if (session.prefsStatus() == PrefsStatus::Recovered)
        std::printf(
            "sketchshot: the saved profile could not be read; it was kept as %s and a fresh "
            "profile has started\n",
            Prefs::MovedAsidePath().c_str());
    Scene& scene = session.scene();
    Renderer* renderer = session.renderer();
    const uint64_t seed = session.seed();
    const fs::path& dataDir = session.dataDir();

    // A window runs on real time until it is closed; offscreen and headless sessions step a fixed
    // 1/60 s so that a seeded run (and its screenshots) repeats exactly.
    const bool realTime = mode == Mode::Windowed;
    const int64_t frames = opt.frames ? *opt.frames : (opt.seconds || realTime ? INT64_MAX : 600);
    const double seconds = opt.seconds ? *opt.seconds : 1e300;
    int exitCode = 0;
    auto saveShot = [&](const Screenshot& shot) {
        if (renderer->SaveScreenshotPng(shot.path))
            Log::Info("screenshot ", shot.path);
        else
            exitCode = 1;
    };
    int64_t frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (frame < frames && Time::time() < seconds - 1e-9) {
        if (!renderer->PumpEvents()) break;
        float dt = kHeadlessFrame;
        if (realTime) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        scene.RunFrame(dt);
        ++frame;
        renderer->RenderFrame(&scene);
        // Screenshots are taken before Present: a window's swap may discard the frame.
        for (const Screenshot& shot : opt.screenshots)
            if (shot.atFrame == frame) saveShot(shot);
        renderer->Present();
    }
    // "The last frame": the final state drawn once more, so the window's swap does not matter.
    bool drewLast = false;
    for (const Screenshot& shot : opt.screenshots) {
        if (shot.atFrame > frame) {
            std::fprintf(stderr,
                         "sketchshot: the session ended at frame %lld, before frame %lld for %s\n",
                         static_cast<long long>(frame), static_cast<long long>(shot.atFrame),
                         shot.path.c_str());
            exitCode = 1;
        } else if (shot.atFrame < 0) {
            if (!drewLast) renderer->RenderFrame(&scene);
            drewLast = true;
            saveShot(shot);
        }
    }
    const char* modeName = mode == Mode::Windowed    ? "windowed"
                           : mode == Mode::Offscreen ? "offscreen"
                                                     : "headless";
    std::printf(
        "sketchshot: %s session of %lld frames (%.2f s of game time), seed %llu, %zu "
        "components, "
        "data folder %s\n",
        modeName, static_cast<long long>(frame), Time::time(),
        static_cast<unsigned long long>(seed), scene.ComponentCount(), dataDir.c_str());
    Log::Info("session ended after ", frame, " frames");
    return exitCode;
}

}  // namespace app
