#pragma once
// StatisticData: the game's one analytics sender. It turns game events into events of the
// event-logging service (an event with one named string parameter) and the attribution service
// (an event with a map of strings), the event-logging one first. Sends are fire-and-forget.
//
// The attribution developer key and the app ids are configuration: scene settings filled from
// the "Settings/Analytics" resource when left empty. The key is a secret and is never logged.
// Create it before the start-up runs (the profile's reports come here from the first frame).
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "game/tables/content_error.h"
#include "game/profile/profile_reports.h"

namespace game {

/// The analytics configuration.
struct StatisticSettings {
    std::string appKey;         ///< attribution developer key (secret)
    std::string appID_IOS;      ///< the app's numeric store id on iOS
    std::string appID_Android;  ///< the app's package name
};

/// Reads the analytics configuration resource: one JSON object with exactly the three fields.
/// Throws ContentError (never quoting the key) when it is missing or malformed.
StatisticSettings LoadStatisticSettings(const std::string& path = "Settings/Analytics");
/// The same over text already read; `file` names it in messages, which never quote the key.
StatisticSettings ParseStatisticSettings(const std::string& text, const std::string& file);

class StatisticData : public engine::Component, public ProfileReports {
public:
    /// The sender, set on creation; null after it is destroyed.
    static inline StatisticData* instance = nullptr;

    /// Scene settings (configuration). Empty: read from `settingsPath` on creation.
    std::string appKey;
    std::string appID_IOS;
    std::string appID_Android;
    /// Resource of the configuration. = "Settings/Analytics"
    std::string settingsPath = "Settings/Analytics";

    void Awake() override;
    void OnDestroy() override;

    /// Initialises and starts the attribution service with (appKey, appID_Android).
    void OnAttributionInit();
    /// Sends the attribution event `eventName_1` with {eventName_2: info}.
    void OnAddAttributionData(const std::string& eventName_1, const std::string& eventName_2,
                              const std::string& info);

    // The catalogue. `level` is the level number in decimal.
    void OnStatistic_LevelStart(const std::string& level);
    void OnStatistic_LevelFail(const std::string& level);
    void OnStatistic_LevelWin(const std::string& level);
    /// "FewLevel": "1-" + level (type 0, wins) or "2-" + level (type 1, fails), levels up to 10.
    void OnStatistic_FewLevel(int type, const std::string& level);
    void OnStatistic_FirstDayLevel(const std::string& level);
    /// "PassAssignLevel_" + level for levels "5" and "10" only.
    void OnStatistic_PassAssignLevel(const std::string& level);
    /// Attribution only.
    void OnStatistic_EverydayLevelLevel(int sum);
    void OnStatistic_OnClick(const std::string& _name);
    void OnStatistic_OnClick_Button(const std::string& _name);
    void OnStatistic_OnClick_Rate();
    void OnStatistic_OnClick_Rate(int star);
    void OnStatistic_NoClickStar();
    void OnStatistic_OpenNoAds();
    void OnStatistic_Interstitial(const std::string& name);
    void OnStatistic_BannerView();
    /// "Show_BannerView"/"BannerView" to the event log, "Show_BigBannerView"/"BigBannerView" to
    /// attribution.
    void OnStatistic_BigBannerView();
    void OnStatistic_RewardAd_Show(const std::string& name);
    void OnStatistic_RewardAd_PlayComplete(const std::string& name);
    void OnStatistic_RewardAd_FailShow(const std::string& name);
    void OnStatistic_RewardAd_NoAD(const std::string& name);
    /// Event `name`: "FirstEvent" = "1" to the event log, "Event" = "1" to attribution.
    void OnStatistic_FirstEvent(const std::string& name);
    void OnStatistic_Event(const std::string& name_1, const std::string& name_2);
    void OnStatistic_LookRewardADsSum(const std::string& name_1, const std::string& name_2);
    void OnStatistic_LookADsSum(const std::string& name_1, const std::string& name_2);
    void OnStatistic_LoginDays(int day, int level);
    /// Gift draws: 0 free ("FreeLotto" = "1"), 1 gold ("GoldLotto" = price), 2 advert
    /// ("ADsLotto" = "1"); other types send nothing.
    void OnStatistic_LottoNum(int type, int price);

    // The same with level numbers as integers, as the screens hold them.
    void OnStatistic_LevelStart(int level) { OnStatistic_LevelStart(std::to_string(level)); }
    void OnStatistic_LevelFail(int level) { OnStatistic_LevelFail(std::to_string(level)); }
    void OnStatistic_LevelWin(int level) { OnStatistic_LevelWin(std::to_string(level)); }

    // Reports from the profile.
    void ReportLoginDays(int day, int level) override { OnStatistic_LoginDays(day, level); }
    void ReportEverydayLevelSum(int sum) override { OnStatistic_EverydayLevelLevel(sum); }
    void ReportLookRewardADsSum(const std::string& n, const std::string& v) override {
        OnStatistic_LookRewardADsSum(n, v);
    }
    void ReportLookADsSum(const std::string& n, const std::string& v) override {
        OnStatistic_LookADsSum(n, v);
    }
    void ReportFirstEvent(const std::string& name) override { OnStatistic_FirstEvent(name); }

private:
    /// The same event to both services.
    void Both(const std::string& event, const std::string& parameter, const std::string& value);
};

}  // namespace game
