#include "app/app.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/cli.h"
#include "engine/ads/ads.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/res/res.h"
#include "engine/tween/tween.h"
#include "engine/ui/gallery/ui_gallery.h"
#include "engine/ui/ui.h"
#include "game/scene/game_scene.h"

namespace app {
namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Taken as the program's statics start (after the loader), for the start-up time at debug level.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

/// The assets folder: the one given, else beside the program, else the source tree's.
std::optional<fs::path> FindAssets(const std::string& given) {
    std::error_code ec;
    if (!given.empty()) {
        if (fs::is_directory(given, ec)) return fs::path(given);
        return std::nullopt;
    }
    const fs::path exe = ExecutableDir();
    for (const fs::path& p : {exe / "assets", exe.parent_path() / "share" / "sketchshot" / "assets",
                              fs::path(SS_SOURCE_ASSETS)})
        if (fs::is_directory(p, ec)) return p;
    return std::nullopt;
}

/// Creates the data folder and proves it can be written; an error message when it cannot.
std::string PrepareDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the data folder " + dir.string() + ": " + ec.message();
    fs::path probe = dir / ".write-test";
    FILE* f = std::fopen(probe.c_str(), "w");
    if (!f) return "cannot write in the data folder " + dir.string() + ": " + std::strerror(errno);
    std::fclose(f);
    fs::remove(probe, ec);
    return {};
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
    const fs::path dataDir = opt.dataDir.empty() ? engine::DefaultDataDir() : fs::path(opt.dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr,
                     "sketchshot: no home folder to keep the profile in (use --data-dir DIR)\n");
        return 1;
    }
    if (std::string err = PrepareDataDir(dataDir); !err.empty()) {
        std::fprintf(stderr, "sketchshot: %s\n", err.c_str());
        return 1;
    }
    if (!Log::SetFile((dataDir / "sketchshot.log").string()))
        Log::Warning("cannot open the log file in ", dataDir.string(),
                     "; logging to the terminal only");

    std::optional<fs::path> assets = FindAssets(opt.assetsDir);
    if (!assets) {
        std::fprintf(stderr, "sketchshot: %s\n",
                     opt.assetsDir.empty()
                         ? "cannot find the assets folder (use --assets DIR)"
                         : ("the assets folder " + opt.assetsDir + " does not exist").c_str());
        return 1;
    }
    Resources::Setup({*assets});

    std::string prefsError;
    switch (Prefs::Setup({dataDir}, &prefsError)) {
        case PrefsStatus::Ok:
            break;
        case PrefsStatus::Recovered:
            std::printf(
                "sketchshot: the saved profile could not be read; it was kept as %s and a fresh "
                "profile has started\n",
                Prefs::MovedAsidePath().c_str());
            break;
        default:
            std::fprintf(stderr, "sketchshot: %s\n",
                         prefsError.empty() ? "cannot open the profile" : prefsError.c_str());
            return 1;
    }
    struct ServicesDown {
        ~ServicesDown() {
            Audio::Shutdown();
            Device::Shutdown();
            Prefs::Shutdown();
        }
    } servicesDown;

    const uint64_t seed =
        opt.seed ? *opt.seed
                 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    Mode mode = opt.mode;
    if (mode == Mode::Auto) mode = HasDisplay() ? Mode::Windowed : Mode::Offscreen;
    const RenderMode renderMode = mode == Mode::Windowed    ? RenderMode::Windowed
                                  : mode == Mode::Offscreen ? RenderMode::Offscreen
                                                            : RenderMode::Headless;
    std::unique_ptr<Renderer> renderer = Renderer::Create(
        {.mode = renderMode, .width = opt.windowWidth, .height = opt.windowHeight});
    if (!renderer) {
        std::fprintf(stderr, "sketchshot: cannot start the renderer: %s\n",
                     Renderer::LastErrorMessage().c_str());
        return 1;
    }

    Device::Setup({.screenWidth = int(renderer->DrawableSize().x),
                   .screenHeight = int(renderer->DrawableSize().y),
                   .systemLanguage = opt.systemLanguage,
                   .offline = opt.offline});
    Renderer::SetPauseHandler([](bool paused) { Device::NotifyPause(paused); });
    // Sessions with no window make no sound: the silent driver, without probing for a card.
    if (mode != Mode::Windowed) setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioConfig audio;
    for (const fs::path& p :
         {ExecutableDir().parent_path() / "assets-generated", fs::path(SS_GENERATED_ASSETS)})
        if (std::error_code ec; fs::is_directory(p, ec)) audio.extraSoundFolders.push_back(p);
    Audio::Setup(audio);

    Time::Reset();
    Input::Reset();
    Analytics::Setup({dataDir});
    Scene scene;
    scene.AddSystem(FramePhase::FrameStart, [] { Input::BeginFrame(); });
    AdsConfig ads = AdsConfig::FromEnvironment();
    ads.isOnline = [] {
        return Device::internetReachability() != NetworkReachability::NotReachable;
    };
    MobileAds::Setup(scene, ads);
    TweenSystem::Setup(scene);
    ui::Setup();
    Canvas::SetScreenSize(int(renderer->DrawableSize().x), int(renderer->DrawableSize().y));
    struct SceneServicesDown {
        ~SceneServicesDown() {
            ui::Shutdown();
            TweenSystem::Shutdown();
            MobileAds::Shutdown();
            Analytics::Shutdown();
        }
    } sceneServicesDown;

    if (opt.uiGallery) {
        // Every control in English, Russian and Chinese over a lit 3D scene; --system-language
        // narrows it to one column.
        BuildUiGallery(scene, opt.systemLanguage);
    } else {
        game::scene::GameSceneResult game = game::scene::BuildGameScene();
        if (!game.startUp.ok) {
            std::fprintf(stderr, "sketchshot: %s\n", game.startUp.error.c_str());
            return 1;
        }
    }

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
        if (frame == 1)
            Log::Debug("first frame presented ",
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 kProgramStart)
                           .count(),
                       " ms after the program started");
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
    Log::SetFile("");
    return exitCode;
}

}  // namespace app
