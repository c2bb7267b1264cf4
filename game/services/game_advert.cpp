#include "game/services/game_advert.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/res/res.h"
#include "game/tables/content_error.h"
#include "game/tables/record_reader.h"
#include "game/tables/static_data.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/services/statistic_data.h"

namespace game {
using engine::AdError;
using engine::AdPosition;
using engine::AdSize;
using engine::Advert;
using engine::BannerView;
using engine::InterstitialAd;
using engine::Log;
using engine::MobileAds;
using engine::RewardedAd;

namespace {

#if defined(SS_TARGET_IOS)
constexpr bool kIosUnits = true;
#else
constexpr bool kIosUnits = false;
#endif

StatisticData* Stats() {
    return StatisticData::instance;
}

}  // namespace

// ---- Settings ----

AdvertSettings LoadAdvertSettings(const std::string& path) {
    std::string file = ResourceFileName(path, ".json");
    auto text = engine::Resources::LoadText(path);
    if (!text)
        throw ContentError(ContentErrorId::Missing, file, "", "",
                           "the advert settings are missing");
    nlohmann::json root = ParseJsonStrict(*text, file);
    if (!root.is_object())
        throw ContentError(ContentErrorId::BadShape, file, "", "",
                           "the settings must be one JSON object");
    AdvertSettings s;
    std::pair<const char*, std::string*> fields[] = {
        {"advert_And_1", &s.advert_And_1}, {"advert_And_2", &s.advert_And_2},
        {"advert_And_3", &s.advert_And_3}, {"advert_And_5", &s.advert_And_5},
        {"advert_IOS_1", &s.advert_IOS_1}, {"advert_IOS_2", &s.advert_IOS_2},
        {"advert_IOS_3", &s.advert_IOS_3}, {"advert_IOS_5", &s.advert_IOS_5},
    };
    RecordReader r(root, file, "");
    for (auto& [name, out] : fields) r.Field(name, *out);
    r.Done();
    for (auto& [name, out] : fields)
        if (!engine::IsValidAdUnitId(*out))
            r.Fail(ContentErrorId::OutOfRange, name,
                   "must be an ad unit id of the form ca-app-pub-<16 digits>/<10 digits>, not " +
                       DescribeJson(*out));
    return s;
}

void GameAdvert::ApplySettings(const AdvertSettings& s) {
    advert_And_1 = s.advert_And_1;
    advert_And_2 = s.advert_And_2;
    advert_And_3 = s.advert_And_3;
    advert_And_5 = s.advert_And_5;
    advert_IOS_1 = s.advert_IOS_1;
    advert_IOS_2 = s.advert_IOS_2;
    advert_IOS_3 = s.advert_IOS_3;
    advert_IOS_5 = s.advert_IOS_5;
}

const std::string& GameAdvert::BannerUnitId() {
    return kIosUnits ? advert_IOS_1 : advert_And_1;
}
const std::string& GameAdvert::InterstitialUnitId() {
    return kIosUnits ? advert_IOS_2 : advert_And_2;
}
const std::string& GameAdvert::RewardedUnitId() {
    return kIosUnits ? advert_IOS_3 : advert_And_3;
}
const std::string& GameAdvert::BigBannerUnitId() {
    return kIosUnits ? advert_IOS_5 : advert_And_5;
}

// ---- Life cycle ----

void GameAdvert::Awake() {
    instance = this;
    bool allEmpty = advert_And_1.empty() && advert_And_2.empty() && advert_And_3.empty() &&
                    advert_And_5.empty() && advert_IOS_1.empty() && advert_IOS_2.empty() &&
                    advert_IOS_3.empty() && advert_IOS_5.empty();
    if (allEmpty) {
        try {
            ApplySettings(LoadAdvertSettings(settingsPath));
        } catch (const ContentError& e) {
            // The game plays on without adverts: every load is refused by the SDK and logged.
            Log::Warning(e.Line(), "; no advert can be loaded");
        }
    }
}

void GameAdvert::Start() {
    advertVar = 0;
    advertType = 0;
    engine::Ref<GameAdvert> self(this);
    MobileAds::Initialize([self](const engine::InitializationStatus&) {
        if (GameAdvert* g = self.Get()) g->OnStart();
    });
}

void GameAdvert::OnStart() {
    sdkReady_ = true;
    RequestBanner();
    RequestInterstitial();
    reward_List.clear();
    rewardNum = rewardSum;
    RequestRewardBasedVideo();
}

void GameAdvert::Update() {
    // Pacing counts frame time: it stands still while the game clock is stopped (an advert on
    // screen, the pause screen).
    float dt = engine::Time::deltaTime();
    if (isLoad) {
        if (time > stopLoadTime) {
            loadNum = 0;
            time = 0;
            isLoad = false;
        } else {
            time += dt;
        }
    } else {
        if (time > loadTime) {
            if (loadNum > 0) --loadNum;
            time = 0;
        } else {
            time += dt;
        }
    }
    RequestRewardBasedVideo();
}

void GameAdvert::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- Banners ----

void GameAdvert::RequestBanner() {
    if (auto* s = Stats()) s->OnStatistic_BannerView();
    if (bannerView) {
        bannerView->Show();
        return;
    }
    if (UserData::IsRemoveADS()) return;
    bannerView =
        BannerView::Create(BannerUnitId(), AdSize::FullWidthAdaptive(), AdPosition::Bottom);
    RequestBannerInit(*bannerView);
    bannerView->LoadAd(engine::AdRequest{});
}

void GameAdvert::DestroyBanner() {
    if (bannerView) bannerView->Hide();
}

void GameAdvert::RequestBanner_2() {
    if (auto* s = Stats()) s->OnStatistic_BigBannerView();
    if (bannerView_2) {
        bannerView_2->Show();
        return;
    }
    if (UserData::IsRemoveADS()) return;
    bannerView_2 =
        BannerView::Create(BigBannerUnitId(), AdSize::MediumRectangle(), AdPosition::Top);
    RequestBannerInit(*bannerView_2);
    bannerView_2->LoadAd(engine::AdRequest{});
}

void GameAdvert::DestroyBanner_2() {
    if (bannerView_2) bannerView_2->Hide();
}

void GameAdvert::RequestBannerInit(BannerView& banner) {
    // Handlers hold a handle to the controller, never a pointer: a notification that arrives
    // after the controller is gone is dropped. The sender is the advert that owns the handler,
    // alive whenever the SDK calls it.
    engine::Ref<GameAdvert> self(this);
    const Advert* sender = &banner;
    banner.OnAdLoaded = [self] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdLoaded_BannerView();
    };
    banner.OnAdFailedToLoad = [self](const AdError& e) {
        if (GameAdvert* g = self.Get()) g->HandleOnAdFailedToLoad(e);
    };
    banner.OnAdOpening = [self] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdOpened();
    };
    banner.OnAdClosed = [self, sender] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdClosed(*sender);
    };
    banner.OnAdLeavingApplication = [self] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdLeavingApplication();
    };
}

// ---- Interstitial ----

void GameAdvert::RequestInterstitial() {
    interstitial = InterstitialAd::Create(InterstitialUnitId());
    RequestInterstitialInit(*interstitial);
    interstitial->LoadAd(engine::AdRequest{});
}

void GameAdvert::RequestInterstitialInit(InterstitialAd& ad) {
    engine::Ref<GameAdvert> self(this);
    const Advert* sender = &ad;
    ad.OnAdLoaded = [self] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdLoaded_Interstitial();
    };
    ad.OnAdFailedToLoad = [self](const AdError& e) {
        if (GameAdvert* g = self.Get()) g->HandleOnAdFailedToLoad(e);
    };
    ad.OnAdOpening = [self] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdOpened();
    };
    ad.OnAdClosed = [self, sender] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdClosed(*sender);
    };
    ad.OnAdLeavingApplication = [self] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdLeavingApplication();
    };
}

float GameAdvert::GetAdvertOdds(int level) {
    const auto& bounds = StaticData::AdLevels;
    const auto& odds = StaticData::AdLevelsShowOdds;
    static_assert(odds.size() == bounds.size() + 1, "one threshold per band");
    for (size_t i = 0; i < bounds.size(); ++i)
        if (level < bounds[i]) return float(odds[i]);
    return float(odds.back());
}

void GameAdvert::IsShowInterstitial(float var, const std::string& name) {
    if (!std::isfinite(var)) {
        Log::Warning("GameAdvert: meter step ", var, " from '", name, "' is not a number; ignored");
        return;
    }
    int level = UserData::GetRecentLevel();
    if (level < StaticData::startRecord_AD_Level || UserData::IsRemoveADS()) return;
    advertVar = std::max(advertVar + var, 0.0f);
    advertOdds = GetAdvertOdds(level);
    if (var == 0) return;  // a zero step never shows an advert
    if (advertVar >= advertOdds) ShowInterstitial(name);
}

void GameAdvert::IsShowInterstitial_2(float var) {
    if (!std::isfinite(var)) {
        Log::Warning("GameAdvert: meter step ", var, " is not a number; ignored");
        return;
    }
    advertVar += var;
}

bool GameAdvert::FullScreenOpen() const {
    return advertType != 0 || MobileAds::IsShowingFullScreen();
}

void GameAdvert::ShowInterstitial(const std::string& name) {
    // Not loaded, or another full-screen advert open: the meter keeps its value, so the next
    // non-zero step tries again.
    if (!interstitial || !interstitial->IsLoaded() || FullScreenOpen()) return;
    interstitial->Show();
    // Only an advert that is really on screen is taken off the meter, counted and reported.
    if (!MobileAds::IsShowingFullScreen()) return;
    advertVar = std::max(advertVar - StaticData::AD_ShowInterstitial, 0.0f);
    UserData::AddLookADsSum();
    if (auto* s = Stats()) s->OnStatistic_Interstitial(name);
    advertType = 1;
}

// ---- Rewarded pool ----

void GameAdvert::RequestRewardBasedVideo() {
    if (!sdkReady_) return;  // the pool stays empty until the SDK has initialised
    if (loadNum >= loadSum) return;
    if (rewardNum != rewardSum) return;
    rewardNum = 0;
    reward_List.clear();
    for (int i = 0; i < rewardSum; ++i) AddReward_List(i);
    ++loadNum;
    time = 0;
    if (loadNum >= loadSum) isLoad = true;
}

void GameAdvert::AddReward_List(int) {
    reward_List.push_back(CreateAndLoadRewardedAd(RewardedUnitId()));
}

std::shared_ptr<RewardedAd> GameAdvert::CreateAndLoadRewardedAd(const std::string& adUnitId) {
    auto ad = RewardedAd::Create(adUnitId);
    engine::Ref<GameAdvert> self(this);
    const Advert* sender = ad.get();
    ad->OnAdLoaded = [self] {
        if (GameAdvert* g = self.Get()) g->HandleRewardedAdLoaded();
    };
    ad->OnAdFailedToLoad = [self](const AdError& e) {
        if (GameAdvert* g = self.Get()) g->HandleRewardedAdFailedToLoad(e);
    };
    ad->OnAdOpening = [self] {
        if (GameAdvert* g = self.Get()) g->HandleRewardedAdOpening();
    };
    ad->OnAdFailedToShow = [self](const AdError& e) {
        if (GameAdvert* g = self.Get()) g->HandleRewardedAdFailedToShow(e);
    };
    ad->OnUserEarnedReward = [self](const engine::Reward& r) {
        if (GameAdvert* g = self.Get()) g->HandleUserEarnedReward(r);
    };
    ad->OnAdClosed = [self, sender] {
        if (GameAdvert* g = self.Get()) g->HandleOnAdClosed(*sender);
    };
    ad->LoadAd(engine::AdRequest{});
    return ad;
}

void GameAdvert::ShowRequestRewardBasedVideo(const std::string& name,
                                             std::function<void()> _action) {
    // While a full-screen advert is open a second one cannot show; taking the request would
    // only overwrite the reward of the advert on screen.
    if (FullScreenOpen()) return;
    int count = std::min(rewardSum, int(reward_List.size()));
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
        if (reward_List[size_t(i)] && reward_List[size_t(i)]->IsLoaded()) found = i;
    if (found < 0) return;  // nothing ready: dropped without a word

    std::shared_ptr<RewardedAd> ad = reward_List[size_t(found)];
    awardName = name;  // a failed show is reported under this name
    isAward = false;   // a reward earned earlier belongs to an advert that has closed
    ad->Show();
    // A refused show comes back as a failed-to-show notification; it is neither counted as
    // watched nor reported as shown, and no reward routine is kept for it.
    if (!MobileAds::IsShowingFullScreen()) return;
    UserData::AddLookRewardADsSum();
    if (auto* s = Stats()) s->OnStatistic_RewardAd_Show(name);
    action = std::move(_action);
    rewardId = found;
    advertType = 2;
    shownReward_ = ad;
}

void GameAdvert::OnRewardedClosed() {
    // The shown advert leaves the pool and one new advert takes its place at the end. It is
    // found by identity: when a batch replaced the pool meanwhile, it is no longer there and the
    // pool is already full.
    std::shared_ptr<RewardedAd> shown = shownReward_.lock();
    shownReward_.reset();
    auto it = std::find(reward_List.begin(), reward_List.end(), shown);
    if (shown && it != reward_List.end()) {
        reward_List.erase(it);
        AddReward_List(int(reward_List.size()));
    }
    advertType = 0;
    if (!isAward) return;  // closed before the end: nothing is paid
    // The reward, its routine and its name are taken now, so a request made during the short
    // wait below cannot take this reward or lose its own.
    isAward = false;
    std::function<void()> pay = std::move(action);
    action = nullptr;
    if (!StartSequence(IOnGetAward(pay, awardName))) GetAward(pay, awardName);
}

engine::Sequence GameAdvert::IOnGetAward(std::function<void()> pay, std::string name) {
    co_await engine::WaitForSeconds(0.2f);
    GetAward(pay, name);
}

void GameAdvert::GetAward(const std::function<void()>& pay, const std::string& name) {
    if (auto* s = Stats()) s->OnStatistic_RewardAd_PlayComplete(name);
    IsShowInterstitial(StaticData::AD_ShowAD, "");
    if (pay) pay();
}

// ---- Notification handlers ----

void GameAdvert::HandleOnAdLoaded_BannerView() {
    if (auto* s = Stats()) s->OnStatistic_BannerView();
}

void GameAdvert::HandleOnAdLoaded_Interstitial() {}

void GameAdvert::HandleOnAdFailedToLoad(const AdError& error) {
    Log::Info("HandleFailedToReceiveAd event received with message: ", error.message);
}

void GameAdvert::HandleOnAdOpened() {
    UI_Config::IsPauseSound_True();
    Log::Info("HandleAdOpened event received");
}

void GameAdvert::HandleOnAdClosed(const Advert& sender) {
    Log::Info("HandleAdClosed event received");
    bool banner = dynamic_cast<const BannerView*>(&sender) != nullptr;
    if (banner) {
        // A banner's click-through ended. While one of our full-screen adverts is still open the
        // game stays paused; that advert's own close resumes it.
        if (advertType == 0) UI_Config::IsPauseSound_False();
        return;
    }
    UI_Config::IsPauseSound_False();
    if (advertType == 2) {
        OnRewardedClosed();
    } else if (advertType == 1) {
        RequestInterstitial();
        advertType = 0;
    }
}

void GameAdvert::HandleOnAdLeavingApplication() {
    Log::Info("HandleAdLeavingApplication event received");
}

void GameAdvert::HandleRewardedAdLoaded() {
    Log::Info("HandleRewardedAdLoaded event received");
}

void GameAdvert::HandleRewardedAdFailedToLoad(const AdError&) {
    if (rewardNum < rewardSum) ++rewardNum;
}

void GameAdvert::HandleRewardedAdOpening() {
    UI_Config::IsPauseSound_True();
    Log::Info("HandleRewardedAdOpening event received");
}

void GameAdvert::HandleRewardedAdFailedToShow(const AdError& error) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: ", error.message);
    if (auto* s = Stats()) s->OnStatistic_RewardAd_FailShow(awardName);
}

void GameAdvert::HandleUserEarnedReward(const engine::Reward&) {
    isAward = true;
}

}  // namespace game
