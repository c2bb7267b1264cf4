/*
 * Sends game events to two services, the event log and attribution, as an event name with one
 * string parameter. On creation the component registers itself as the shared sender and as the
 * profile's report target, fills its settings if needed, then starts attribution. From then on the
 * catalogue methods only build names and values, and most hand them to Both. Those whose two
 * services need different names, or that report to attribution alone, call the services
 * separately.
 */
#include "game/services/statistic_data.h"

#include <charconv>

#include "engine/analytics/analytics.h"
#include "engine/res/res.h"
#include "game/tables/record_reader.h"
#include "game/profile/user_data.h"

namespace game {
using engine::AttributionService;
using engine::EventLogService;

// The display name is worked out before the read, so a missing resource and a parse error name the
// file the same way.
StatisticSettings LoadStatisticSettings(const std::string& path) {
    std::string file = ResourceFileName(path, ".json");
    auto text = engine::Resources::LoadText(path);
    if (!text)
        throw ContentError(ContentErrorId::Missing, file, "", "",
                           "the analytics settings are missing");
    return ParseStatisticSettings(*text, file);
}

// The root check comes before the reader is built, so an array or a bare number is reported as a
// bad shape.
StatisticSettings ParseStatisticSettings(const std::string& text, const std::string& file) {
    nlohmann::json root = ParseJsonStrict(text, file);
    if (!root.is_object())
        throw ContentError(ContentErrorId::BadShape, file, "", "",
                           "the settings must be one JSON object");
    StatisticSettings s;
    RecordReader r(root, file, "");
    // The key is read through SecretField, unlike the two ids, because error messages must never
    // quote it.
    r.SecretField("appKey", s.appKey);
    r.Field("appID_IOS", s.appID_IOS);
    r.Field("appID_Android", s.appID_Android);
    r.Done();
    return s;
}

void StatisticData::Awake() {
    instance = this;
    // Registered before the settings are read, so profile reports arrive here even when that read
    // fails.
    UserData::SetReports(this);
    // One non-empty field is enough to skip the resource; the other two then stay as the scene set
    // them.
    if (appKey.empty() && appID_IOS.empty() && appID_Android.empty()) {
        try {
            // Read into a local first: a throw leaves all three members empty, not half filled.
            StatisticSettings s = LoadStatisticSettings(settingsPath);
            appKey = s.appKey;
            appID_IOS = s.appID_IOS;
            appID_Android = s.appID_Android;
        } catch (const ContentError& e) {
            // Without the settings only the attribution service stays silent; the messages
            // above never quote a value, so the key cannot leak through them.
            engine::Log::Warning(e.Line(), "; attribution events are dropped");
        }
    }
    // Must follow the settings block, since it passes the key and package name on.
    OnAttributionInit();
}

void StatisticData::OnDestroy() {
    // Each pointer is cleared only while it still refers to this object, so destroying an old
    // sender after a new one was created leaves the new one registered.
    if (instance == this) instance = nullptr;
    if (UserData::Reports() == this) UserData::SetReports(nullptr);
}

void StatisticData::OnAttributionInit() {
    if (AttributionService::Init(appKey, appID_Android)) AttributionService::Start();
}

void StatisticData::OnAddAttributionData(const std::string& eventName_1,
                                         const std::string& eventName_2, const std::string& info) {
    AttributionService::SendEvent(eventName_1, {{eventName_2, info}});
}

void StatisticData::Both(const std::string& event, const std::string& parameter,
                         const std::string& value) {
    EventLogService::LogEvent(event, parameter, value);
    OnAddAttributionData(event, parameter, value);
}

void StatisticData::OnStatistic_LevelStart(const std::string& level) {
    Both("GameLevel", "Start", "level_" + level);
}

void StatisticData::OnStatistic_LevelFail(const std::string& level) {
    OnStatistic_FewLevel(1, level);
    Both("GameLevel", "Fail", "level_" + level);
}

// A win can send four events. Level "5" on the first login day gives FewLevel "1-5", GameLevel Win
// "level_5", FirstDayLevel and PassAssignLevel_5. The first-day value is the profile's recent
// level, not the argument, so it depends on whether the profile was updated before this call.
void StatisticData::OnStatistic_LevelWin(const std::string& level) {
    OnStatistic_FewLevel(0, level);
    Both("GameLevel", "Win", "level_" + level);
    if (UserData::GetLoginDays() == 1)
        OnStatistic_FirstDayLevel(std::to_string(UserData::GetRecentLevel()));
    OnStatistic_PassAssignLevel(level);
}

void StatisticData::OnStatistic_FewLevel(int type, const std::string& level) {
    // Only the first ten levels are tracked; a level that is not a decimal number is not sent.
    int number = 0;
    const char* end = level.data() + level.size();
    // Parsing must consume the whole string: "7a" stops early and is dropped, and a number too big
    // for int sets an error code. "10" is still sent, "11" is not.
    auto [ptr, ec] = std::from_chars(level.data(), end, number);
    if (level.empty() || ec != std::errc() || ptr != end || number > 10) return;
    if (type == 0) Both("FewLevel", "level", "1-" + level);
    if (type == 1) Both("FewLevel", "level", "2-" + level);
}

void StatisticData::OnStatistic_FirstDayLevel(const std::string& level) {
    Both("FirstDayLevel", "Level", "Level_" + level);
}

void StatisticData::OnStatistic_PassAssignLevel(const std::string& level) {
    // The level is compared as text and becomes part of the event name, so "05" sends nothing.
    if (level == "5" || level == "10") Both("PassAssignLevel_" + level, "Level", "1");
}

void StatisticData::OnStatistic_EverydayLevelLevel(int sum) {
    OnAddAttributionData("GameLevel", "Everyday", "sum_" + std::to_string(sum));
}

void StatisticData::OnStatistic_OnClick(const std::string& _name) {
    Both("OnClick", "OpenUI", _name);
}
void StatisticData::OnStatistic_OnClick_Button(const std::string& _name) {
    Both("OnClick", "Button", _name);
}
void StatisticData::OnStatistic_OnClick_Rate() {
    Both("OnClick_Rate", "Rate", "Rate");
}
// Shares event and parameter with the plain rate click and NoClickStar; only the value tells them
// apart, such as "Rate_4" for four stars.
void StatisticData::OnStatistic_OnClick_Rate(int star) {
    Both("OnClick_Rate", "Rate", "Rate_" + std::to_string(star));
}
void StatisticData::OnStatistic_NoClickStar() {
    Both("OnClick_Rate", "Rate", "NoClickStar");
}
void StatisticData::OnStatistic_OpenNoAds() {
    OnStatistic_OnClick("OpenNoAds");
}
void StatisticData::OnStatistic_Interstitial(const std::string& name) {
    Both("Show_Interstitial", "Interstitial", name);
}
void StatisticData::OnStatistic_BannerView() {
    Both("Show_BannerView", "BannerView", "1");
}

// The event log receives exactly what the bottom banner sends, so only attribution can tell the
// two banners apart.
void StatisticData::OnStatistic_BigBannerView() {
    EventLogService::LogEvent("Show_BannerView", "BannerView", "1");
    OnAddAttributionData("Show_BigBannerView", "BigBannerView", "1");
}

void StatisticData::OnStatistic_RewardAd_Show(const std::string& name) {
    Both("Show_Advert", "Advert", name);
}
void StatisticData::OnStatistic_RewardAd_PlayComplete(const std::string& name) {
    Both("Advert_Reward", "Advert", name);
}
void StatisticData::OnStatistic_RewardAd_FailShow(const std::string& name) {
    Both("Advert_FailShow", "Advert", name);
}
void StatisticData::OnStatistic_RewardAd_NoAD(const std::string& name) {
    Both("Advert_NoAD", "Advert", name);
}

// Both cannot be used here, because the parameter name differs between the services.
void StatisticData::OnStatistic_FirstEvent(const std::string& name) {
    EventLogService::LogEvent(name, "FirstEvent", "1");
    OnAddAttributionData(name, "Event", "1");
}

void StatisticData::OnStatistic_Event(const std::string& name_1, const std::string& name_2) {
    Both("Event", name_1, name_2);
}
void StatisticData::OnStatistic_LookRewardADsSum(const std::string& name_1,
                                                 const std::string& name_2) {
    Both("LookRewardADsSum", name_1, name_2);
}
void StatisticData::OnStatistic_LookADsSum(const std::string& name_1, const std::string& name_2) {
    Both("LookADsSum", name_1, name_2);
}
// The day goes into the event name and the level into the value: day 3 at level 12 sends
// LoginDays_3 with "Level_12".
void StatisticData::OnStatistic_LoginDays(int day, int level) {
    Both("LoginDays_" + std::to_string(day), "Level", "Level_" + std::to_string(level));
}

void StatisticData::OnStatistic_LottoNum(int type, int price) {
    if (type == 0) Both("LottoNum", "FreeLotto", "1");
    if (type == 1) Both("LottoNum", "GoldLotto", std::to_string(price));
    if (type == 2) Both("LottoNum", "ADsLotto", "1");
}

}  // namespace game
