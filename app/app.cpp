#include "app/app.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/cli.h"
#include "app/frame_loop.h"
#include "app/signals.h"
#include "app/window_state.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/boot/boot.h"

namespace app {
namespace fs = std::filesystem;
using namespace engine;

namespace {

// A window shows at most this many frames a second unless --max-fps says otherwise.
constexpr int kDefaultMaxFps = 60;

std::string StopNote(int signal) {
    if (signal == SIGINT) return ", stopped by SIGINT";
    if (signal == SIGTERM) return ", stopped by SIGTERM";
    return signal ? ", stopped by signal " + std::to_string(signal) : "";
}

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
    InstallStopSignals();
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
    // A window opens where the player left it (window.json in the data folder).
    const fs::path windowFile =
        (opt.dataDir.empty() ? engine::DefaultDataDir() : fs::path(opt.dataDir)) / kWindowStateFile;
    RenderConfig window{.width = opt.windowWidth, .height = opt.windowHeight};
    if (renderMode == RenderMode::Windowed)
        window =
            WindowConfig(opt, opt.windowGiven ? std::nullopt : LoadWindowPlacement(windowFile));
    game::BootResult booted =
        game::Boot({.dataDir = opt.dataDir,
                    .assetsDir = opt.assetsDir,
                    .seed = opt.seed,
                    .mode = renderMode,
                    .width = window.width,
                    .height = window.height,
                    .window = window,
                    .systemLanguage = opt.systemLanguage,
                    .offline = opt.offline,
                    .scene = opt.uiGallery ? game::BootScene::UiGallery : game::BootScene::Game});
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
        std::fprintf(
            stderr,
            "sketchshot: the saved profile could not be read; it was kept as %s and a fresh "
            "profile has started\n",
            Prefs::MovedAsidePath().c_str());
    if (!Prefs::IsSaving())
        std::fprintf(stderr,
                     "sketchshot: progress cannot be saved in %s (%s); the game plays on and "
                     "saves everything once there is room again\n",
                     session.dataDir().c_str(), Prefs::SaveError().c_str());
    Scene& scene = session.scene();
    Renderer* renderer = session.renderer();
    const uint64_t seed = session.seed();
    const fs::path& dataDir = session.dataDir();

    // A window runs on real time until it is closed; offscreen and headless sessions step a fixed
    // 1/60 s so that a seeded run (and its screenshots) repeats exactly.
    LoopSettings loop;
    loop.realTime = mode == Mode::Windowed;
    loop.frames = opt.frames ? *opt.frames : (opt.seconds || loop.realTime ? INT64_MAX : 600);
    loop.seconds = opt.seconds ? *opt.seconds : 1e300;
    loop.maxFps = opt.maxFps ? *opt.maxFps : (loop.realTime ? kDefaultMaxFps : 0);
    loop.screenshots = opt.screenshots;
    const LoopResult ran = RunFrameLoop(*renderer, scene, loop);
    if (std::optional<WindowPlacement> placed = renderer->windowPlacement())
        SaveWindowPlacement(session.dataDir() / kWindowStateFile, *placed);
    const int64_t frame = ran.frames;
    const int exitCode = ran.exitCode;
    const char* modeName = mode == Mode::Windowed    ? "windowed"
                           : mode == Mode::Offscreen ? "offscreen"
                                                     : "headless";
    std::printf(
        "sketchshot: %s session of %lld frames (%.2f s of game time), seed %llu, %zu "
        "components, "
        "data folder %s%s\n",
        modeName, static_cast<long long>(frame), Time::time(),
        static_cast<unsigned long long>(seed), scene.ComponentCount(), dataDir.c_str(),
        StopNote(ran.stopSignal).c_str());
    Log::Info("session ended after ", frame, " frames");
    return exitCode;
}

}  // namespace app
