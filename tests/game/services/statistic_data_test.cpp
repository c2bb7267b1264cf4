/*
 * Checks which analytics events StatisticData sends, and to which of two services, by reading back
 * the file at engine::Analytics::FilePath(). The fixture plants a settings file before the base
 * set-up, Create() brings the component to life, and Events() turns the lines added since its last
 * call into short strings such as "log OnClick OpenUI=Shop". Tests that compare events therefore
 * call Events() once to discard earlier lines, act, then compare the next result. Events come from
 * direct calls on the component or from changes to UserData. The remaining tests cover how the
 * settings are read, what happens when they are bad, and where the developer key may appear.
 */
#include "game/services/statistic_data.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/profile_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The key is distinctive text so that a test can search both the events file and the log for it.
// The Android id is searched for as well, but that one is expected in the file.
const char* kSettings =
    R"({"appKey":"TestKeyAbcdefghij12345","appID_IOS":"42","appID_Android":"org.test.game"})";

class StatisticDataTest : public testing::ProfileFixture {
protected:
    void SetUp() override {
        // The settings text and the analytics flag are in place before the base set-up runs, so it
        // starts from them. A test that changes the settings later has to call content.Write()
        // itself.
        content.files["Settings/Analytics.json"] = kSettings;
        boot.analytics = true;
        ProfileFixture::SetUp();
        UserData::SetReports(nullptr);
    }
    void TearDown() override {
        // The component's object is destroyed while the base fixture is still up. A test that
        // never called Create() leaves stats null and skips this.
        if (stats) scene().DestroyImmediate(stats->gameObject());
        ProfileFixture::TearDown();
    }
    StatisticData& Create() {
        // The object is activated only once the component is attached, so the component is already
        // there when the object becomes active.
        auto* go = engine::GameObject::Create("StatisticData", nullptr, false);
        stats = go->AddComponent<StatisticData>();
        go->SetActive(true);
        return *stats;
    }
    /// Every event written since the last call, as "service event param=value", the
    /// attribution session's start line left out.
    std::vector<std::string> Events() {
        // The file is read from the top on each call and lines already seen are skipped by count.
        // A file that can't be opened yields no lines, so the result is empty and seen goes back
        // to 0.
        std::ifstream in(engine::Analytics::FilePath());
        std::vector<std::string> out;
        int n = 0;
        for (std::string line; std::getline(in, line); ++n) {
            if (n < seen) continue;
            auto j = nlohmann::json::parse(line);
            // Matches on the event name alone, before the service is looked at. The line is
            // dropped from the result but still counted in n, which keeps the position right.
            if (j["event"] == "start") continue;
            // Any service other than "event_log" is shown as "att".
            std::string text = j["service"].get<std::string>() == "event_log" ? "log " : "att ";
            text += j["event"].get<std::string>();
            // Parameter values must be JSON strings, since get<std::string>() throws on a number.
            // Several parameters would come out sorted by name, the order in which nlohmann::json
            // keeps object keys.
            for (auto& [k, v] : j["params"].items()) text += " " + k + "=" + v.get<std::string>();
            out.push_back(text);
        }
        // Takes the new line count even when it is lower than before, so a call made after the
        // file was restarted brings the position back in step.
        seen = n;
        return out;
    }
    // Returns the raw file, start line included, for checks on text that Events() filters out.
    std::string FileText() {
        std::ifstream in(engine::Analytics::FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Set by Create() and not owned through this pointer; TearDown() destroys the object it
    // belongs to.
    StatisticData* stats = nullptr;
    // Number of file lines that earlier Events() calls have consumed, including skipped "start"
    // lines.
    int seen = 0;
};

// Level 10 on day one meets every condition at once: it is within the first ten levels, falls on
// the first login day and is one of the two pass-assign levels. Each of the four events goes to
// the log first and to attribution second.
TEST_F(StatisticDataTest, WinAtLevelTenOnTheFirstLoginDaySendsItsFourEventsInOrder) {
    StatisticData& s = Create();
    UserData::AddLoginDays();  // the first day
    UserData::SetRecentLevel(10);
    // Discards whatever creation and the profile changes wrote, so the comparison below sees the
    // win alone.
    Events();
    s.OnStatistic_LevelWin(10);
    EXPECT_THAT(Events(),
                ElementsAre("log FewLevel level=1-10", "att FewLevel level=1-10",
                            "log GameLevel Win=level_10", "att GameLevel Win=level_10",
                            "log FirstDayLevel Level=Level_10", "att FirstDayLevel Level=Level_10",
                            "log PassAssignLevel_10 Level=1", "att PassAssignLevel_10 Level=1"));
}

// Winning level 3 with the profile at 4 tells the two sources apart: FewLevel and GameLevel carry
// the argument, 3, while FirstDayLevel carries the profile's level, 4. No PassAssignLevel event
// follows, as 3 is neither 5 nor 10.
TEST_F(StatisticDataTest, FirstDayWinReportsTheProfilesCurrentLevel) {
    StatisticData& s = Create();
    UserData::AddLoginDays();
    UserData::SetRecentLevel(4);  // already moved on past the level won
    Events();
    s.OnStatistic_LevelWin(3);
    EXPECT_THAT(Events(),
                ElementsAre("log FewLevel level=1-3", "att FewLevel level=1-3",
                            "log GameLevel Win=level_3", "att GameLevel Win=level_3",
                            "log FirstDayLevel Level=Level_4", "att FirstDayLevel Level=Level_4"));
}

// Pins the exact names, which can differ by service: a big banner is Show_BannerView in the log
// but Show_BigBannerView for attribution, and a first event's parameter is FirstEvent in one and
// Event in the other. The rows also mark limits: a win at 10 would still send FewLevel, a win at
// 11 does not, and "05" is not accepted as 5.
TEST_F(StatisticDataTest, CatalogueNamesValuesAndServices) {
    StatisticData& s = Create();
    // Two login days keep FirstDayLevel out of the win rows. With one, "win at 11" would gain a
    // pair of events.
    UserData::AddLoginDays();
    UserData::AddLoginDays();  // not the first login day
    struct Case {
        const char* label;
        std::function<void()> send;
        // The complete output expected, in order. An empty list means the call must send nothing,
        // as for a draw of kind 3 or a level of "ten".
        std::vector<std::string> events;
    } cases[] = {
        {"win at 11",
         [&] { s.OnStatistic_LevelWin(11); },
         {"log GameLevel Win=level_11", "att GameLevel Win=level_11"}},
        {"win at 5",
         [&] { s.OnStatistic_LevelWin("5"); },
         {"log FewLevel level=1-5", "att FewLevel level=1-5", "log GameLevel Win=level_5",
          "att GameLevel Win=level_5", "log PassAssignLevel_5 Level=1",
          "att PassAssignLevel_5 Level=1"}},
        {"fail at 3",
         [&] { s.OnStatistic_LevelFail(3); },
         {"log FewLevel level=2-3", "att FewLevel level=2-3", "log GameLevel Fail=level_3",
          "att GameLevel Fail=level_3"}},
        {"start",
         [&] { s.OnStatistic_LevelStart(4); },
         {"log GameLevel Start=level_4", "att GameLevel Start=level_4"}},
        {"few level, not a number", [&] { s.OnStatistic_FewLevel(0, "ten"); }, {}},
        {"few level, other type", [&] { s.OnStatistic_FewLevel(2, "3"); }, {}},
        {"everyday: attribution only",
         [&] { s.OnStatistic_EverydayLevelLevel(6); },
         {"att GameLevel Everyday=sum_6"}},
        {"big banner",
         [&] { s.OnStatistic_BigBannerView(); },
         {"log Show_BannerView BannerView=1", "att Show_BigBannerView BigBannerView=1"}},
        {"banner",
         [&] { s.OnStatistic_BannerView(); },
         {"log Show_BannerView BannerView=1", "att Show_BannerView BannerView=1"}},
        {"gold draw",
         [&] { s.OnStatistic_LottoNum(1, 2000); },
         {"log LottoNum GoldLotto=2000", "att LottoNum GoldLotto=2000"}},
        {"free draw",
         [&] { s.OnStatistic_LottoNum(0, 0); },
         {"log LottoNum FreeLotto=1", "att LottoNum FreeLotto=1"}},
        {"advert draw",
         [&] { s.OnStatistic_LottoNum(2, 0); },
         {"log LottoNum ADsLotto=1", "att LottoNum ADsLotto=1"}},
        {"unknown draw", [&] { s.OnStatistic_LottoNum(3, 10); }, {}},
        {"first event",
         [&] { s.OnStatistic_FirstEvent("First_Draw"); },
         {"log First_Draw FirstEvent=1", "att First_Draw Event=1"}},
        {"login days",
         [&] { s.OnStatistic_LoginDays(5, 12); },
         {"log LoginDays_5 Level=Level_12", "att LoginDays_5 Level=Level_12"}},
        {"no ads",
         [&] { s.OnStatistic_OpenNoAds(); },
         {"log OnClick OpenUI=OpenNoAds", "att OnClick OpenUI=OpenNoAds"}},
        {"rate star",
         [&] { s.OnStatistic_OnClick_Rate(4); },
         {"log OnClick_Rate Rate=Rate_4", "att OnClick_Rate Rate=Rate_4"}},
        {"interstitial",
         [&] { s.OnStatistic_Interstitial("GameWin"); },
         {"log Show_Interstitial Interstitial=GameWin",
          "att Show_Interstitial Interstitial=GameWin"}},
        {"advert reward",
         [&] { s.OnStatistic_RewardAd_PlayComplete("DoubleDraw"); },
         {"log Advert_Reward Advert=DoubleDraw", "att Advert_Reward Advert=DoubleDraw"}},
        {"win at 50",
         [&] { s.OnStatistic_LevelWin(50); },
         {"log GameLevel Win=level_50", "att GameLevel Win=level_50"}},
        {"fail at 10",
         [&] { s.OnStatistic_LevelFail("10"); },
         {"log FewLevel level=2-10", "att FewLevel level=2-10", "log GameLevel Fail=level_10",
          "att GameLevel Fail=level_10"}},
        {"pass-assign needs exactly 5 or 10", [&] { s.OnStatistic_PassAssignLevel("05"); }, {}},
        {"first day level",
         [&] { s.OnStatistic_FirstDayLevel("7"); },
         {"log FirstDayLevel Level=Level_7", "att FirstDayLevel Level=Level_7"}},
        {"open ui",
         [&] { s.OnStatistic_OnClick("Shop"); },
         {"log OnClick OpenUI=Shop", "att OnClick OpenUI=Shop"}},
        {"button",
         [&] { s.OnStatistic_OnClick_Button("Play"); },
         {"log OnClick Button=Play", "att OnClick Button=Play"}},
        {"rate",
         [&] { s.OnStatistic_OnClick_Rate(); },
         {"log OnClick_Rate Rate=Rate", "att OnClick_Rate Rate=Rate"}},
        {"no star",
         [&] { s.OnStatistic_NoClickStar(); },
         {"log OnClick_Rate Rate=NoClickStar", "att OnClick_Rate Rate=NoClickStar"}},
        {"advert show",
         [&] { s.OnStatistic_RewardAd_Show("SpecialTarget"); },
         {"log Show_Advert Advert=SpecialTarget", "att Show_Advert Advert=SpecialTarget"}},
        {"advert failed to show",
         [&] { s.OnStatistic_RewardAd_FailShow("ADsLotto"); },
         {"log Advert_FailShow Advert=ADsLotto", "att Advert_FailShow Advert=ADsLotto"}},
        {"no advert",
         [&] { s.OnStatistic_RewardAd_NoAD("RefreshGift"); },
         {"log Advert_NoAD Advert=RefreshGift", "att Advert_NoAD Advert=RefreshGift"}},
        {"event",
         [&] { s.OnStatistic_Event("Tab", "Shop"); },
         {"log Event Tab=Shop", "att Event Tab=Shop"}},
        {"rewarded count",
         [&] { s.OnStatistic_LookRewardADsSum("Look_10", "1"); },
         {"log LookRewardADsSum Look_10=1", "att LookRewardADsSum Look_10=1"}},
        {"advert count",
         [&] { s.OnStatistic_LookADsSum("Look_30", "1"); },
         {"log LookADsSum Look_30=1", "att LookADsSum Look_30=1"}},
    };
    Events();
    for (const Case& c : cases) {
        // All rows share one component, and the Events() call after each send consumes that row's
        // lines, so a stray event is reported under the label of the row that caused it.
        c.send();
        EXPECT_THAT(Events(), ElementsAreArray(c.events)) << c.label;
    }
}

// Drives UserData alone, without calling the component, to show that profile changes reach it.
// Each count passes through values that must stay silent: login days 1 and 2 send nothing, day 3
// does.
TEST_F(StatisticDataTest, ProfileMilestonesAndFirstTimeEventsArriveOnce) {
    Create();
    Events();
    UserData::SetFirstEvent("First_Login");
    // The repeat must add nothing, so a single pair for First_Login is expected.
    UserData::SetFirstEvent("First_Login");
    for (int i = 0; i < 3; ++i) UserData::AddLoginDays();
    for (int i = 0; i < 10; ++i) UserData::AddLookRewardADsSum();
    // Ten rewarded adverts and these 21 make 31, one past the 30 in Look_30, so the step after the
    // milestone is shown to send no second event.
    for (int i = 0; i < 21; ++i) UserData::AddLookADsSum();
    EXPECT_THAT(Events(),
                ElementsAre("log First_Login FirstEvent=1", "att First_Login Event=1",
                            "log LoginDays_3 Level=Level_1", "att LoginDays_3 Level=Level_1",
                            "log LookRewardADsSum Look_10=1", "att LookRewardADsSum Look_10=1",
                            "log LookADsSum Look_30=1", "att LookADsSum Look_30=1"));
}

TEST_F(StatisticDataTest, TheDeveloperKeyComesFromTheSettingsAndIsNeverWrittenOrLogged) {
    fixtures::LogCapture log;
    // Debug level lets the most detailed messages into the capture, so the key is looked for there
    // too. The level goes back to Info before any check runs.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    StatisticData& s = Create();
    s.OnStatistic_LevelStart(1);
    engine::Log::SetLevel(engine::LogLevel::Info);
    log.Stop();
    const std::vector<std::string> logged = log.Lines();

    EXPECT_EQ(s.appKey, "TestKeyAbcdefghij12345");
    EXPECT_EQ(s.appID_Android, "org.test.game");
    EXPECT_TRUE(engine::AttributionService::IsStarted());
    // Finding the Android id shows that the settings did reach the file, which gives the key's
    // absence on the next line its meaning.
    EXPECT_NE(FileText().find("org.test.game"), std::string::npos);
    EXPECT_EQ(FileText().find("TestKeyAbcdefghij12345"), std::string::npos);
    for (const auto& l : logged)
        EXPECT_EQ(l.find("TestKeyAbcdefghij12345"), std::string::npos) << l;
}

// The event log must keep working without usable settings, so a banner view gives the "log" line
// and no "att" line. The cases are a missing file, a number where a string belongs, and a key name
// in the wrong case, since "appkey" is not "appKey".
TEST_F(StatisticDataTest, BadOrMissingSettingsSilenceOnlyTheAttributionService) {
    struct Case {
        std::string text;
        const char* mentions;
    } cases[] = {
        {testing::ContentFixture::kAbsent, "the analytics settings are missing"},
        {R"({"appKey":12345678,"appID_IOS":"1","appID_Android":"a"})",
         "field \"appKey\": expected a string"},
        {R"({"appkey":"Secret","appID_IOS":"1","appID_Android":"a"})",
         "field \"appkey\": unknown key"},
    };
    for (const Case& c : cases) {
        content.files["Settings/Analytics.json"] = c.text;
        content.Write();
        stats = nullptr;
        OpenPrefs();  // the next run reads the settings again
        fixtures::LogCapture log;
        StatisticData& s = Create();
        Events();
        s.OnStatistic_BannerView();
        log.Stop();
        const std::vector<std::string> warnings = log.Lines(engine::LogLevel::Warning);
        EXPECT_THAT(Events(), ElementsAre("log Show_BannerView BannerView=1")) << c.mentions;
        // Stops the test here when nothing was logged, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.front().find(c.mentions), std::string::npos) << warnings.front();
        // The 12345678 of the second case may not be quoted, even in the message that rejects its
        // type.
        for (const auto& w : warnings) EXPECT_EQ(w.find("12345678"), std::string::npos) << w;
    }
}

TEST_F(StatisticDataTest, NoMessageAboutBrokenSettingsQuotesTheKey) {
    // Each breaks the file inside the key's quotes, where the parser stops mid-token.
    const std::string key = "Xq7SecretKey0123456789";
    const std::string breaks[] = {"\t", "\n", "\\q", "\xff", "\x01", "\\u12", ""};
    for (const std::string& b : breaks) {
        std::string text = R"({"appKey":")" + key.substr(0, 11) + b + key.substr(11);
        if (!b.empty()) text += R"(","appID_IOS":"1","appID_Android":"a"})";  // else: cut off
        content.files["Settings/Analytics.json"] = text;
        content.Write();
        std::vector<std::string> logged;
        int sink = engine::Log::AddSink(
            [&](engine::LogLevel, std::string_view l) { logged.emplace_back(l); });
        // The component from the previous pass goes before a new one is created from the file just
        // written. On the first pass there is none.
        if (stats) scene().DestroyImmediate(stats->gameObject());
        Create();
        // The sink holds a reference to logged, which lives for one pass only, so it is removed
        // before the checks, one of which can leave the test early.
        engine::Log::RemoveSink(sink);
        ASSERT_FALSE(logged.empty()) << ::testing::PrintToString(b);
        bool named = false;
        for (const auto& l : logged) {
            // At least one message must still give the file and line, so that hiding the key does
            // not cost the reader the place of the fault.
            named = named || l.find("Analytics.json:1:") != std::string::npos;
            // Not even a part of it: the parser's last token would hold its first characters.
            EXPECT_EQ(l.find(key.substr(0, 6)), std::string::npos) << l;
        }
        EXPECT_TRUE(named) << logged.front();
    }
}

// Uses the real assets folder and no fixture. SS_SOURCE_DIR names the source root, with the
// current directory as the fallback. The key is checked by length alone, so its value does not
// appear here.
TEST(PackagedAnalyticsSettingsTest, ThePackagedSettingsRead) {
    const char* src = std::getenv("SS_SOURCE_DIR");
    engine::Resources::Setup({std::filesystem::path(src ? src : ".") / "assets"});
    StatisticSettings s = LoadStatisticSettings();
    EXPECT_EQ(s.appKey.size(), 22u);
    EXPECT_FALSE(s.appID_Android.empty());
    // Clears the folder list so that later tests don't read the packaged assets.
    engine::Resources::Setup({});
}

}  // namespace
}  // namespace game
