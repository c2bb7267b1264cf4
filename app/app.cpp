#include "app/app.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/cli.h"
#include "app/demo_scene.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/res/res.h"

namespace app {
namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "sketchshot";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "sketchshot";
    return fs::current_path() / "sketchshot-data";
}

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
    if (opt.uiGallery) {
        std::fprintf(stderr,
                     "sketchshot: --ui-gallery needs the user-interface module, which this build "
                     "does not have yet\n");
        return 2;
    }

    Log::SetLevel(opt.logLevel);
    const fs::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : fs::path(opt.dataDir);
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

    const uint64_t seed =
        opt.seed ? *opt.seed
                 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    Mode mode = opt.mode;
    if (mode == Mode::Auto) mode = HasDisplay() ? Mode::Windowed : Mode::Offscreen;
    if (mode != Mode::Headless) {
        // No renderer is built into this program yet: every session is headless for now.
        std::printf(
            "sketchshot: this build has no renderer yet; running a headless session instead\n");
        if (!opt.screenshots.empty()) {
            std::fprintf(
                stderr,
                "sketchshot: screenshots need the renderer, which this build does not have yet\n");
            return 2;
        }
        mode = Mode::Headless;
    }

    Time::Reset();
    Input::Reset();
    Scene scene;
    scene.AddSystem(FramePhase::FrameStart, [] { Input::BeginFrame(); });
    BuildDemoScene();

    const int64_t frames = opt.frames ? *opt.frames : (opt.seconds ? INT64_MAX : 600);
    const double seconds = opt.seconds ? *opt.seconds : 1e300;
    int64_t frame = 0;
    while (frame < frames && Time::time() < seconds - 1e-9) {
        scene.RunFrame(kHeadlessFrame);
        ++frame;
    }
    std::printf(
        "sketchshot: headless session of %lld frames (%.2f s of game time), seed %llu, %zu "
        "components, "
        "data folder %s\n",
        static_cast<long long>(frame), Time::time(), static_cast<unsigned long long>(seed),
        scene.ComponentCount(), dataDir.c_str());
    Log::Info("session ended after ", frame, " frames");
    Log::SetFile("");
    return 0;
}

}  // namespace app
