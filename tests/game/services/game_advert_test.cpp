/*
 * Runs the GameAdvert component against a simulated ad network and checks what it shows, counts,
 * reports and pays. The fixture writes test settings, Boot() starts the game with the network
 * described by `config`, and time then moves only as a test steps the scene in fixed frames.
 * Notifications from the network arrive during those frames, so many checks come one frame after
 * the cause. Results are read from the controller's fields, the profile counters, the game clock
 * and volume, and the analytics file, which Events() consumes as it reads. Clock, volume, input
 * and ad network are global state, which SetUp() and TearDown() put back between tests.
 */
#include "game/services/game_advert.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game/tables/static_data.h"
#include "game/services/statistic_data.h"
#include "tests/fixtures/profile_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace game {
namespace {

using engine::AdViewer;
using engine::MobileAds;
using engine::Time;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The waits below are whole numbers of these frames: a load latency of 0.1 s, for instance, is
// about six of them.
constexpr float kFrame = 1 / 60.f;

// The identifiers differ in their last digits, so a test can tell which unit a view was created
// with. There is no advert_And_4, which the unknown-field case relies on when it inserts one.
const char* kAds = R"({
 "advert_And_1": "ca-app-pub-0000000000000001/1000000001",
 "advert_And_2": "ca-app-pub-0000000000000001/1000000002",
 "advert_And_3": "ca-app-pub-0000000000000001/1000000003",
 "advert_And_5": "ca-app-pub-0000000000000001/1000000005",
 "advert_IOS_1": "ca-app-pub-0000000000000001/2000000001",
 "advert_IOS_2": "ca-app-pub-0000000000000001/2000000002",
 "advert_IOS_3": "ca-app-pub-0000000000000001/2000000003",
 "advert_IOS_5": "ca-app-pub-0000000000000001/2000000005"})";

// The game booted with the profile, the analytics sink and an empty scene; Boot() starts it again
// with the simulated ad network (a headless viewer), StatisticData and GameAdvert. Tests adjust
// `config` (and the profile) before Boot().
class GameAdvertTest : public testing::ProfileFixture {
protected:
    // The content files and the analytics flag are filled in ahead of the base SetUp(), so that
    // they are in place for whatever it starts.
    void SetUp() override {
        content.files["Settings/Analytics.json"] =
            R"({"appKey":"TestKeyAbcdefghij12345","appID_IOS":"42","appID_Android":"org.test"})";
        content.files["Settings/Ads.json"] = kAds;
        boot.analytics = true;
        ProfileFixture::SetUp();
        UserData::SetReports(nullptr);
        engine::Log::SetStderr(false);
        engine::Audio::SetMasterVolume(1);
        GameAdvert::ApplySettings({});  // read from the settings file on creation
        config.seed = 11;
        // Initialising and loading take 0.05 + 0.1 = 0.15 s, well inside the 0.3 s that Boot()
        // lets pass. An early close at 0.2 s comes before the 0.5 s a rewarded advert needs, so it
        // never earns the reward.
        config.initLatency = 0.05f;
        config.loadLatency = 0.1f;
        config.interstitialCountdown = 0.25f;
        config.rewardedSeconds = 0.5f;
        config.closeEarlyAfter = 0.2f;
        config.clickThroughSeconds = 0.5f;
        config.viewer = AdViewer::WatchToEnd;
        config.screenSize = [] { return engine::Vec2(540, 960); };
        // Reads `online` at the time of each call, so a test can cut or restore the network after
        // Boot() just by changing the member.
        config.isOnline = [this] { return online; };
    }
    // A test may end with an advert still open, which leaves the clock stopped and the volume at
    // 0. Both are global, so they are restored here or the next test would start paused.
    void TearDown() override {
        ads = nullptr;
        stats = nullptr;
        engine::Audio::SetMasterVolume(1);
        ProfileFixture::TearDown();
        Time::Reset();
        engine::Input::Reset();
        engine::Log::SetStderr(true);
    }

    /// Starts the game again with the network of `config` and creates the two services; `settle`
    /// runs frames until the SDK has initialised and the first adverts have answered.
    GameAdvert& Boot(bool settle = true) {
        boot.ads = true;
        boot.adsConfig = config;
        OpenPrefs();
        // Both objects are created inactive and switched on only after their component is
        // attached. StatisticData comes first, so it already exists when GameAdvert starts and
        // makes its first reports.
        auto* s = engine::GameObject::Create("StatisticData", nullptr, false);
        stats = s->AddComponent<StatisticData>();
        s->SetActive(true);
        auto* a = engine::GameObject::Create("GameAdvert", nullptr, false);
        ads = a->AddComponent<GameAdvert>();
        a->SetActive(true);
        if (settle) Seconds(0.3f);
        // Throws away the events of the start-up, so that a test's first Events() holds only what
        // it caused itself. Adverts that answer later than the settling time still report
        // afterwards.
        Events();
        return *ads;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene().RunFrame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.25 s gives int(15 + 0.5) = 15 frames. Without the half,
    // a product just below 15 would lose a frame.
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
    /// Runs frames until `done` holds (at most `limit` seconds); false when it never did.
    template <typename F>
    bool Until(F done, float limit = 5) {
        // The condition is tested before each frame, so nothing runs when it already holds. It is
        // tested once more after the loop, so a condition that comes true in the very last frame
        // still counts.
        for (int i = 0; i < int(limit / kFrame) && !done(); ++i) Frames(1);
        return done();
    }

    /// The events sent since the last call, as "log|att event param=value", attribution's start
    /// line left out.
    std::vector<std::string> Events() {
        // The file is read from its beginning on each call and the first `seen` lines are skipped.
        // With a start line and two events in it, the first call returns two entries and sets
        // `seen` to 3; the next call returns only what was added later.
        std::ifstream in(engine::Analytics::FilePath());
        std::vector<std::string> out;
        int n = 0;
        for (std::string line; std::getline(in, line); ++n) {
            if (n < seen) continue;
            auto j = nlohmann::json::parse(line);
            // The `continue` still passes through ++n, so the start line is counted as read
            // although it is not returned.
            if (j["event"] == "start") continue;
            std::string text = j["service"].get<std::string>() == "event_log" ? "log " : "att ";
            text += j["event"].get<std::string>();
            // Parameters come out in alphabetical order of their keys, since the JSON library
            // sorts objects by default. Each value has to be a string, or get() throws.
            for (auto& [k, v] : j["params"].items()) text += " " + k + "=" + v.get<std::string>();
            out.push_back(text);
        }
        seen = n;
        return out;
    }
    /// Only the event-logging half of Events().
    std::vector<std::string> LogEvents() {
        // This consumes the attribution events too: an Events() call straight afterwards does not
        // return them.
        std::vector<std::string> out;
        for (auto& e : Events())
            if (e.rfind("log ", 0) == 0) out.push_back(e.substr(4));
        return out;
    }
    // Paused() and Running() each need both the clock and the volume to agree. A game with its
    // sound switched off is neither, which is why the sound-off test checks the two values
    // separately.
    bool Paused() const { return Time::timeScale() == 0 && engine::Audio::masterVolume() == 0; }
    bool Running() const { return Time::timeScale() == 1 && engine::Audio::masterVolume() == 1; }

    engine::AdsConfig config;
    bool online = true;
    StatisticData* stats = nullptr;
    GameAdvert* ads = nullptr;
    int seen = 0;
};

// ---- Settings ----

TEST_F(GameAdvertTest, PackagedSettingsHoldEightIdentifiersOfTheSdkForm) {
    const char* source = std::getenv("SS_SOURCE_DIR");  // tests run from the repository root
    // Points the resources at the assets of the repository in place of the fixture's content, so
    // this test fails when the packaged file itself is wrong.
    engine::Resources::Setup({std::filesystem::path(source ? source : ".") / "assets"});
    AdvertSettings s = LoadAdvertSettings();
    for (const std::string* id :
         {&s.advert_And_1, &s.advert_And_2, &s.advert_And_3, &s.advert_And_5, &s.advert_IOS_1,
          &s.advert_IOS_2, &s.advert_IOS_3, &s.advert_IOS_5})
        EXPECT_TRUE(engine::IsValidAdUnitId(*id)) << *id;
}

// Each bad file has to raise a ContentError with the right kind, the field at fault (empty when
// the file as a whole is bad) and a line that names the settings file. After that the game is
// booted on such a file to see that adverts merely stay away.
TEST_F(GameAdvertTest, BadSettingsAreRefusedNamingTheFieldAndTheGamePlaysOnWithoutAdverts) {
    struct Case {
        const char* name;
        std::string text;
        ContentErrorId id;
        std::string field;
    };
    std::string shortUnit = kAds;
    // Cuts the ten-digit unit number to nine digits. The search finds advert_And_3 only, because
    // the iOS unit numbers begin with 2.
    shortUnit.replace(shortUnit.find("1000000003"), 10, "100000003");
    // Seven of the eight fields are absent here; the error is expected to name the first of them,
    // advert_And_2.
    std::string missing = R"({"advert_And_1": "ca-app-pub-0000000000000001/1000000001"})";
    // Position 1 is just behind the opening brace. The inserted text ends in a comma, so the file
    // remains valid JSON and is refused for its field and not for its syntax.
    std::string extra = std::string(kAds).replace(1, 0, R"("advert_And_4": "x",)");
    const Case cases[] = {
        {"absent", testing::ContentFixture::kAbsent, ContentErrorId::Missing, ""},
        {"not json", "{", ContentErrorId::NotJson, ""},
        {"a list", "[]", ContentErrorId::BadShape, ""},
        {"short unit", shortUnit, ContentErrorId::OutOfRange, "advert_And_3"},
        {"missing field", missing, ContentErrorId::MissingField, "advert_And_2"},
        {"unknown field", extra, ContentErrorId::UnknownField, "advert_And_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content.files["Settings/Ads.json"] = c.text;
        content.Write();
        try {
            LoadAdvertSettings();
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.id, c.id) << e.Line();
            EXPECT_EQ(e.field, c.field) << e.Line();
            EXPECT_NE(e.Line().find("Settings/Ads"), std::string::npos) << e.Line();
        }
    }

    // The controller warns once and carries on: every load is refused, nothing is shown.
    fixtures::LogCapture log;
    // The settings file is still the one from the last case, with the unknown field, so this start
    // meets a refusal as well.
    GameAdvert& ad = Boot();
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("no advert can be loaded")));
    // A step of 500 is far above the highest threshold, 180, so only the lack of a loaded advert
    // can hold the interstitial back.
    ad.IsShowInterstitial(500, "GameWin");
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [&] { paid = true; });
    Seconds(1);
    EXPECT_FALSE(paid);
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());
    EXPECT_EQ(ad.advertType, 0);
}

// ---- Start-up ----

TEST_F(GameAdvertTest, StartRegistersInitialisesAndFillsBannerInterstitialAndPool) {
    GameAdvert& ad = Boot(false);
    EXPECT_EQ(GameAdvert::instance, &ad);
    EXPECT_EQ(ad.rewardSum, 2);
    EXPECT_EQ(ad.loadTime, 10);
    EXPECT_EQ(ad.stopLoadTime, 60);
    EXPECT_EQ(ad.loadSum, 10);

    // Before the SDK has initialised: no interstitial, an empty pool, requests do nothing.
    Frames(1);
    // One frame is about 0.017 s, short of the 0.05 s the simulated network takes to initialise.
    EXPECT_FALSE(MobileAds::IsInitialized());
    EXPECT_EQ(ad.interstitial, nullptr);
    EXPECT_THAT(ad.reward_List, IsEmpty());
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("SpecialTarget", [&] { paid = true; });
    ad.IsShowInterstitial(200, "GameWin");
    EXPECT_EQ(ad.advertVar, 200) << "the meter still moves";
    EXPECT_EQ(ad.advertType, 0);

    ASSERT_TRUE(Until([&] { return ad.interstitial && ad.interstitial->IsLoaded(); }));
    EXPECT_EQ(ad.interstitial->adUnitId(), GameAdvert::advert_And_2);
    ASSERT_NE(ad.bannerView, nullptr);
    EXPECT_EQ(ad.bannerView->adUnitId(), GameAdvert::advert_And_1);
    EXPECT_TRUE(ad.bannerView->size().fullWidthAdaptive);
    EXPECT_EQ(ad.bannerView->position(), engine::AdPosition::Bottom);
    ASSERT_EQ(ad.reward_List.size(), 2u);
    for (auto& r : ad.reward_List) EXPECT_EQ(r->adUnitId(), GameAdvert::advert_And_3);
    EXPECT_EQ(ad.loadNum, 1);
    EXPECT_EQ(ad.rewardNum, 0);
    // The loop above waited for the interstitial alone. These extra frames let the banner and the
    // two rewarded adverts answer too.
    Seconds(0.2f);
    EXPECT_TRUE(ad.bannerView->IsVisible());
    EXPECT_TRUE(ad.reward_List[0]->IsLoaded() && ad.reward_List[1]->IsLoaded());
    EXPECT_FALSE(paid);
    EXPECT_THAT(LogEvents(), ElementsAre("Show_BannerView BannerView=1",   // the request
                                         "Show_BannerView BannerView=1"))  // its load
        << "the early meter check found nothing to show";
}

// ---- Interstitial meter ----

TEST_F(GameAdvertTest, FreshInstallFirstDrawingShowsTheInterstitialAndPausesTheGameWhileOpen) {
    GameAdvert& ad = Boot();
    // The meter starts at 0. The login step brings it to 80, the drawing step adds nothing and so
    // shows nothing, and the finishing step adds enough to reach the threshold of 180. Showing the
    // advert sets the meter back to 0.
    ad.IsShowInterstitial_2(StaticData::AD_LoginVar);
    EXPECT_EQ(ad.advertVar, 80);
    ad.IsShowInterstitial(StaticData::AD_DrawVar, "FinishDraw");
    EXPECT_EQ(ad.advertVar, 80);
    EXPECT_EQ(ad.advertOdds, 180);
    EXPECT_EQ(ad.advertType, 0);
    auto first = ad.interstitial;
    ad.IsShowInterstitial(StaticData::AD_FinishDrawVar, "FinishDraw");
    EXPECT_EQ(ad.advertVar, 0);
    EXPECT_EQ(ad.advertType, 1);
    EXPECT_TRUE(MobileAds::IsShowingFullScreen());
    EXPECT_EQ(UserData::GetLookADsSum(), 1);
    EXPECT_EQ(UserData::GetLookRewardADsSum(), 0);
    EXPECT_THAT(LogEvents(), ElementsAre("Show_Interstitial Interstitial=FinishDraw"));

    Frames(1);  // the opening notification
    EXPECT_TRUE(Paused());
    ASSERT_TRUE(Until([] { return !MobileAds::IsShowingFullScreen(); }));
    // The close reaches the controller a frame after the advert has left the screen, and only then
    // do clock and volume come back.
    Frames(1);
    EXPECT_TRUE(Running());
    EXPECT_EQ(ad.advertType, 0);
    ASSERT_NE(ad.interstitial, first) << "a fresh interstitial replaces the shown one";
    EXPECT_TRUE(ad.interstitial->IsLoading());

    ad.IsShowInterstitial(StaticData::AD_GameWinVar, "GameWin");
    EXPECT_EQ(ad.advertVar, 60);
    EXPECT_EQ(ad.advertType, 0);
}

// An advert counts only once it is on screen: a show the network refuses (here, adverts loaded
// before the network was set up again) is not counted, reported or taken off the meter, and its
// reward routine is not kept.
TEST_F(GameAdvertTest, AShowTheNetworkRefusesIsNotCountedReportedOrTakenOffTheMeter) {
    GameAdvert& ad = Boot();
    ASSERT_TRUE(ad.interstitial && ad.interstitial->IsLoaded());
    ASSERT_TRUE(ad.reward_List.at(0)->IsLoaded());
    // The controller is not booted again, so it goes on holding adverts of the network shut down
    // here. To the controller they are ready to show; the refusal comes from the new network.
    MobileAds::Shutdown();
    MobileAds::Setup(scene(), config);
    fixtures::LogCapture log;

    ad.IsShowInterstitial(200, "GameWin");
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [&] { paid = true; });
    Seconds(1);
    log.Stop();
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());
    EXPECT_EQ(ad.advertVar, 200) << "the meter keeps its value for the next step";
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_EQ(UserData::GetLookADsSum(), 0);
    EXPECT_EQ(UserData::GetLookRewardADsSum(), 0);
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_FALSE(paid);
    EXPECT_FALSE(ad.action) << "no reward routine is kept for an advert that never showed";
    EXPECT_TRUE(Running());
    EXPECT_TRUE(log.Contains("ignored")) << "the network says why";
}

struct Band {
    int level;
    float threshold;
};

class GameAdvertBandTest : public GameAdvertTest, public ::testing::WithParamInterface<Band> {};

// The meter is set by hand to 10 below the threshold. For a threshold of 180 it goes from 170 to
// 179, which shows nothing, and then to 180, which shows the advert: reaching the threshold is
// enough, it need not be passed.
TEST_P(GameAdvertBandTest, TheThresholdFallsWithTheLevel) {
    const Band b = GetParam();
    UserData::SetRecentLevel(b.level);
    GameAdvert& ad = Boot();
    EXPECT_EQ(GameAdvert::GetAdvertOdds(b.level), b.threshold);
    ad.advertVar = b.threshold - 10;
    ad.IsShowInterstitial(9, "GameFail");
    EXPECT_EQ(ad.advertOdds, b.threshold);
    EXPECT_EQ(ad.advertType, 0) << "one short of the threshold";
    ad.IsShowInterstitial(1, "GameFail");
    EXPECT_EQ(ad.advertType, 1) << "at the threshold";
    EXPECT_EQ(ad.advertVar, 0);
}

// The levels lie on both sides of each change, 4 and 5, then 9 and 10. Level 50 checks that the
// threshold does not fall below 100 later on.
INSTANTIATE_TEST_SUITE_P(Levels, GameAdvertBandTest,
                         ::testing::Values(Band{1, 180}, Band{4, 180}, Band{5, 140}, Band{9, 140},
                                           Band{10, 100}, Band{50, 100}));

TEST_F(GameAdvertTest, MeterStepsZeroNegativeAndUnchecked) {
    GameAdvert& ad = Boot();
    // A zero step never shows, even far above the threshold.
    ad.IsShowInterstitial_2(500);
    EXPECT_EQ(ad.advertType, 0) << "the unchecked step never shows";
    ad.IsShowInterstitial(0, "FinishDraw");
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_EQ(ad.advertVar, 500);
    // A negative step never leaves a negative meter.
    ad.advertVar = 10;
    // The meter stops at 0 here, so a reduction larger than what has been collected does not delay
    // the next interstitial beyond a full threshold.
    ad.IsShowInterstitial(StaticData::AD_ShowAD, "");
    EXPECT_EQ(ad.advertVar, 0);
    // The unchecked step has no clamp; a step that is no number is refused.
    ad.IsShowInterstitial_2(-30);
    EXPECT_EQ(ad.advertVar, -30);
    // Adding NaN would turn the meter into NaN, and no comparison with the threshold would hold
    // after that. Both kinds of step therefore leave the meter alone when the value is not finite.
    ad.IsShowInterstitial(std::nanf(""), "GameWin");
    ad.IsShowInterstitial_2(std::numeric_limits<float>::infinity());
    EXPECT_EQ(ad.advertVar, -30);
    EXPECT_THAT(Events(), IsEmpty());
}

// Frozen means that the checked step adds nothing at all, so nothing is saved up for later: 500
// offered twice leaves 0. IsShowInterstitial_2() looks at neither condition and moves the meter to
// 80.
TEST_F(GameAdvertTest, BelowTheRecordLevelOrWithAdvertsRemovedTheMeterIsFrozen) {
    GameAdvert& ad = Boot();
    UserData::SetRecentLevel(StaticData::startRecord_AD_Level - 1);
    ad.IsShowInterstitial(500, "GameWin");
    EXPECT_EQ(ad.advertVar, 0);
    UserData::SetRecentLevel(3);
    engine::Prefs::SetInt("isRemoveADS", 1);
    ad.IsShowInterstitial(500, "GameWin");
    EXPECT_EQ(ad.advertVar, 0);
    EXPECT_EQ(ad.advertType, 0);
    ad.IsShowInterstitial_2(80);
    EXPECT_EQ(ad.advertVar, 80) << "the unchecked step ignores both";
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(GameAdvertTest, AnInterstitialStillLoadingLetsTheMeterGrowAndTheFirstStepAfterShowsIt) {
    // A load of one second outlasts the 0.3 s that Boot() waits, so the test begins with the
    // interstitial still on its way.
    config.loadLatency = 1.0f;
    GameAdvert& ad = Boot();
    ASSERT_TRUE(ad.interstitial && ad.interstitial->IsLoading());
    // The second step takes the meter to 200, past the threshold of 180, but with nothing loaded
    // it is neither shown nor reset.
    ad.IsShowInterstitial(100, "FinishDraw");
    ad.IsShowInterstitial(100, "FinishDraw");
    EXPECT_EQ(ad.advertVar, 200);
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_EQ(UserData::GetLookADsSum(), 0);
    ASSERT_TRUE(Until([&] { return ad.interstitial->IsLoaded(); }));
    ad.IsShowInterstitial(0, "FinishDraw");
    EXPECT_EQ(ad.advertType, 0) << "a zero step still shows nothing";
    // 200 + 35 = 235 is above the threshold, and the show sets the meter to 0: the 55 above 180
    // are not carried over.
    ad.IsShowInterstitial(35, "GameFail");
    EXPECT_EQ(ad.advertType, 1);
    EXPECT_EQ(ad.advertVar, 0);
    EXPECT_THAT(LogEvents(), ElementsAre("Show_BannerView BannerView=1",  // the slow banner
                                         "Show_Interstitial Interstitial=GameFail"));
}

TEST_F(GameAdvertTest, AFailedInterstitialIsLoggedAndNotRetried) {
    online = false;
    fixtures::LogCapture log;
    GameAdvert& ad = Boot();
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith(
                           "HandleFailedToReceiveAd event received with message: Network error")));
    auto failed = ad.interstitial;
    online = true;
    // Being online again does not help by itself: the controller keeps the failed interstitial and
    // asks for no other, and the meter holds its 500.
    ad.IsShowInterstitial(500, "GameWin");
    Seconds(1);
    EXPECT_EQ(ad.interstitial, failed);
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_EQ(ad.advertVar, 500);
}

// ---- Rewarded adverts ----

TEST_F(GameAdvertTest, AWatchedRewardedAdvertPaysOnceAfterItClosesAndReportsInOrder) {
    GameAdvert& ad = Boot();
    auto entry0 = ad.reward_List[0], entry1 = ad.reward_List[1];
    ad.advertVar = 50;
    int paid = 0;
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [&] { ++paid; });
    EXPECT_EQ(ad.advertType, 2);
    EXPECT_EQ(ad.rewardId, 0);
    EXPECT_EQ(ad.awardName, "DoubleDraw");
    EXPECT_EQ(UserData::GetLookRewardADsSum(), 1);
    EXPECT_EQ(UserData::GetLookADsSum(), 1) << "a rewarded advert counts as an advert watched";
    EXPECT_THAT(Events(), ElementsAre("log Show_Advert Advert=DoubleDraw",
                                      "att Show_Advert Advert=DoubleDraw"));
    Frames(1);
    EXPECT_TRUE(Paused());

    ASSERT_TRUE(Until([] { return !MobileAds::IsShowingFullScreen(); }));
    Frames(1);  // the earned and closed notifications
    EXPECT_TRUE(Running());
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_EQ(paid, 0) << "paid 0.2 s of game time after the close";
    // The pool works as a queue. The used advert leaves the front, the other loaded one moves up
    // to index 0, and a fresh one starts loading at the end, so the pool keeps its size of two.
    ASSERT_EQ(ad.reward_List.size(), 2u);
    EXPECT_EQ(ad.reward_List[0], entry1);
    EXPECT_NE(ad.reward_List[1], entry0);
    EXPECT_TRUE(ad.reward_List[1]->IsLoading());

    // 0.25 s takes the game clock past the 0.2 s wait. The reward also takes 20 off the meter,
    // from 50 to 30, which puts the next interstitial further away.
    Seconds(0.25f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ad.advertVar, 30);
    EXPECT_FALSE(ad.isAward);
    EXPECT_THAT(Events(), ElementsAre("log Advert_Reward Advert=DoubleDraw",
                                      "att Advert_Reward Advert=DoubleDraw"));
    Seconds(1);
    EXPECT_EQ(paid, 1);
}

TEST_F(GameAdvertTest, ARewardThatLeavesTheMeterHighShowsAnUnnamedInterstitialBeforePaying) {
    GameAdvert& ad = Boot();
    // The reward takes the meter from 250 to 230, still above 180, so an interstitial follows at
    // once. It is shown before the reward routine runs, which therefore sees advertType 1; the
    // starting value -1 is not an advert type and marks "not paid yet". Both adverts are counted
    // as watched, hence 2.
    ad.advertVar = 250;
    int typeWhenPaid = -1;
    ad.ShowRequestRewardBasedVideo("RefreshGift", [&] { typeWhenPaid = ad.advertType; });
    ASSERT_TRUE(Until([&] { return typeWhenPaid >= 0; }));
    EXPECT_EQ(typeWhenPaid, 1);
    EXPECT_EQ(ad.advertVar, 0);
    EXPECT_THAT(LogEvents(),
                ElementsAre("Show_Advert Advert=RefreshGift", "Advert_Reward Advert=RefreshGift",
                            "Show_Interstitial Interstitial="));
    EXPECT_EQ(UserData::GetLookADsSum(), 2);
}

TEST_F(GameAdvertTest, ARewardedAdvertClosedEarlyPaysNothingEvenAfterAStaleEarnedFlag) {
    config.viewer = AdViewer::CloseEarly;
    GameAdvert& ad = Boot();
    ad.advertVar = 50;
    ad.isAward = true;  // left over from an advert that never closed through us
    bool paid = false;
    // If the old flag lasted until the close, this early exit would pass for an earned reward and
    // pay. The meter still at 50 shows that the reward step did not run either.
    ad.ShowRequestRewardBasedVideo("AddDebris_2", [&] { paid = true; });
    ASSERT_TRUE(Until([] { return !MobileAds::IsShowingFullScreen(); }));
    Seconds(1);
    EXPECT_FALSE(paid);
    EXPECT_EQ(ad.advertVar, 50);
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_TRUE(Running());
    EXPECT_EQ(ad.reward_List.size(), 2u);
    EXPECT_THAT(LogEvents(), ElementsAre("Show_Advert Advert=AddDebris_2"));
}

TEST_F(GameAdvertTest, ARequestWithNothingLoadedIsDroppedSilently) {
    // With a fill rate of 0 the network is online and answers, but has no advert to give. The
    // request must then leave no trace: no name, no count and no event.
    config.fillRate = 0;
    GameAdvert& ad = Boot();
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("ADsLotto", [&] { paid = true; });
    Seconds(1);
    EXPECT_FALSE(paid);
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_EQ(ad.awardName, "");
    EXPECT_EQ(UserData::GetLookRewardADsSum(), 0);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(GameAdvertTest, WhileAFullScreenAdvertIsOpenNoOtherShowsAndNothingIsCounted) {
    // This viewer never closes an advert, so the interstitial stays open to the end of the test.
    config.viewer = AdViewer::Never;
    GameAdvert& ad = Boot();
    ad.IsShowInterstitial(200, "GameWin");
    ASSERT_EQ(ad.advertType, 1);
    // Takes the interstitial's own event out of the way, so that the later check for no events
    // concerns the two refused requests alone.
    Events();
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("SpecialTarget", [&] { paid = true; });
    // Called directly, past the meter, so this checks the guard in the show itself and not the
    // threshold.
    ad.ShowInterstitial("GameFail");
    Seconds(1);
    EXPECT_EQ(ad.advertType, 1);
    EXPECT_EQ(UserData::GetLookRewardADsSum(), 0);
    EXPECT_EQ(UserData::GetLookADsSum(), 1);
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_TRUE(Paused());
}

TEST_F(GameAdvertTest, AFailedShowIsLoggedAndReportedUnderTheRequestsNameAndPaysNothing) {
    GameAdvert& ad = Boot();
    auto pool = ad.reward_List;
    fixtures::LogCapture log;
    // The handler is called by hand with no advert on screen, so the name that a request would
    // have stored is set here for the two reports to use.
    ad.awardName = "RefreshGift";
    ad.HandleRewardedAdFailedToShow({engine::AdErrorCode::Internal, "renderer lost"});
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_THAT(lines, ElementsAre("HandleRewardedAdFailedToShow event received with message: "
                                   "renderer lost"));
    EXPECT_THAT(Events(), ElementsAre("log Advert_FailShow Advert=RefreshGift",
                                      "att Advert_FailShow Advert=RefreshGift"));
    EXPECT_EQ(ad.reward_List, pool) << "the entry stays in the pool";
    EXPECT_EQ(ad.advertType, 0);
    EXPECT_FALSE(ad.isAward);
}

TEST_F(GameAdvertTest, ARequestDuringTheRewardWaitKeepsEachRewardWithItsOwnScreen) {
    GameAdvert& ad = Boot();
    std::vector<std::string> paid;
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [&] { paid.push_back("win"); });
    // advertType returns to 0 when the close is handled, which is also when the 0.2 s wait for the
    // first reward begins.
    ASSERT_TRUE(Until([&] { return ad.advertType == 0; }));
    // Inside the 0.2 s before the first reward is paid, another screen asks for an advert.
    ad.ShowRequestRewardBasedVideo("ADsLotto", [&] { paid.push_back("gift"); });
    // The second request replaces the stored name and routine while the first reward is still
    // waiting, so the waiting reward must keep its own copies. The wait runs on the game clock,
    // which stops while the second advert is open; the first reward is paid once that advert has
    // closed, ahead of the second.
    ASSERT_EQ(ad.advertType, 2);
    ASSERT_TRUE(Until([&] { return paid.size() == 2; }));
    Seconds(1);
    EXPECT_THAT(paid, ElementsAre("win", "gift"));
    EXPECT_THAT(LogEvents(),
                ElementsAre("Show_Advert Advert=DoubleDraw", "Show_Advert Advert=ADsLotto",
                            "Advert_Reward Advert=DoubleDraw", "Advert_Reward Advert=ADsLotto"));
}

TEST_F(GameAdvertTest, ABannerClickThroughEndingDuringARewardedAdvertLeavesItsRewardAlone) {
    // The rewarded advert now lasts longer than the 0.5 s click-through, so the click-through ends
    // while the advert is still playing.
    config.rewardedSeconds = 1.0f;
    GameAdvert& ad = Boot();
    engine::Rect r;
    ASSERT_TRUE(MobileAds::BannerRect(engine::AdPosition::Bottom, r));
    engine::Vec2 p = r.center();
    // Press and release in the middle of the banner, each with a frame of its own, make the click
    // that opens the click-through.
    engine::Input::InjectPointerDown(p);
    Frames(1);
    engine::Input::InjectPointerUp(p);
    Frames(1);
    EXPECT_TRUE(Paused()) << "the click-through left the game";

    int paid = 0;
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [&] { ++paid; });
    ASSERT_EQ(ad.advertType, 2);
    // Returning from the banner's click-through must not restart the clock, clear advertType or
    // replace a pool entry, since all three belong to the rewarded advert still on screen.
    Seconds(0.6f);  // the banner's click-through ends while the rewarded advert plays
    EXPECT_TRUE(MobileAds::IsShowingFullScreen());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(ad.advertType, 2);
    EXPECT_EQ(ad.reward_List.size(), 2u);

    ASSERT_TRUE(Until([&] { return paid > 0; }));
    Seconds(1);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(ad.isAward);
}

TEST_F(GameAdvertTest, AnAdvertOpenedAndClosedWithSoundOffLeavesTheVolumeAtZero) {
    UserData::CloseSound();
    GameAdvert& ad = Boot();
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [] {});
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(Until([&] { return ad.advertType == 0; }));
    // Closing the advert restarts the clock, but the volume follows the player's sound setting
    // instead of going back to 1.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(engine::Audio::masterVolume(), 0);
}

// ---- Rewarded pool pacing ----

TEST_F(GameAdvertTest, OfflineBatchesStopAfterTenPauseSixtySecondsAndRecoverOnceOnline) {
    // Each failed batch leads to the next until loadNum reaches loadSum, 10. Then isLoad is set
    // and requests rest for stopLoadTime, 60 s. Boot(false) leaves all of this to the Until()
    // below.
    online = false;
    GameAdvert& ad = Boot(false);
    ASSERT_TRUE(Until([&] { return ad.isLoad; }));
    EXPECT_EQ(ad.loadNum, 10);
    EXPECT_LT(Time::unscaledTime(), 3.0) << "ten batches follow each other quickly";
    // Gives the tenth batch time to fail as well. A fully failed pool would normally ask for a new
    // batch; during the pause it does not.
    Seconds(0.5f);
    auto pool = ad.reward_List;
    EXPECT_EQ(ad.rewardNum, ad.rewardSum) << "the last batch failed too";

    online = true;
    // Together with the half second before, 55.5 s of the pause have passed, so being online must
    // not have led to a load yet.
    Seconds(55);
    EXPECT_EQ(ad.reward_List, pool) << "no batch during the pause";
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("SpecialTarget", [&] { paid = true; });
    EXPECT_EQ(ad.advertType, 0);

    // About 4.5 s of the pause are left, so the limit is raised to 10 s. The batch count starts
    // over, and the new batch makes it 1.
    ASSERT_TRUE(Until([&] { return !ad.isLoad; }, 10));
    Frames(1);
    EXPECT_NE(ad.reward_List, pool) << "a new batch as soon as the pause ends";
    EXPECT_EQ(ad.loadNum, 1);
    Seconds(0.3f);
    ad.ShowRequestRewardBasedVideo("SpecialTarget", [&] { paid = true; });
    ASSERT_TRUE(Until([&] { return paid; }));
}

TEST_F(GameAdvertTest, TheBatchCountLeaksOneEveryTenSecondsOutsideAPause) {
    GameAdvert& ad = Boot();
    // Count and timer are set by hand to give a known start. With one off for each ten seconds, 3
    // becomes 2 shortly after 10 s and 0 shortly after 30 s.
    ad.loadNum = 3;
    ad.time = 0;
    Seconds(9.9f);
    EXPECT_EQ(ad.loadNum, 3);
    Seconds(0.2f);
    EXPECT_EQ(ad.loadNum, 2);
    Seconds(20.2f);
    EXPECT_EQ(ad.loadNum, 0);
    Seconds(10.1f);
    EXPECT_EQ(ad.loadNum, 0) << "never below 0";
}

TEST_F(GameAdvertTest, PacingCountsFrameTimeAndStandsStillWhileTheGameClockIsStopped) {
    GameAdvert& ad = Boot();
    ad.loadNum = 3;
    ad.time = 0;
    // A full-screen advert stops the game clock in the same way, so the pacing does not advance
    // while one is being watched.
    Time::setTimeScale(0);
    Seconds(15);
    EXPECT_EQ(ad.loadNum, 3) << "no leak while the game clock is stopped";
    EXPECT_FLOAT_EQ(ad.time, 0);
    Time::setTimeScale(1);
    Seconds(10.2f);
    EXPECT_EQ(ad.loadNum, 2);
}

// A single failure leaves the other advert usable, so the pool is kept. Once both entries have
// failed, the next frame replaces the pool, clears the failure count and raises loadNum from 1 to
// 2.
TEST_F(GameAdvertTest, OnlyAWhollyFailedPoolAsksForANewBatch) {
    GameAdvert& ad = Boot();
    auto pool = ad.reward_List;
    ad.HandleRewardedAdFailedToLoad({});
    Frames(1);
    EXPECT_EQ(ad.reward_List, pool);
    EXPECT_EQ(ad.rewardNum, 1);
    ad.HandleRewardedAdFailedToLoad({});
    // One failure more than the pool has entries; the count stays at 2.
    ad.HandleRewardedAdFailedToLoad({});
    EXPECT_EQ(ad.rewardNum, 2) << "capped at the pool size";
    Frames(1);
    EXPECT_NE(ad.reward_List[0], pool[0]);
    EXPECT_EQ(ad.reward_List.size(), 2u);
    EXPECT_EQ(ad.rewardNum, 0);
    EXPECT_EQ(ad.loadNum, 2);
}

// ---- Banners ----

TEST_F(GameAdvertTest, BannersAreCreatedOnceThenShownAndHiddenNeverDestroyed) {
    GameAdvert& ad = Boot();
    auto bottom = ad.bannerView;
    // The view from the start is reused, yet the request is reported again: the event counts
    // requests, not new banners.
    ad.RequestBanner();  // the second request, after the one at start
    EXPECT_EQ(ad.bannerView, bottom);
    EXPECT_THAT(Events(), ElementsAre("log Show_BannerView BannerView=1",
                                      "att Show_BannerView BannerView=1"));

    // A full panel opens: the large banner takes the bottom one's place.
    ad.DestroyBanner();
    ad.RequestBanner_2();
    ASSERT_NE(ad.bannerView_2, nullptr);
    EXPECT_EQ(ad.bannerView_2->adUnitId(), GameAdvert::advert_And_5);
    EXPECT_EQ(ad.bannerView_2->size().width, 300);
    EXPECT_EQ(ad.bannerView_2->size().height, 250);
    EXPECT_EQ(ad.bannerView_2->position(), engine::AdPosition::Top);
    Seconds(0.2f);
    engine::Rect r;
    EXPECT_FALSE(MobileAds::BannerRect(engine::AdPosition::Bottom, r));
    EXPECT_TRUE(MobileAds::BannerRect(engine::AdPosition::Top, r));
    // The request for the large banner reports different names to the two services,
    // Show_BannerView to the log and Show_BigBannerView to attribution. Its load then reports
    // Show_BannerView to both.
    EXPECT_THAT(Events(), ElementsAre("log Show_BannerView BannerView=1",
                                      "att Show_BigBannerView BigBannerView=1",
                                      "log Show_BannerView BannerView=1",  // its load
                                      "att Show_BannerView BannerView=1"));

    // It closes again.
    auto top = ad.bannerView_2;
    ad.RequestBanner();
    ad.DestroyBanner_2();
    Frames(1);
    EXPECT_EQ(ad.bannerView, bottom);
    EXPECT_EQ(ad.bannerView_2, top);
    EXPECT_TRUE(bottom->IsVisible());
    EXPECT_FALSE(top->IsVisible());
    EXPECT_TRUE(top->IsLoaded()) << "hidden, not destroyed";
}

TEST_F(GameAdvertTest, WithAdvertsRemovedNoBannerIsCreatedButRewardedAdvertsStayAvailable) {
    engine::Prefs::SetInt("isRemoveADS", 1);
    GameAdvert& ad = Boot();
    EXPECT_EQ(ad.bannerView, nullptr);
    ad.RequestBanner_2();
    EXPECT_EQ(ad.bannerView_2, nullptr);
    // Boot() discarded the events of the start, so this one comes from RequestBanner_2(), which
    // reports although it creates no view.
    EXPECT_THAT(LogEvents(), ElementsAre("Show_BannerView BannerView=1")) << "still reported";
    bool paid = false;
    ad.ShowRequestRewardBasedVideo("SpecialTarget", [&] { paid = true; });
    ASSERT_TRUE(Until([&] { return paid; }));
}

TEST_F(GameAdvertTest, ABannerCreatedBeforeAdvertsWereRemovedCanStillBeShown) {
    GameAdvert& ad = Boot();
    ad.DestroyBanner();
    engine::Prefs::SetInt("isRemoveADS", 1);
    // Removing adverts stops a banner from being created, not from being shown: a view that
    // already exists appears again.
    ad.RequestBanner();
    Frames(1);
    EXPECT_TRUE(ad.bannerView->IsVisible());
}

// ---- Lifetime ----

TEST_F(GameAdvertTest, NotificationsAfterTheControllerIsGoneAreDropped) {
    GameAdvert& ad = Boot();
    ad.ShowRequestRewardBasedVideo("DoubleDraw", [] { FAIL() << "paid after destruction"; });
    Frames(1);
    // The controller goes while its advert is still playing, so the network's earned and closed
    // notifications find no receiver. The reward routine fails the test if it is run after all.
    scene().DestroyImmediate(ad.gameObject());
    ads = nullptr;
    EXPECT_EQ(GameAdvert::instance, nullptr);
    EXPECT_TRUE(Until([] { return !MobileAds::IsShowingFullScreen(); }));
    // Longer than the 0.2 s between a close and its payment, so a reward still on its way would
    // have shown up.
    Seconds(0.5f);
}

}  // namespace
}  // namespace game
