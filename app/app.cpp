/*
 * Turns parsed arguments into one game session and an exit code. Options are settled first: a
 * replay overwrites the session options, and a recording pins the game clock, both before boot
 * reads either. After boot, hooks on the frame loop feed in replayed events and drive the
 * automated player, while an observer on Input collects events for the recording. These hooks
 * share a frame counter and locals of Run, so the order in which they touch them matters. Once the
 * loop ends, the world hash completes the recording or judges the replay, and the window placement
 * and closing summary follow.
 */
#include "app/app.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/autoplay/autoplay.h"
#include "app/cli.h"
#include "app/frame_loop.h"
#include "app/replay.h"
#include "app/signals.h"
#include "app/window_state.h"
#include "engine/core/core.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/boot/boot.h"
#include "game/tables/game_clock.h"

namespace app {
namespace fs = std::filesystem;
using namespace engine;

namespace {

// A window shows at most this many frames a second unless --max-fps says otherwise.
constexpr int kDefaultMaxFps = 60;

// Signal 0 means no signal ended the run and gives an empty string, so the caller can append the
// result unconditionally.
std::string StopNote(int signal) {
    if (signal == SIGINT) return ", stopped by SIGINT";
    if (signal == SIGTERM) return ", stopped by SIGTERM";
    return signal ? ", stopped by signal " + std::to_string(signal) : "";
}

// Decides between a window and offscreen for Mode::Auto. A variable that is set but empty counts
// as absent, and either X11 or Wayland is enough.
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
    // A reference, not a copy: the replay block below writes into it, and everything after reads
    // the changed values.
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

    // The automated player's pictures need a folder it can write to: known before it plays.
    if (!opt.autoplayShots.empty()) {
        std::error_code ec;
        // The return value is ignored because it is also false when the folder already exists; ec
        // and the is_directory test decide instead.
        fs::create_directories(opt.autoplayShots, ec);
        if (ec || !fs::is_directory(opt.autoplayShots)) {
            std::fprintf(stderr, "sketchshot: cannot make the pictures' folder %s%s%s\n",
                         opt.autoplayShots.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 1;
        }
    }

    // A replay brings the session it was recorded in: seed, screen, language, network, the
    // day's clock and the number of frames.
    Replay replay;
    const bool replaying = !opt.replayPath.empty();
    if (replaying) {
        std::string error;
        if (!LoadReplay(opt.replayPath, replay, error)) {
            std::fprintf(stderr, "sketchshot: %s\n", error.c_str());
            return 2;
        }
        // These replace whatever the command line gave, and must do so before the window size and
        // the boot settings are taken from opt.
        opt.seed = replay.seed;
        opt.windowWidth = replay.width;
        opt.windowHeight = replay.height;
        opt.systemLanguage = replay.language;
        opt.offline = replay.offline;
        opt.frames = replay.frames;
        game::GameClock::SetNow(replay.clock);
    }
    // A recording opens its file first, so that a session is never played for nothing; its
    // clock stands at the start for the whole session, as the replay's will.
    std::ofstream recordFile;
    // Filled in three stages: the clock before boot, the seed, screen and language after it, and
    // the frame count and world hash once the loop has ended.
    Replay record;
    if (!opt.recordPath.empty()) {
        // Truncation empties an earlier recording at this path at once, even if boot then fails. A
        // replay has been loaded by now, so its events no longer depend on the file.
        recordFile.open(opt.recordPath, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            std::fprintf(stderr, "sketchshot: cannot write the recording %s\n",
                         opt.recordPath.c_str());
            return 2;
        }
        record.clock = game::GameClock::Now();
        game::GameClock::SetNow(record.clock);
    }
    // Releases the pinned clock on every return below. It is declared before the boot result, so
    // it is destroyed after it, and the session is torn down with the clock still pinned. The flag
    // is taken now, so closing recordFile later does not change it.
    struct ClockBack {
        bool on;
        ~ClockBack() {
            if (on) game::GameClock::UseSystemClock();
        }
    } clockBack{replaying || recordFile.is_open()};

    Log::SetLevel(opt.logLevel);
    Mode mode = opt.mode;
    // Auto never picks headless; that mode has to be asked for.
    if (mode == Mode::Auto) mode = HasDisplay() ? Mode::Windowed : Mode::Offscreen;
    const RenderMode renderMode = mode == Mode::Windowed    ? RenderMode::Windowed
                                  : mode == Mode::Offscreen ? RenderMode::Offscreen
                                                            : RenderMode::Headless;
    // A window opens where the player left it (window.json in the data folder).
    const fs::path windowFile =
        (opt.dataDir.empty() ? engine::DefaultDataDir() : fs::path(opt.dataDir)) / kWindowStateFile;
    // Offscreen and headless use this plain size. A window replaces the whole config, and a size
    // given on the command line skips the saved placement.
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
    // Borrowed from booted, which must stay alive for as long as session, scene, renderer and
    // dataDir are used.
    game::Session& session = *booted.session;
    // Neither this notice nor the next one ends the run or alters the exit code.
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
    // Read back from the session, so the recording, the automated player and the closing line all
    // name the same seed.
    const uint64_t seed = session.seed();
    const fs::path& dataDir = session.dataDir();

    // A window runs on real time until it is closed; offscreen and headless sessions step a fixed
    // 1/60 s so that a seeded run (and its screenshots) repeats exactly.
    LoopSettings loop;
    loop.realTime = mode == Mode::Windowed;
    // The automated player plays on until its levels are done (or a limit or signal stops it).
    loop.frames = opt.frames ? *opt.frames
                             : (opt.seconds || loop.realTime || opt.autoplay ? INT64_MAX : 600);
    // 1e300 is in effect no time limit. With neither frames nor seconds given, a plain offscreen
    // run gets 600 frames, which at 1/60 s each is 10 s of game time.
    loop.seconds = opt.seconds ? *opt.seconds : 1e300;
    loop.maxFps = opt.maxFps ? *opt.maxFps : (loop.realTime ? kDefaultMaxFps : 0);
    loop.screenshots = opt.screenshots;
    // The number of the latest frame begun, 0 before the first. The recorder and the beforeFrame
    // hook share it.
    int64_t startedFrames = 0;
    if (recordFile.is_open()) {
        // Size and language come from Device after boot, so the recording holds the values in
        // effect rather than those requested.
        record.seed = seed;
        record.width = Device::screenWidth();
        record.height = Device::screenHeight();
        record.language = Device::systemLanguage();
        record.offline = opt.offline;
        // An event waits for the start of the next frame: that is the frame it belongs to.
        Input::SetInjectionObserver([&](const InputEvent& e) {
            // An event arriving after frame 7 has begun is filed under 8. One injected by the
            // player inside BeforeFrame(7) still sees 6 here and is filed under 7.
            record.events.push_back({startedFrames + 1, e});
        });
    }
    std::unique_ptr<autoplay::Player> player;
    if (opt.autoplay) {
        // A level count of 0 means no limit, since Finished() then stays false. A null renderer
        // turns the panel pictures off, while play goes on as usual.
        player = std::make_unique<autoplay::Player>(
            autoplay::Settings{.levels = opt.levels.value_or(0),
                               .shotsDir = opt.autoplayShots,
                               .seed = seed},
            renderMode == RenderMode::Headless ? nullptr : renderer);
        loop.afterFrame = [&](int64_t f) { player->AfterFrame(f); };
        loop.finished = [&] { return player->Finished(); };
    }
    // A cursor that moves only forward, so replay events must be in ascending frame order: an
    // event whose frame has already passed would hold back all those behind it. The recorder
    // appends in that order. Without a replay the list is empty.
    size_t nextReplayed = 0;
    loop.beforeFrame = [&](int64_t f) {
        for (; nextReplayed < replay.events.size() && replay.events[nextReplayed].frame == f;
             ++nextReplayed)
            Input::Inject(replay.events[nextReplayed].event);
        // Before startedFrames moves on: the recorder files its events under frame f too.
        if (player) player->BeforeFrame(f);
        startedFrames = f;
    };
    // The renderer is dereferenced in headless mode too, so a booted session has to supply one in
    // each mode.
    const LoopResult ran = RunFrameLoop(*renderer, scene, loop);
    if (player) {
        std::printf("%s\n", player->Summary().c_str());
        if (!player->picturesSaved())
            std::fprintf(stderr, "sketchshot: some panel pictures could not be saved in %s\n",
                         opt.autoplayShots.c_str());
    }
    // The observer captures record and startedFrames by reference, and both die with Run, so it
    // must not stay registered.
    Input::SetInjectionObserver(nullptr);
    int replayExit = 0;
    if (recordFile.is_open() || replaying) {
        // Hashed once, so a replay that is itself being recorded stores the same number it is
        // judged by.
        const uint64_t hash = WorldHash(scene);
        if (recordFile.is_open()) {
            record.frames = ran.frames;
            record.worldHash = hash;
            recordFile << FormatReplay(record);
            // Closing flushes buffered data and sets the fail state on error, so a full disk shows
            // in the test that follows.
            recordFile.close();
            if (!recordFile) {
                std::fprintf(stderr, "sketchshot: the recording %s could not be written\n",
                             opt.recordPath.c_str());
                replayExit = 1;
            }
        }
        // A replay stopped by a signal has no verdict: it did not reach the end.
        if (!replaying || ran.stopSignal) {
        } else if (ran.frames != replay.frames ||
                   (replay.worldHash && hash != replay.worldHash)) {
            // A differing frame count is enough to get here, even when the recorded hash is 0.
            std::fprintf(stderr,
                         "sketchshot: the replay diverged: world hash %016llx after %lld frames, "
                         "recorded %016llx after %lld\n",
                         static_cast<unsigned long long>(hash), static_cast<long long>(ran.frames),
                         static_cast<unsigned long long>(replay.worldHash),
                         static_cast<long long>(replay.frames));
            replayExit = 1;
        } else if (!replay.worldHash) {
            // A recorded hash of 0 means there is nothing to compare with: only the frame count
            // was checked.
            std::printf("sketchshot: the input script played: world hash %016llx after %lld "
                        "frames\n",
                        static_cast<unsigned long long>(hash), static_cast<long long>(ran.frames));
        } else {
            std::printf("sketchshot: the replay matched: world hash %016llx after %lld frames\n",
                        static_cast<unsigned long long>(hash), static_cast<long long>(ran.frames));
        }
    }
    if (std::optional<WindowPlacement> placed = renderer->windowPlacement())
        SaveWindowPlacement(session.dataDir() / kWindowStateFile, *placed);
    const int64_t frame = ran.frames;
    // The loop's own code wins, then a failed recording or diverged replay; unsaved pictures count
    // only if the result is still 0.
    int exitCode = ran.exitCode ? ran.exitCode : replayExit;
    if (player && !player->picturesSaved() && !exitCode) exitCode = 1;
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
