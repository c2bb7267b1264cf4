#include "game/boot/boot.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/res/res.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui_gallery/ui_gallery.h"
#include "game/art/interface_art.h"

namespace game {
namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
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

std::vector<fs::path> DefaultGeneratedFolders() {
    std::vector<fs::path> out;
    for (const fs::path& p :
         {ExecutableDir().parent_path() / "assets-generated", fs::path(SS_GENERATED_ASSETS)})
        if (std::error_code ec; fs::is_directory(p, ec)) out.push_back(p);
    return out;
}

}  // namespace

std::optional<fs::path> FindAssets(const fs::path& given) {
    std::error_code ec;
    if (!given.empty()) {
        if (fs::is_directory(given, ec)) return given;
        return std::nullopt;
    }
    const fs::path exe = ExecutableDir();
    for (const fs::path& p : {exe / "assets", exe.parent_path() / "share" / "sketchshot" / "assets",
                              fs::path(SS_SOURCE_ASSETS)})
        if (fs::is_directory(p, ec)) return p;
    return std::nullopt;
}

BootResult Boot(const BootConfig& config) {
    BootResult result;
    std::unique_ptr<Session> s(new Session());
    s->config_ = config;
    auto fail = [&](BootError error, std::string message) {
        result.error = error;
        result.message = std::move(message);
        return std::move(result);  // `s` shuts down what it started as it goes
    };

    s->dataDir_ = config.dataDir.empty() ? DefaultDataDir() : config.dataDir;
    if (s->dataDir_.empty())
        return fail(BootError::NoDataDir, "no home folder to keep the profile in");
    if (std::string err = PrepareDataDir(s->dataDir_); !err.empty())
        return fail(BootError::DataDirUnwritable, err);
    if (config.logFile) {
        // The last few sessions' logs are kept (sketchshot.log.1 …), each at most 8 MiB.
        s->logFile_ = Log::SetFile((s->dataDir_ / "sketchshot.log").string(),
                                   {.keepSessions = 3, .maxBytes = 8 << 20});
        if (!s->logFile_)
            Log::Warning("cannot open the log file in ", s->dataDir_.string(),
                         "; logging to the terminal only");
    }
    std::optional<fs::path> assets = FindAssets(config.assetsDir);
    if (!assets)
        return fail(BootError::NoAssets,
                    config.assetsDir.empty()
                        ? "cannot find the assets folder"
                        : "the assets folder " + config.assetsDir.string() + " does not exist");
    s->assetsDir_ = *assets;
    Resources::Setup({*assets});
    s->resources_ = true;
    std::string prefsError;
    s->prefsStatus_ = Prefs::Setup({s->dataDir_}, &prefsError);
    if (s->prefsStatus_ != PrefsStatus::Ok && s->prefsStatus_ != PrefsStatus::Recovered)
        return fail(BootError::Prefs, prefsError.empty() ? "cannot open the profile" : prefsError);
    s->prefs_ = true;

    s->seed_ = config.seed ? *config.seed
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(s->seed_);

    const std::vector<fs::path> generated =
        config.generatedFolders.empty() ? DefaultGeneratedFolders() : config.generatedFolders;
    // The pictures drawn at build time are read while the renderer and the services start.
    if (config.scene == BootScene::Game) art::SetPackedArtFolders(generated);

    // The device and audio start before the renderer: an offscreen renderer is made on a thread
    // of its own while the rest starts, and SDL's subsystems must not start side by side.
    Device::Setup({.screenWidth = config.width,
                   .screenHeight = config.height,
                   .systemLanguage = config.systemLanguage,
                   .offline = config.offline,
                   .useControllers = config.useControllers});
    s->device_ = true;
    Renderer::SetPauseHandler([](bool paused) { Device::NotifyPause(paused); });
    if (config.audio) {
        // Sessions with no window make no sound: the silent driver, without probing for a card.
        AudioConfig audio;
        audio.extraSoundFolders = generated;
        audio.silent = config.mode != RenderMode::Windowed;
        if (audio.silent) {
            // Nobody hears it: mixed in the music's own format (22 050 Hz mono, the sound
            // effects' 44 100 Hz halved), so that no clip is held converted to four times its
            // size. Half the samples per chunk keep the mixer's period.
            audio.frequency = 22050;
            audio.outputChannels = 1;
            audio.chunkSamples = 512;
        }
        Audio::Setup(audio);
        s->audio_ = true;
    }
    Vec2 screen(config.width, config.height);
    PendingRenderer pending;
    if (config.render) {
        RenderConfig rc = config.window;
        rc.mode = config.mode;
        rc.width = config.width;
        rc.height = config.height;
        pending = Renderer::Start(rc);
        screen = pending.DrawableSize();
        // A window is made at once, and one that cannot be made stops the start here.
        if (config.mode != RenderMode::Offscreen && !(s->renderer_ = pending.Finish()))
            return fail(BootError::Renderer,
                        "cannot start the renderer: " + Renderer::LastErrorMessage());
        Renderer::PublishScreenSize(screen);
    }
    Time::Reset();
    Input::Reset();
    if (config.analytics) {
        Analytics::Setup({s->dataDir_});
        s->analytics_ = true;
    }
    if (config.physics) {
        Physics::Setup();
        s->physics_ = true;
    }
    s->scene_ = std::make_unique<Scene>();
    Scene& scene = *s->scene_;
    scene.AddSystem(FramePhase::FrameStart, [] { Input::BeginFrame(); });
    if (config.ads) {
        AdsConfig ads = config.adsConfig ? *config.adsConfig : AdsConfig::FromEnvironment();
        if (!ads.isOnline)
            ads.isOnline = [] {
                return Device::internetReachability() != NetworkReachability::NotReachable;
            };
        MobileAds::Setup(scene, ads);
    }
    TweenSystem::Setup(scene);
    ui::Setup();
    Canvas::SetScreenSize(int(screen.x), int(screen.y));
    s->sceneServices_ = true;
    switch (config.scene) {
        case BootScene::None:
            break;
        case BootScene::Game:
            s->gameScene_ = scene::BuildGameScene();
            if (!s->gameScene_.startUp.ok)
                return fail(BootError::Content, s->gameScene_.startUp.error);
            break;
        case BootScene::UiGallery:
            // Every control in English, Russian and Chinese over a lit 3D scene; a system
            // language narrows it to one column.
            BuildUiGallery(scene, config.systemLanguage);
            break;
    }
    if (config.render && !s->renderer_) {
        s->renderer_ = pending.Finish();
        if (!s->renderer_)
            return fail(BootError::Renderer,
                        "cannot start the renderer: " + Renderer::LastErrorMessage());
    }
    result.session = std::move(s);
    return result;
}

Session::~Session() {
    Shutdown();
}

void Session::Frames(int n, float seconds) {
    for (int i = 0; i < n; ++i) {
        scene_->RunFrame(seconds);
        if (renderer_) {
            renderer_->RenderFrame(scene_.get());
            renderer_->Present();
        }
    }
}

void Session::Shutdown() {
    // The scene's objects go first, while the services their destruction may call still stand.
    if (scene_) scene_->Clear();
    if (sceneServices_) {
        ui::Shutdown();
        TweenSystem::Shutdown();
        if (config_.ads) MobileAds::Shutdown();
    }
    scene_.reset();
    if (physics_) Physics::Shutdown();
    if (analytics_) Analytics::Shutdown();
    renderer_.reset();
    if (audio_) Audio::Shutdown();
    if (device_) {
        Renderer::SetPauseHandler(nullptr);
        Device::Shutdown();
    }
    if (prefs_) Prefs::Shutdown();
    if (resources_) Resources::Shutdown();
    if (logFile_) Log::SetFile("");
    physics_ = analytics_ = audio_ = device_ = prefs_ = resources_ = logFile_ = false;
    sceneServices_ = false;
}

}  // namespace game
