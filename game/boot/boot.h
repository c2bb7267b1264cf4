#pragma once
// Boot: the one home of the start-up order. The program, the tests, the benchmarks and the
// automated player start the game through it and differ only in their BootConfig:
//
//   game::BootResult booted = game::Boot({.dataDir = dir, .mode = engine::RenderMode::Headless});
//   if (!booted) { fprintf(stderr, "sketchshot: %s\n", booted.message.c_str()); return 1; }
//   game::Session& s = *booted.session;
//   while (...) { s.scene().RunFrame(dt); ... }
//   // destroying the session shuts everything down in reverse order
//
// Order: the data folder and its log file, the resources, the profile store, the random seed,
// the device, audio, the renderer, time and input, analytics, physics, the scene with its input
// hook, the advert network, tweens and the user interface, then the scene's content. An offscreen
// renderer is made on a thread of its own from its place in the order until the scene is built.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/scene/game_scene.h"

namespace game {

/// What the scene holds once the services are up.
enum class BootScene {
    None,       ///< an empty scene: the caller builds what it tests
    Game,       ///< the game's scene, started (content, language, profile)
    UiGallery,  ///< every control of the user-interface toolkit (--ui-gallery)
};

struct BootConfig {
    /// The data folder (profile, game log, analytics events), created when missing. Empty: the
    /// player's own (engine::DefaultDataDir). = ""
    std::filesystem::path dataDir;
    /// The assets folder. Empty: beside the program, else the installed one, else the source
    /// tree's. = ""
    std::filesystem::path assetsDir;
    /// Folders of the assets generated at build time (the sounds, searched after the assets, and
    /// the packed interface art). Empty: beside the program, else the build tree's. = none
    std::vector<std::filesystem::path> generatedFolders;
    /// Seed of engine::Random. Empty: from the clock. = none
    std::optional<uint64_t> seed;
    /// How frames are shown. = Headless
    engine::RenderMode mode = engine::RenderMode::Headless;
    /// Window size in screen units (Windowed) or frame size in pixels; the device's screen size
    /// when no renderer starts. = 540 × 960
    int width = 540;
    int height = 960;
    /// The window's other settings (title, icon, place, fullscreen, fitting the display, the
    /// letterboxed canvas); `mode`, `width` and `height` above are copied over its own. = defaults
    engine::RenderConfig window;
    /// The device's system language as an English name; empty: from the locale. = ""
    std::string systemLanguage;
    /// No network: the device is unreachable and every advert goes unfilled. = false
    bool offline = false;
    /// Look for game controllers to rumble. = true
    bool useControllers = true;
    /// Appends the game log to sketchshot.log in the data folder. = true
    bool logFile = true;

    // ---- Optional services ----
    /// A renderer for `mode` (the null one when headless). = true
    bool render = true;
    /// The mixer; silent (the dummy driver) unless the mode is Windowed. = true
    bool audio = true;
    /// The analytics event log in the data folder. = true
    bool analytics = true;
    /// The simulated advert network. = true
    bool ads = true;
    /// The network's settings; empty: from the environment (SS_ADS_*). Unless set here, its
    /// reachability is the device's. = none
    std::optional<engine::AdsConfig> adsConfig;
    /// The physics module's settings and layers. = true
    bool physics = true;
    /// What the scene holds. = Game
    BootScene scene = BootScene::Game;
};

/// Why a boot failed, for callers that must tell the cases apart.
enum class BootError {
    None,
    NoDataDir,          ///< no folder given and no home folder to keep the profile in
    DataDirUnwritable,  ///< the data folder cannot be created or written
    NoAssets,           ///< the assets folder is missing
    Prefs,              ///< the profile store does not open
    Renderer,           ///< the renderer does not start
    Content,            ///< the game's start-up refused its content
};

struct BootResult;
/// Starts the services of `config` in order and builds the scene; on a failure, stops what it
/// started and says why.
BootResult Boot(const BootConfig& config = {});

/// A started game: every service of its BootConfig, and the scene. Destroying it destroys the
/// scene's objects first (while the services they call still stand), then shuts the services
/// down in the reverse order of their start.
class Session {
public:
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Scene& scene() { return *scene_; }
    /// The renderer; null when BootConfig::render is false.
    engine::Renderer* renderer() { return renderer_.get(); }
    const BootConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    uint64_t seed() const { return seed_; }
    /// Recovered when a damaged profile was kept aside (engine::Prefs::MovedAsidePath).
    engine::PrefsStatus prefsStatus() const { return prefsStatus_; }
    /// The game's scene when BootScene::Game (its start-up outcome and UI root).
    const scene::GameSceneResult& gameScene() const { return gameScene_; }
    /// Runs `n` frames of `seconds` each (headless and test sessions).
    void Frames(int n, float seconds = 1.0f / 60);

private:
    friend BootResult Boot(const BootConfig& config);
    Session() = default;
    void Shutdown();

    BootConfig config_;
    std::filesystem::path dataDir_;
    std::filesystem::path assetsDir_;
    uint64_t seed_ = 0;
    engine::PrefsStatus prefsStatus_ = engine::PrefsStatus::NotOpen;
    scene::GameSceneResult gameScene_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::Scene> scene_;
    // What has started, so that a boot that fails halfway stops exactly those.
    bool logFile_ = false, resources_ = false, prefs_ = false, device_ = false, audio_ = false,
         analytics_ = false, physics_ = false, sceneServices_ = false;
};

struct BootResult {
    /// The started game; null when the boot failed (everything it started is stopped again).
    std::unique_ptr<Session> session;
    BootError error = BootError::None;
    /// One line saying what failed; empty on success.
    std::string message;
    explicit operator bool() const { return session != nullptr; }
};

/// The assets folder Boot would use for `given` (empty: the search of BootConfig::assetsDir);
/// none when it does not exist.
std::optional<std::filesystem::path> FindAssets(const std::filesystem::path& given = {});

}  // namespace game
