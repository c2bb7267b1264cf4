#pragma once
// The mobile advertising SDK: initialisation, banners, interstitials and rewarded adverts, with
// their notifications. On this platform the adverts come from a simulated network of our own
// (load latency, fill rate, no fills while offline) and their creatives are drawn in the window
// above the game, where they take the pointer.
//
// Notifications are never called from inside an SDK call: they are queued and delivered on the
// main thread by the ads system, from the frame loop (FramePhase::FrameStart), so a handler
// may freely touch the scene. Adverts are held by std::shared_ptr (Create); a queued
// notification for an advert that has been released is dropped. A shown full-screen advert is
// kept alive by the SDK until it closes.
//
//   MobileAds::Setup(scene, AdsConfig::FromEnvironment());
//   MobileAds::Initialize([](const InitializationStatus&) { ... });
//   auto ad = RewardedAd::Create("ca-app-pub-1234567890123456/1234567890");
//   ad->OnUserEarnedReward = [](const Reward&) { ... };
//   ad->LoadAd(AdRequest{});
//   ...
//   if (ad->IsLoaded()) ad->Show();
//
// Settings (AdsConfig fields, or JSON keys / environment variables read by ApplyJson and
// FromEnvironment):
//   load_latency   SS_ADS_LATENCY     seconds from LoadAd to loaded or failed      = 0.5
//   fill_rate      SS_ADS_FILL_RATE   chance in [0, 1] that a request is filled    = 1
//   offline        SS_ADS_OFFLINE     1/true: the device counts as offline         = false
//   viewer         SS_ADS_VIEWER      who closes full-screen adverts: "pointer" (the player,
//                                     by the close button), "watch" (to the end), "close-early",
//                                     "never"                                      = pointer
//   seed           SS_ADS_SEED        seed of the fill draws (0: from the clock)   = 0
//   interstitial_countdown, rewarded_seconds, close_early_after, init_latency (seconds)
//   SS_ADS_CONFIG names a JSON file with these keys; single variables override it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/render/ui_draw.h"

namespace engine {

/// Who closes a full-screen advert.
enum class AdViewer {
    Pointer,     ///< the player, with the close button (windowed play, input-driven tests)
    WatchToEnd,  ///< closes as soon as it may: an interstitial after its countdown, a rewarded
                 ///< advert after its reward
    CloseEarly,  ///< closes a rewarded advert before its end (no reward); an interstitial as soon
                 ///< as it may
    Never,       ///< never closes
};

struct AdsConfig {
    /// Real seconds from LoadAd to the loaded or failed notification. [Limit: >= 0] = 0.5
    float loadLatency = 0.5f;
    /// Real seconds from Initialize to its completion callback. [Limit: >= 0] = 0.2
    float initLatency = 0.2f;
    /// Chance that a request is filled. [Limit: 0..1] = 1
    float fillRate = 1.0f;
    /// The device's reachability (the device module's); null counts as online.
    std::function<bool()> isOnline;
    /// Treat the device as offline whatever isOnline says. = false
    bool offline = false;
    AdViewer viewer = AdViewer::Pointer;
    /// Seconds before an interstitial's close button appears. [Limit: >= 0] = 3
    float interstitialCountdown = 3.0f;
    /// Seconds a rewarded advert plays before it earns its reward. [Limit: > 0] = 5
    float rewardedSeconds = 5.0f;
    /// Seconds after which the CloseEarly viewer closes a rewarded advert (kept below
    /// rewardedSeconds). = 1
    float closeEarlyAfter = 1.0f;
    /// Seconds a banner's click-through stays "outside the app" before it reports closed. = 1
    float clickThroughSeconds = 1.0f;
    /// Seed of the fill draws; 0 takes one from the clock. = 0
    uint64_t seed = 0;
    /// Window size in pixels that the creatives are laid out in; null: the renderer's screen
    /// (Camera::screenSize()).
    std::function<Vec2()> screenSize;

    /// Overrides fields from a JSON object with the keys listed above. On a bad key or value,
    /// returns false with `error` naming it, and changes nothing.
    bool ApplyJson(std::string_view jsonText, std::string* error = nullptr);
    /// The defaults overridden by SS_ADS_CONFIG (a JSON file) and then the SS_ADS_* variables.
    /// Bad values are logged and ignored.
    static AdsConfig FromEnvironment(AdsConfig base);
    static AdsConfig FromEnvironment();
};

/// Why a load or show failed; `message` is the SDK's text for logs.
enum class AdErrorCode {
    Internal = 0,
    InvalidRequest = 1,    ///< the ad unit identifier is not of the SDK's form
    NetworkError = 2,      ///< the device is offline
    NoFill = 3,            ///< the network had no advert to give
    NotReady = 4,          ///< show: nothing is loaded
    AlreadyUsed = 5,       ///< show: this advert was shown already
    AnotherAdShowing = 6,  ///< show: a full-screen advert is on screen
};

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

struct InitializationStatus {
    bool ready = true;
};

/// A load request with the defaults (no targeting).
struct AdRequest {};

enum class AdPosition { Top, Bottom };

/// A banner's size in density-independent units; adaptive sizes take the screen's width.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidthAdaptive = false;
    /// The anchored adaptive size for the current orientation at the full screen width.
    static AdSize FullWidthAdaptive() { return {0, 0, true}; }
    /// The fixed 300 × 250 size.
    static AdSize MediumRectangle() { return {300, 250, false}; }
    /// Width and height in window pixels on a screen of `screen` pixels (360 units across).
    Vec2 PixelSize(Vec2 screen) const;
};

/// Whether `adUnitId` has the SDK's form: "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsValidAdUnitId(std::string_view adUnitId);

/// The SDK's entry points and the simulated network behind them.
class MobileAds {
public:
    /// Hooks the ads system into `scene` (notifications, network, creatives, input) and the
    /// renderer's overlays; replaces any earlier setup. Adverts of an earlier setup go quiet.
    static void Setup(Scene& scene, const AdsConfig& config = {});
    /// Drops every advert, queued notification and creative; the old scene hook goes quiet.
    static void Shutdown();
    static const AdsConfig& config();
    /// Changes the headless viewer (tests switch it between cases).
    static void SetViewer(AdViewer viewer);

    /// Initialises the SDK; `onComplete` runs once, from the frame loop, when it is done.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();

    /// The ads system's frame: network timers, creatives and pointer input, then delivery of
    /// every queued notification. The scene hook calls it with the real frame time.
    static void Step(float unscaledDeltaTime);
    /// Queues `fn` for the main thread's next Step; safe from any thread.
    static void PostToMainThread(std::function<void()> fn);

    /// True while a full-screen advert covers the game.
    static bool IsShowingFullScreen();
    /// The creatives' draw list for this frame (banners and the full-screen card); the renderer
    /// draws it above the user interface.
    static const UiDrawList& Overlay();
    /// The visible close button of the full-screen advert, in window pixels; false when none.
    static bool CloseButtonRect(Rect& out);
    /// The visible area of a loaded, shown banner at `position`; false when none.
    static bool BannerRect(AdPosition position, Rect& out);
};

struct AdvertState;

/// Base of every advert: an ad unit, a load state and the notifications all kinds share.
class Advert : public std::enable_shared_from_this<Advert> {
public:
    virtual ~Advert();
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    /// Asks the network for an advert; loaded or failed-to-load follows from the frame loop.
    void LoadAd(const AdRequest& request = {});
    bool IsLoaded() const;
    /// True between LoadAd and its notification.
    bool IsLoading() const;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

protected:
    enum class Kind { Banner, Interstitial, Rewarded };
    Advert(Kind kind, std::string adUnitId);
    friend struct AdsAccess;
    Kind kind_;
    std::string adUnitId_;
    std::unique_ptr<AdvertState> state_;
};

class BannerView : public Advert {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    ~BannerView() override;
    /// Displays the banner at its position (once loaded, if it is still loading).
    void Show();
    void Hide();
    /// Removes the banner for good; later calls on it do nothing.
    void Destroy();
    bool IsVisible() const;
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    std::function<void()> OnAdLeavingApplication;

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    friend struct AdsAccess;
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public Advert {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    ~InterstitialAd() override;
    /// Shows the loaded advert full screen; logged and ignored when nothing is loaded.
    void Show();

    std::function<void()> OnAdLeavingApplication;

private:
    explicit InterstitialAd(std::string adUnitId);
    friend struct AdsAccess;
};

class RewardedAd : public Advert {
public:
    static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
    ~RewardedAd() override;
    /// Shows the loaded advert full screen; failed-to-show follows when it cannot.
    void Show();

    std::function<void(const AdError&)> OnAdFailedToShow;
    /// The viewer watched to the end; comes before OnAdClosed.
    std::function<void(const Reward&)> OnUserEarnedReward;

private:
    explicit RewardedAd(std::string adUnitId);
    friend struct AdsAccess;
};

}  // namespace engine
