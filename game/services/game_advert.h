#pragma once
// GameAdvert: the game's one advertising controller, a scene singleton reached through
// `GameAdvert::instance`. It owns the bottom banner, the large top banner, one interstitial and a
// small pool of rewarded adverts, all from the advertising SDK (engine/ads), and paces them:
//
// - the interstitial meter `advertVar` grows with the steps the screens report
//   (IsShowInterstitial) and shows the interstitial once it reaches the threshold of the
//   player's level band (`AdLevels` / `AdLevelsShowOdds`); a shown interstitial takes
//   `AD_ShowInterstitial` off the meter and is replaced by a fresh one after it closes;
// - rewarded adverts are loaded in batches of `rewardSum`; a new batch follows only when every
//   advert of the pool failed to load, at most `loadSum` batches in a row, then none for
//   `stopLoadTime` seconds; the batch count leaks one every `loadTime` seconds;
// - a rewarded advert pays its reward through the asking screen's callback 0.2 s of game time
//   after it closed, only when the player earned it; with nothing loaded a request is dropped
//   silently;
// - while a full-screen advert is open the game is silent and its clock stopped.
//
// Every show and every reward is reported to StatisticData, and the profile counts the adverts
// watched. The SDK delivers its notifications on the main thread, from the frame loop.
//
// The ad unit identifiers are configuration, read from the "Settings/Ads" resource (one JSON
// object with the eight fields below, each "ca-app-pub-" + 16 digits + "/" + 10 digits) when
// they are empty at creation. The packaged file holds identifiers of our own simulated network.
// This build uses the Android set; a build with SS_TARGET_IOS defined uses the iOS set.
//
// Create it after MobileAds::Setup (without it the SDK never initialises and no advert loads) and
// after StatisticData (its reports need the sender), before the first frame: Start resets the
// meter, so it must run before the loading panel adds its step.
//   auto* go = GameObject::Create("GameAdvert");
//   go->AddComponent<GameAdvert>();  // Start initialises the SDK on the first frame
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/core/core.h"

namespace game {

/// The eight ad unit identifiers, one per advert kind and platform.
struct AdvertSettings {
    std::string advert_And_1;  ///< bottom banner, Android
    std::string advert_And_2;  ///< interstitial, Android
    std::string advert_And_3;  ///< rewarded advert, Android
    std::string advert_And_5;  ///< large top banner, Android
    std::string advert_IOS_1;  ///< bottom banner, iOS
    std::string advert_IOS_2;  ///< interstitial, iOS
    std::string advert_IOS_3;  ///< rewarded advert, iOS
    std::string advert_IOS_5;  ///< large top banner, iOS
};

/// Reads the advert configuration resource: one JSON object with exactly the eight fields, each
/// of the SDK's ad-unit form. Throws ContentError naming the file and the field otherwise.
AdvertSettings LoadAdvertSettings(const std::string& path = "Settings/Ads");

class GameAdvert : public engine::Component {
public:
    // ---- Static settings: the ad unit identifiers (configuration) ----
    static inline std::string advert_And_1;
    static inline std::string advert_And_2;
    static inline std::string advert_And_3;
    static inline std::string advert_And_5;
    static inline std::string advert_IOS_1;
    static inline std::string advert_IOS_2;
    static inline std::string advert_IOS_3;
    static inline std::string advert_IOS_5;
    /// Puts `s` into the eight static identifiers.
    static void ApplySettings(const AdvertSettings& s);

    /// The controller, set on creation; null after it is destroyed.
    static inline GameAdvert* instance = nullptr;

    // ---- Fields ----
    /// The bottom banner; created on the first RequestBanner, then kept (hidden, never
    /// destroyed).
    std::shared_ptr<engine::BannerView> bannerView;
    /// The large top banner (300 x 250); created on the first RequestBanner_2, then kept.
    std::shared_ptr<engine::BannerView> bannerView_2;
    /// The current interstitial; null until the SDK has initialised.
    std::shared_ptr<engine::InterstitialAd> interstitial;
    /// The rewarded pool.
    std::vector<std::shared_ptr<engine::RewardedAd>> reward_List;
    /// Adverts created per batch, and pool entries searched when showing. = 2
    int rewardSum = 2;
    /// Load failures since the last batch, capped at rewardSum; rewardSum asks for a batch. = 0
    int rewardNum = 0;
    /// Pool index of the rewarded advert being shown. = 0
    int rewardId = 0;
    /// What is on screen: 0 nothing of ours, 1 the interstitial, 2 a rewarded advert. = 0
    int advertType = 0;
    /// The asking screen's name for the rewarded advert being shown (analytics).
    std::string awardName;
    /// The interstitial meter. = 0
    float advertVar = 0;
    /// The threshold found at the last meter check. = 0
    float advertOdds = 0;
    /// The player has earned the reward of the rewarded advert being shown. = false
    bool isAward = false;
    /// Seconds between leaks of the batch count. = 10
    float loadTime = 10;
    /// Seconds of the pause after loadSum batches. = 60
    float stopLoadTime = 60;
    /// Batches allowed before the pause. = 10
    int loadSum = 10;
    /// Batches counted. = 0
    int loadNum = 0;
    /// The batch pause is running. = false
    bool isLoad = false;
    /// Frame time (game seconds) since the last batch, leak step or pause start. = 0
    float time = 0;
    /// The asking screen's reward routine for the rewarded advert being shown.
    std::function<void()> action;
    /// Resource of the ad unit identifiers, read on creation when they are all empty.
    /// = "Settings/Ads"
    std::string settingsPath = "Settings/Ads";

    // ---- Life cycle ----
    void Awake() override;
    /// Resets the meter and what is on screen, then initialises the SDK.
    void Start() override;
    /// Rewarded batch pacing, then the batch request.
    void Update() override;
    void OnDestroy() override;

    /// The SDK has initialised: bottom banner, interstitial, first rewarded batch.
    void OnStart();

    // ---- Operations for the screens ----
    /// Shows the bottom banner (created and loaded on first use, unless adverts are removed).
    void RequestBanner();
    /// Hides the bottom banner; it stays for the next RequestBanner.
    void DestroyBanner();
    /// Shows the large top banner (created and loaded on first use, unless adverts are removed).
    void RequestBanner_2();
    /// Hides the large top banner.
    void DestroyBanner_2();
    /// Adds `var` to the meter (never below 0) and shows the interstitial when the meter reached
    /// the threshold of the current level; a zero step never shows. `name` goes to analytics.
    /// Nothing changes below `startRecord_AD_Level` or with adverts removed.
    void IsShowInterstitial(float var, const std::string& name);
    /// Adds `var` to the meter, with no test, clamp or show.
    void IsShowInterstitial_2(float var);
    /// Shows a loaded rewarded advert; `_action` runs once after the player earned the reward.
    /// With nothing loaded (or a full-screen advert already open) nothing happens at all.
    void ShowRequestRewardBasedVideo(const std::string& name, std::function<void()> _action);

    // ---- Inner steps (public for the scene's controls and for tests) ----
    /// Creates, subscribes and loads a fresh interstitial.
    void RequestInterstitial();
    /// Shows the interstitial when it is loaded: takes AD_ShowInterstitial off the meter, counts
    /// and reports the show.
    void ShowInterstitial(const std::string& name);
    /// The batch request: a new pool of rewardSum adverts when every advert of the pool failed.
    void RequestRewardBasedVideo();
    /// Appends one new rewarded advert to the pool (the index is not used).
    void AddReward_List(int i);
    /// A new rewarded advert for `adUnitId`, subscribed and loading.
    std::shared_ptr<engine::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
    /// The meter's threshold for a player at `level`: 180 below level 5, 140 below 10, else 100.
    static float GetAdvertOdds(int level);

    // ---- Notification handlers ----
    void HandleOnAdLoaded_BannerView();
    void HandleOnAdLoaded_Interstitial();
    void HandleOnAdFailedToLoad(const engine::AdError& error);
    void HandleOnAdOpened();
    /// A banner, the interstitial or a rewarded advert closed.
    void HandleOnAdClosed(const engine::Advert& sender);
    void HandleOnAdLeavingApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleUserEarnedReward(const engine::Reward& reward);

    // The identifiers this build uses (Android set, or iOS with SS_TARGET_IOS).
    static const std::string& BannerUnitId();
    static const std::string& InterstitialUnitId();
    static const std::string& RewardedUnitId();
    static const std::string& BigBannerUnitId();

private:
    /// Subscribes the banner handlers (either banner).
    void RequestBannerInit(engine::BannerView& banner);
    void RequestInterstitialInit(engine::InterstitialAd& ad);
    void OnRewardedClosed();
    /// Pays a reward: report, meter step, then the screen's callback.
    engine::Sequence IOnGetAward(std::function<void()> pay, std::string name);
    void GetAward(const std::function<void()>& pay, const std::string& name);
    /// True while any full-screen advert (ours or not) is open: nothing else may show then.
    bool FullScreenOpen() const;

    bool sdkReady_ = false;
    /// The rewarded advert being shown, to find it in the pool when it closes.
    std::weak_ptr<engine::RewardedAd> shownReward_;
};

}  // namespace game
