/*
 * Simulates an advertising network behind an SDK-style interface: adverts load after a delay, are
 * filled or refused, are drawn over the game and report back through callbacks. The state sits in
 * one Network object, which the Step call hooked into the scene advances each frame. Calls such as
 * LoadAd and Show mostly set fields on the advert or the Network; Step then counts timers down,
 * handles the viewer and the pointer, and last runs the queued notifications. Setup must come
 * before loading or showing, and adverts are tied to the setup in which they were created.
 */
#include "engine/ads/ads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/ads/ads_private.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Only the queue has a lock. The other fields are read and written without one, so they belong to
// the thread that runs Step.
struct Network {
    bool setUp = false;
    // Raised by each Shutdown, and so by each Setup too. Adverts and scene hooks keep the value
    // they were made with, and a mismatch marks them as stale.
    uint64_t generation = 0;
    AdsConfig config;
    std::mt19937_64 rng;
    std::vector<std::weak_ptr<Advert>> adverts;

    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;

    // initStarted lets several Initialize calls share one wait; initDone is set by Step once
    // initTimer has run out.
    bool initStarted = false;
    bool initDone = false;
    float initTimer = 0;
    std::vector<std::function<void(const InitializationStatus&)>> initCallbacks;

    // The full-screen advert on screen; the SDK keeps it alive until it closes.
    std::shared_ptr<Advert> showing;
    float shownSeconds = 0;
    // Set once per showing, so the reward is queued a single time even though the clock stays past
    // rewardedSeconds on later frames.
    bool earned = false;

    // A banner whose click-through is "outside the app" until the timer runs out.
    std::weak_ptr<BannerView> clickedBanner;
    float clickTimer = 0;

    UiDrawList overlay;
    // 0 means that no overlay is registered; Shutdown relies on this to skip the removal.
    int overlayId = 0;  // the renderer's overlay slot
};

// The function-local static is built on first use, so adverts and posts made before Setup still
// find a valid object.
Network& N() {
    static Network n;
    return n;
}

Vec2 ScreenSize() {
    const AdsConfig& c = N().config;
    if (c.screenSize) return c.screenSize();
    return Camera::screenSize();
}

// The offline setting wins over the isOnline callback, and without a callback the device counts as
// online.
bool Online() {
    const AdsConfig& c = N().config;
    if (c.offline) return false;
    return !c.isOnline || c.isOnline();
}

// Queues a notification for the advert, dropped if the advert is released before delivery.
template <typename T, typename Fn>
void PostFor(const std::shared_ptr<T>& ad, Fn fn) {
    std::weak_ptr<T> weak = ad;
    MobileAds::PostToMainThread([weak, fn] {
        if (auto a = weak.lock()) fn(*a);
    });
}

// The same, keeping the advert alive until delivery (a shown advert's last notifications).
template <typename T, typename Fn>
void PostHolding(const std::shared_ptr<T>& ad, Fn fn) {
    MobileAds::PostToMainThread([ad, fn] { fn(*ad); });
}

// The cast is unchecked, so T must be the advert's real class. The advert must already be owned by
// a shared_ptr, as the Create functions ensure.
template <typename T>
std::shared_ptr<T> Self(Advert& a) {
    return std::static_pointer_cast<T>(a.shared_from_this());
}

// Settles a pending load, with causes tried in order: an error already stored by LoadAd, then
// being offline, then the fill draw. An empty message stands for "no error", so every AdError used
// here needs a text, or the load would count as a success.
void FinishLoad(Advert& ad) {
    AdvertState& s = AdsAccess::S(ad);
    AdError err = s.pendingError;
    if (err.message.empty()) {
        if (!Online()) {
            err = {AdErrorCode::NetworkError, "Network error: the device is offline."};
        } else {
            std::uniform_real_distribution<float> draw(0.0f, 1.0f);
            // With a fillRate of 0.25, a draw of 0.1 is filled and a draw of 0.6 is not; a rate of
            // 0 fills nothing. A number is drawn only for requests that get this far, so offline
            // or malformed requests do not advance a seeded sequence.
            if (!(draw(N().rng) < N().config.fillRate))
                err = {AdErrorCode::NoFill, "No fill: the network had no advert for this request."};
        }
    }
    s.pendingError = {};
    std::shared_ptr<Advert> self = ad.shared_from_this();
    if (err.message.empty()) {
        s.load = LoadState::Loaded;
        // A successful load makes the advert showable again after an earlier showing; a failed one
        // leaves the flag as it was.
        s.used = false;
        PostFor(self, [](Advert& a) {
            // The handler is copied before it is called, so it can replace or clear its own member
            // while running. The other notifications use the same pattern.
            if (auto fn = a.OnAdLoaded) fn();
        });
    } else {
        s.load = LoadState::Failed;
        PostFor(self, [err](Advert& a) {
            if (auto fn = a.OnAdFailedToLoad) fn(err);
        });
    }
}

// Takes the advert off screen before queuing OnAdClosed, so a handler can already show another
// one. The queued call holds the advert, since the Network's reference, perhaps the last, is given
// up here.
void CloseFullScreen() {
    Network& n = N();
    std::shared_ptr<Advert> ad = std::move(n.showing);
    n.showing.reset();
    if (!ad) return;
    PostHolding(ad, [](Advert& a) {
        if (auto fn = a.OnAdClosed) fn();
    });
}

// The cast to RewardedAd is valid only because StepFullScreen calls this for rewarded adverts
// alone; another caller would have to check the kind first.
void EarnReward() {
    Network& n = N();
    if (n.earned || !n.showing) return;
    n.earned = true;
    auto ad = std::static_pointer_cast<RewardedAd>(n.showing);
    PostHolding(ad, [](RewardedAd& a) {
        if (auto fn = a.OnUserEarnedReward) fn(Reward{});
    });
}

// The full-screen advert's frame: its clock, the viewer, the pointer.
void StepFullScreen(float dt) {
    Network& n = N();
    if (!n.showing) return;
    const AdsConfig& c = n.config;
    bool rewarded = AdsAccess::IsRewarded(*n.showing);
    n.shownSeconds += dt;
    // This runs before the viewer is consulted, so the reward is queued ahead of OnAdClosed even
    // when both happen in the same frame.
    if (rewarded && n.shownSeconds >= c.rewardedSeconds) EarnReward();
    // A rewarded advert can be closed from its first frame, at the cost of the reward. An
    // interstitial has to wait: with a countdown of 3, it becomes closable once shownSeconds
    // reaches 3.
    bool closable = rewarded || n.shownSeconds >= c.interstitialCountdown;

    switch (c.viewer) {
        case AdViewer::Pointer:
            break;
        case AdViewer::WatchToEnd:
            if (rewarded ? n.earned : closable) return CloseFullScreen();
            break;
        case AdViewer::CloseEarly:
            // Capping at half of rewardedSeconds keeps the early close ahead of the reward. With
            // the defaults this is min(1, 2.5) = 1 second; with rewardedSeconds at 1 it is min(1,
            // 0.5) = 0.5.
            if (rewarded ? n.shownSeconds >= std::min(c.closeEarlyAfter, c.rewardedSeconds * 0.5f)
                         : closable)
                return CloseFullScreen();
            break;
        case AdViewer::Never:
            break;
    }

    // The card takes every press, and acts on the press itself: the close button closes it, the
    // call to action leaves the app (interstitials). The ads system then clears the pointer, so
    // neither the press nor its release reaches the game beneath.
    if (!Input::GetPointerDown()) return;
    CreativeLayout lay = LayoutFullScreen(ScreenSize());
    Vec2 p = Input::pointerPosition();
    if (closable && lay.close.Contains(p)) return CloseFullScreen();
    // The card stays up after this tap; only the notification is queued.
    if (!rewarded && lay.learnMore.Contains(p)) {
        auto ad = std::static_pointer_cast<InterstitialAd>(n.showing);
        PostFor(ad, [](InterstitialAd& a) {
            if (auto fn = a.OnAdLeavingApplication) fn();
        });
    }
}

// A tap on a shown banner is a click-through: opening, leaving the app, and closed when the
// player "comes back" a moment later. The tap does not reach the game.
bool StepBanners(float dt) {
    Network& n = N();
    // The running click is counted down before new taps are looked at, so a click started this
    // frame keeps its full time until the next Step. If the banner has been released meanwhile,
    // the lock fails and the click ends without OnAdClosed.
    if (auto b = n.clickedBanner.lock()) {
        n.clickTimer -= dt;
        if (n.clickTimer <= 0) {
            n.clickedBanner.reset();
            PostFor(b, [](BannerView& a) {
                if (auto fn = a.OnAdClosed) fn();
            });
        }
    }
    if (!Input::GetPointerDown() || n.showing) return false;
    Vec2 p = Input::pointerPosition();
    // Where a top and a bottom banner overlap, the top one takes the tap.
    for (AdPosition pos : {AdPosition::Top, AdPosition::Bottom}) {
        Rect r;
        if (!MobileAds::BannerRect(pos, r) || !r.Contains(p)) continue;
        // BannerRect reports the first visible banner at this position in registration order. This
        // loop walks the same list with the same tests, so it finds the banner whose rectangle was
        // hit.
        for (auto& w : n.adverts) {
            auto a = w.lock();
            if (!a || !AdsAccess::IsBanner(*a)) continue;
            auto b = std::static_pointer_cast<BannerView>(a);
            if (b->position() != pos || !b->IsVisible()) continue;
            // One click-through runs at a time. A further tap on a banner meanwhile is still kept
            // from the game, but starts no timer and sends no notifications.
            if (!n.clickedBanner.lock()) {
                n.clickedBanner = b;
                n.clickTimer = n.config.clickThroughSeconds;
                PostFor(b, [](BannerView& v) {
                    if (auto fn = v.OnAdOpening) fn();
                });
                PostFor(b, [](BannerView& v) {
                    if (auto fn = v.OnAdLeavingApplication) fn();
                });
            }
            return true;
        }
    }
    return false;
}

// The returned pointers do not own the banners, so use them at once and do not keep them beyond
// the current call.
std::vector<const BannerView*> VisibleBanners() {
    std::vector<const BannerView*> out;
    for (auto& w : N().adverts) {
        auto a = w.lock();
        if (a && AdsAccess::IsBanner(*a)) {
            auto* b = static_cast<const BannerView*>(a.get());
            if (b->IsVisible()) out.push_back(b);
        }
    }
    return out;
}

// Rejects calls made before Setup and adverts from another generation. An advert created at
// generation 0 stays unusable after the first Setup, because that raises the generation to 1.
bool Usable(const Advert& a, const char* what) {
    if (!N().setUp) {
        Log::Warning("ads: ", what, " before MobileAds::Setup is ignored");
        return false;
    }
    if (AdsAccess::S(a).generation != N().generation) {
        Log::Warning("ads: ", what, " on an advert of an earlier ads setup is ignored");
        return false;
    }
    return true;
}

// Stores only a weak reference, so the game decides how long an advert lives. Step later removes
// the expired entries.
void Register(const std::shared_ptr<Advert>& ad) {
    AdsAccess::S(*ad).generation = N().generation;
    N().adverts.push_back(ad);
}

// ---- Settings ----

const std::pair<const char*, AdViewer> kViewers[] = {
    {"pointer", AdViewer::Pointer},
    {"watch", AdViewer::WatchToEnd},
    {"close-early", AdViewer::CloseEarly},
    {"never", AdViewer::Never},
};

// Writes out only on success and otherwise fills err. Zero passes for latencies and countdowns but
// is refused when positive is set, as it is for rewarded_seconds.
bool ReadSeconds(const nlohmann::json& v, const char* key, float& out, bool positive,
                 std::string& err) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
        (positive && v.get<double>() <= 0)) {
        err = Cat("ads setting '", key, "' must be a number of seconds ",
                  positive ? "above 0" : "of 0 or more", ", not ", v.dump());
        return false;
    }
    out = v.get<float>();
    return true;
}

}  // namespace

bool AdsConfig::ApplyJson(std::string_view jsonText, std::string* error) {
    std::string err;
    // Changes go to a copy that replaces *this only after every key has passed, so one bad key
    // leaves the whole configuration untouched.
    AdsConfig c = *this;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // reports as an ordinary error.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        err = "ads settings must be a JSON object";
    } else {
        // The loop stops at the first error, so the message names a single key.
        for (auto it = j.begin(); it != j.end() && err.empty(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "load_latency")
                ReadSeconds(v, "load_latency", c.loadLatency, false, err);
            else if (k == "init_latency")
                ReadSeconds(v, "init_latency", c.initLatency, false, err);
            else if (k == "interstitial_countdown")
                ReadSeconds(v, "interstitial_countdown", c.interstitialCountdown, false, err);
            else if (k == "rewarded_seconds")
                ReadSeconds(v, "rewarded_seconds", c.rewardedSeconds, true, err);
            else if (k == "close_early_after")
                ReadSeconds(v, "close_early_after", c.closeEarlyAfter, false, err);
            else if (k == "fill_rate") {
                if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1))
                    err = "ads setting 'fill_rate' must be a number from 0 to 1, not " + v.dump();
                else
                    c.fillRate = v.get<float>();
            } else if (k == "offline") {
                if (v.is_boolean())
                    c.offline = v.get<bool>();
                else if (v.is_number_integer() && (v == 0 || v == 1))
                    c.offline = v == 1;
                else
                    err = "ads setting 'offline' must be true/false or 1/0, not " + v.dump();
            } else if (k == "seed") {
                if (!v.is_number_integer() || v.get<int64_t>() < 0)
                    err = "ads setting 'seed' must be a whole number of 0 or more, not " + v.dump();
                else
                    c.seed = v.get<uint64_t>();
            } else if (k == "viewer") {
                bool found = false;
                if (v.is_string())
                    for (auto& [name, viewer] : kViewers)
                        if (v == name) {
                            c.viewer = viewer;
                            found = true;
                        }
                if (!found)
                    err =
                        "ads setting 'viewer' must be \"pointer\", \"watch\", \"close-early\" "
                        "or \"never\", not " +
                        v.dump();
            } else {
                err = "unknown ads setting '" + k + "'";
            }
        }
    }
    if (!err.empty()) {
        if (error) *error = err;
        return false;
    }
    *this = std::move(c);
    return true;
}

// The file is applied first and the variables after it, so a variable overrides the same key in
// the file. Each source is applied separately: a bad variable is logged and the others still
// count, while one bad key rejects the entire file.
AdsConfig AdsConfig::FromEnvironment(AdsConfig base) {
    auto apply = [&base](const std::string& text, const std::string& where) {
        std::string err;
        if (!base.ApplyJson(text, &err)) Log::Warning(where, ": ", err, "; ignored");
    };
    if (const char* path = std::getenv("SS_ADS_CONFIG"); path && *path) {
        std::ifstream in(path);
        if (!in) {
            Log::Warning("SS_ADS_CONFIG: cannot read ", path, "; ignored");
        } else {
            std::stringstream text;
            text << in.rdbuf();
            apply(text.str(), path);
        }
    }
    // Each variable becomes a one-key JSON object, so it is checked exactly like the file.
    const std::pair<const char*, const char*> vars[] = {
        {"SS_ADS_LATENCY", "load_latency"},
        {"SS_ADS_FILL_RATE", "fill_rate"},
        {"SS_ADS_OFFLINE", "offline"},
        {"SS_ADS_VIEWER", "viewer"},
        {"SS_ADS_SEED", "seed"},
    };
    for (auto& [var, key] : vars) {
        const char* value = std::getenv(var);
        // A variable that is set but empty counts as unset.
        if (!value || !*value) continue;
        std::string v = value;
        nlohmann::json j;
        if (std::string(key) == "viewer")
            j[key] = v;
        else if (std::string(key) == "offline" && (v == "true" || v == "false"))
            j[key] = v == "true";
        else {
            // Text such as 0.25 becomes a JSON number. Text that is not JSON, such as fast, is
            // kept as a string so that ApplyJson can reject it with a message quoting it.
            nlohmann::json num = nlohmann::json::parse(v, nullptr, false);
            j[key] = num.is_discarded() ? nlohmann::json(v) : num;
        }
        apply(j.dump(), var);
    }
    return base;
}

AdsConfig AdsConfig::FromEnvironment() {
    return FromEnvironment(AdsConfig{});
}

// One unit is screen.x / 360 pixels. On a screen 1080 pixels wide the density is 3, so 300 × 250
// becomes 900 × 750, and the adaptive size becomes 1080 × 162 from a height of 54 units.
Vec2 AdSize::PixelSize(Vec2 screen) const {
    float density = screen.x / 360.0f;
    if (fullWidthAdaptive) {
        // Anchored adaptive banners are about 15 % as tall as the width, between 50 and 90.
        float h = std::clamp(std::round(360.0f * 0.15f), 50.0f, 90.0f);
        return {screen.x, std::round(h * density)};
    }
    return {std::round(float(width) * density), std::round(float(height) * density)};
}

bool IsValidAdUnitId(std::string_view id) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The total length must be 11 + 16 + 1 + 10 = 38 characters. Checking it first fixes the rest
    // at 27 characters, so index 16 below is exactly the slash between the two digit groups.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view rest = id.substr(prefix.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        bool digit = rest[i] >= '0' && rest[i] <= '9';
        if (i == 16 ? rest[i] != '/' : !digit) return false;
    }
    return true;
}

// ---- MobileAds ----

void MobileAds::Setup(Scene& scene, const AdsConfig& config) {
    // Clears any earlier setup and raises the generation, which therefore has to happen before gen
    // is read below.
    Shutdown();
    Network& n = N();
    n.setUp = true;
    n.config = config;
    n.config.fillRate =
        std::clamp(std::isfinite(config.fillRate) ? config.fillRate : 1.0f, 0.f, 1.f);
    uint64_t seed = config.seed
                        ? config.seed
                        : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    n.rng.seed(seed);
    uint64_t gen = n.generation;
    n.overlayId = Renderer::AddOverlay(kOverlayAds, []() -> const UiDrawList* {
        const UiDrawList& list = MobileAds::Overlay();
        return list.commands.empty() ? nullptr : &list;
    });
    // The hook is not removed from the scene at Shutdown. It compares its captured generation
    // instead, so hooks of earlier setups do nothing and Step is not run twice a frame. Unscaled
    // time keeps adverts running whatever the game's time scale.
    scene.AddSystem(FramePhase::FrameStart, [gen] {
        if (gen == N().generation && N().setUp) Step(Time::unscaledDeltaTime());
    });
}

// May be called repeatedly or before any Setup. Nothing is notified: an advert on screen goes away
// without OnAdClosed, and waiting Initialize callbacks are discarded.
void MobileAds::Shutdown() {
    Network& n = N();
    ++n.generation;
    n.setUp = false;
    if (n.overlayId) Renderer::RemoveOverlay(n.overlayId);
    n.overlayId = 0;
    {
        std::lock_guard lock(n.queueMutex);
        n.queue.clear();
    }
    n.adverts.clear();
    n.initStarted = n.initDone = false;
    n.initCallbacks.clear();
    n.showing.reset();
    n.clickedBanner.reset();
    n.earned = false;
    n.overlay.Clear();
}

const AdsConfig& MobileAds::config() {
    return N().config;
}
void MobileAds::SetViewer(AdViewer viewer) {
    N().config.viewer = viewer;
}

// Calls made during the wait join it without restarting the timer. After completion, a new
// callback is queued by the next Step, since the timer has already run out.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Network& n = N();
    if (!n.setUp) {
        Log::Warning("ads: Initialize before MobileAds::Setup is ignored");
        return;
    }
    if (onComplete) n.initCallbacks.push_back(std::move(onComplete));
    if (!n.initStarted) {
        n.initStarted = true;
        n.initTimer = n.config.initLatency;
    }
}

bool MobileAds::IsInitialized() {
    return N().initDone;
}

// The lock covers only the append. Step runs the functions after releasing it, so a handler can
// post again without deadlock.
void MobileAds::PostToMainThread(std::function<void()> fn) {
    Network& n = N();
    std::lock_guard lock(n.queueMutex);
    n.queue.push_back(std::move(fn));
}

void MobileAds::Step(float dt) {
    Network& n = N();
    if (!n.setUp) return;
    // A negative frame time would lengthen the countdowns, so it is treated as 0.
    dt = std::max(dt, 0.0f);

    if (n.initStarted && (!n.initDone || !n.initCallbacks.empty())) {
        n.initTimer -= dt;
        if (n.initTimer <= 0) {
            n.initDone = true;
            for (auto& cb : n.initCallbacks) PostToMainThread([cb] { cb(InitializationStatus{}); });
            n.initCallbacks.clear();
        }
    }

    // Pending loads answer once their latency has passed.
    n.adverts.erase(std::remove_if(n.adverts.begin(), n.adverts.end(),
                                   [](const std::weak_ptr<Advert>& w) { return w.expired(); }),
                    n.adverts.end());
    // A copy is walked because FinishLoad can call the isOnline callback, and an advert created
    // there would grow n.adverts during the loop.
    auto adverts = n.adverts;
    for (auto& w : adverts) {
        auto a = w.lock();
        if (!a) continue;
        AdvertState& s = AdsAccess::S(*a);
        if (s.load != LoadState::Loading) continue;
        s.timer -= dt;
        // With a latency of 0.5 and frames of 0.2 seconds, the timer goes 0.3, 0.1, -0.1 and the
        // load finishes on the third Step. Its notification goes out in that same Step, because
        // the queue is taken afterwards.
        if (s.timer <= 0) FinishLoad(*a);
    }

    bool wasShowing = n.showing != nullptr;
    StepFullScreen(dt);
    bool bannerTapped = StepBanners(dt);
    // Whatever the pointer did over an advert is the advert's, not the game's: the press that
    // closed a card is swallowed too.
    if (wasShowing || n.showing || bannerTapped) Input::Reset();

    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(n.queueMutex);
        // Whatever a handler posts lands in the now empty queue and waits for the next Step, so
        // handlers that keep posting cannot trap this frame in a loop.
        batch.swap(n.queue);
    }
    uint64_t gen = n.generation;
    for (auto& fn : batch) {
        if (gen != n.generation) break;  // a handler shut the ads down
        try {
            // An exception derived from std::exception is logged here, so one failing handler does
            // not stop the rest of the batch.
            fn();
        } catch (const std::exception& e) {
            Log::Error("ads: a notification handler failed: ", e.what());
        }
    }
}

bool MobileAds::IsShowingFullScreen() {
    return N().showing != nullptr;
}

// Rebuilds the shared list on each call, so the returned reference shows new contents after the
// next call, and an empty list after Shutdown.
const UiDrawList& MobileAds::Overlay() {
    Network& n = N();
    n.overlay.Clear();
    if (!n.setUp) return n.overlay;
    CardState card;
    if (n.showing) {
        card.rewarded = AdsAccess::IsRewarded(*n.showing);
        card.shownSeconds = n.shownSeconds;
        card.countdown = n.config.interstitialCountdown;
        card.rewardSeconds = n.config.rewardedSeconds;
        card.earned = n.earned;
    }
    // Holding the lock result keeps the clicked banner alive while it is drawn.
    const auto pressed = n.clickedBanner.lock();
    DrawCreatives(n.overlay, ScreenSize(), VisibleBanners(), n.showing ? &card : nullptr,
                  pressed.get());
    return n.overlay;
}

// Uses the same closing rule as StepFullScreen; change both together, or the reported button will
// not match the one that reacts. When the result is false, out is left unchanged.
bool MobileAds::CloseButtonRect(Rect& out) {
    Network& n = N();
    if (!n.showing) return false;
    bool rewarded = AdsAccess::IsRewarded(*n.showing);
    if (!rewarded && n.shownSeconds < n.config.interstitialCountdown) return false;
    out = LayoutFullScreen(ScreenSize()).close;
    return true;
}

bool MobileAds::BannerRect(AdPosition position, Rect& out) {
    for (const BannerView* b : VisibleBanners()) {
        if (b->position() != position) continue;
        out = BannerRectOn(*b, ScreenSize());
        return true;
    }
    return false;
}

// ---- Adverts ----

Advert::Advert(Kind kind, std::string adUnitId)
    : kind_(kind), adUnitId_(std::move(adUnitId)), state_(std::make_unique<AdvertState>()) {}

Advert::~Advert() = default;

// Only starts the request; the outcome is decided later by FinishLoad. Calling it on a loaded
// advert drops that load and begins again.
void Advert::LoadAd(const AdRequest&) {
    if (!Usable(*this, "LoadAd")) return;
    AdvertState& s = *state_;
    if (s.destroyed) return;
    if (s.load == LoadState::Loading) {
        Log::Warning("ads: LoadAd on ", adUnitId_, " while it is loading is ignored");
        return;
    }
    s.load = LoadState::Loading;
    s.timer = N().config.loadLatency;
    s.pendingError = {};
    // A malformed identifier is refused by the SDK at once, without asking the network.
    if (!IsValidAdUnitId(adUnitId_)) {
        s.pendingError = {AdErrorCode::InvalidRequest,
                          "Invalid request: ad unit id '" + adUnitId_ +
                              "' is not of the form ca-app-pub-<16 digits>/<10 digits>."};
        // Skips the latency, yet the failure still arrives through the next Step, so
        // OnAdFailedToLoad does not run inside LoadAd.
        s.timer = 0;
    }
}

bool Advert::IsLoaded() const {
    return state_->load == LoadState::Loaded && !state_->destroyed;
}
bool Advert::IsLoading() const {
    return state_->load == LoadState::Loading;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : Advert(Kind::Banner, std::move(adUnitId)), size_(size), position_(position) {}
BannerView::~BannerView() = default;

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    // The constructor is private, which rules out std::make_shared. The shared_ptr must exist
    // before Register, which stores a weak reference made from it.
    std::shared_ptr<BannerView> b(new BannerView(std::move(adUnitId), size, position));
    Register(b);
    return b;
}

// Records only the wish to be visible, so Show can come before the load has finished.
void BannerView::Show() {
    if (!state_->destroyed) state_->wantVisible = true;
}
void BannerView::Hide() {
    state_->wantVisible = false;
}
void BannerView::Destroy() {
    state_->destroyed = true;
    state_->wantVisible = false;
    // Leaving the Loading state also cancels a pending load, since Step passes over adverts that
    // are not loading.
    state_->load = LoadState::Idle;
}
// Requires a finished load, so reloading a shown banner hides it until the new load succeeds. The
// generation test hides banners of an earlier setup.
bool BannerView::IsVisible() const {
    return state_->wantVisible && !state_->destroyed && state_->load == LoadState::Loaded &&
           state_->generation == N().generation && N().setUp;
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : Advert(Kind::Interstitial, std::move(adUnitId)) {}
InterstitialAd::~InterstitialAd() = default;

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    std::shared_ptr<InterstitialAd> a(new InterstitialAd(std::move(adUnitId)));
    Register(a);
    return a;
}

namespace {
// Puts a loaded full-screen advert on screen; returns the reason when it cannot.
std::optional<AdError> Present(Advert& ad) {
    Network& n = N();
    AdvertState& s = AdsAccess::S(ad);
    if (n.showing)
        return AdError{AdErrorCode::AnotherAdShowing,
                       "Another full-screen advert is already showing."};
    // The used flag separates the two refusals: an advert shown once reports AlreadyUsed until a
    // later load succeeds, and one that has not been shown reports NotReady.
    if (s.load != LoadState::Loaded)
        return s.used ? AdError{AdErrorCode::AlreadyUsed, "The advert has already been shown."}
                      : AdError{AdErrorCode::NotReady, "The advert is not ready to be shown."};
    // One load pays for one showing. Returning to Idle means that LoadAd must succeed again before
    // the next Show.
    s.load = LoadState::Idle;
    s.used = true;
    n.showing = ad.shared_from_this();
    // The clock and the reward flag still hold the values of the previous showing, and without
    // this reset a new interstitial could be closable at once.
    n.shownSeconds = 0;
    n.earned = false;
    PostFor(n.showing, [](Advert& a) {
        if (auto fn = a.OnAdOpening) fn();
    });
    return std::nullopt;
}
}  // namespace

void InterstitialAd::Show() {
    if (!Usable(*this, "Show")) return;
    if (auto err = Present(*this))
        Log::Warning("ads: interstitial ", adUnitId_, " not shown: ", err->message);
}

RewardedAd::RewardedAd(std::string adUnitId) : Advert(Kind::Rewarded, std::move(adUnitId)) {}
RewardedAd::~RewardedAd() = default;

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    std::shared_ptr<RewardedAd> a(new RewardedAd(std::move(adUnitId)));
    Register(a);
    return a;
}

// A refusal by Present reaches the game through OnAdFailedToShow, while one by Usable is only
// logged.
void RewardedAd::Show() {
    if (!Usable(*this, "Show")) return;
    if (auto err = Present(*this)) {
        AdError e = *err;
        PostFor(Self<RewardedAd>(*this), [e](RewardedAd& a) {
            if (auto fn = a.OnAdFailedToShow) fn(e);
        });
    }
}

}  // namespace engine
