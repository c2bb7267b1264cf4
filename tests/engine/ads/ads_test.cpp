/*
 * Drives simulated adverts through a scene's frame loop with a fixed time step and checks which
 * callbacks arrive, in which frame and in what order. The fixture sets up input, adverts and a
 * pointer-counting game component, and Frames moves time on. Callbacks append words to a shared
 * log, which the tests compare as a whole, so a missing, extra or misplaced call fails. Delays are
 * set as small multiples of the frame, so waits can be counted in frames. The JSON and environment
 * settings are tested apart, without a scene.
 */
#include "engine/ads/ads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/input.h"

using namespace engine;

namespace {

constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";
// An eighth of a second is exact in binary, so adding up frames gives no rounding error: 8 frames
// are exactly 1 second, and a latency of 0.25 ends on frame 2.
constexpr float kFrame = 0.125f;

// Records what the game beneath the adverts sees of the pointer.
struct GameInput : Component {
    int downs = 0;
    // The bool adds 1 for a frame in which a press is visible to the game, so a press swallowed by
    // an advert leaves the count as it was.
    void Update() override { downs += Input::GetPointerDown(); }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Log::SetStderr(false);
        // As in the app: input first, then the adverts, each frame.
        scene.AddSystem(FramePhase::FrameStart, [] { Input::BeginFrame(); });
        config.seed = 7;
        // In frames of 0.125 s: loading takes 2, initialising 1, the interstitial countdown 4, a
        // rewarded video 8, an early close 2 and a click-through 2. The frame counts in the tests
        // follow from these values and must change with them.
        config.loadLatency = 0.25f;
        config.initLatency = 0.125f;
        config.interstitialCountdown = 0.5f;
        config.rewardedSeconds = 1.0f;
        config.closeEarlyAfter = 0.25f;
        config.clickThroughSeconds = 0.25f;
        config.viewer = AdViewer::WatchToEnd;
        config.screenSize = [] { return Vec2(540, 960); };
        // Reads the fixture's flag at the time of the call, so a test can go offline or come back
        // without another Setup.
        config.isOnline = [this] { return online; };
        MobileAds::Setup(scene, config);
        game = GameObject::Create("Game")->AddComponent<GameInput>();
    }
    void TearDown() override {
        // The adverts are shut down while the fixture still exists, because the config's isOnline
        // callback points into it.
        MobileAds::Shutdown();
        Input::Reset();
        Log::SetStderr(true);
        Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
    // Press and release at p over two frames.
    void Tap(Vec2 p) {
        // Press and release go into separate frames so that each is seen as its own event. A tap
        // therefore also moves advert time on by 0.25 s, which the countdown tests have to
        // include.
        Input::InjectPointerDown(p);
        Frames(1);
        Input::InjectPointerUp(p);
        Frames(1);
    }
    template <typename T>
    void Record(T& ad) {
        // Works for interstitial, rewarded and banner adverts alike, since it sets just the
        // callbacks they share. Failures are logged with their numeric code, for example
        // "failed:3". The lambdas capture the fixture and not the advert, so they do not keep it
        // alive.
        ad.OnAdLoaded = [this] { log.push_back("loaded"); };
        ad.OnAdFailedToLoad = [this](const AdError& e) {
            log.push_back("failed:" + std::to_string(int(e.code)));
            lastMessage = e.message;
        };
        ad.OnAdOpening = [this] { log.push_back("opening"); };
        ad.OnAdClosed = [this] { log.push_back("closed"); };
    }
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto ad = RewardedAd::Create(kUnit);
        Record(*ad);
        ad->OnAdFailedToShow = [this](const AdError& e) {
            log.push_back("failed to show:" + std::to_string(int(e.code)));
        };
        ad->OnUserEarnedReward = [this](const Reward&) { log.push_back("earned"); };
        ad->LoadAd();
        // Three frames are 0.375 s, past the 0.25 s latency. The log is then emptied, so a test's
        // expectations start at Show; this also wipes whatever an earlier advert in the same test
        // had logged.
        Frames(3);
        EXPECT_TRUE(ad->IsLoaded());
        log.clear();
        return ad;
    }

    Scene scene;
    AdsConfig config;
    bool online = true;
    GameInput* game = nullptr;
    std::vector<std::string> log;
    std::string lastMessage;
};

TEST_F(AdsTest, LoadOutcomesArriveFromTheFrameLoopAfterTheLatency) {
    struct Case {
        const char* name;
        std::string unit;
        float fill;
        bool online;
        std::string expect;
        int frames;  // frames until the answer
    };
    // A well-formed unit is answered after the full latency, 0.25 / 0.125 = 2 frames. A malformed
    // one, such as a publisher number of 15 digits instead of 16, fails in the next frame without
    // that wait.
    const Case cases[] = {
        {"filled", kUnit, 1, true, "loaded", 2},
        {"no fill", kUnit, 0, true, "failed:3", 2},
        {"offline", kUnit, 1, false, "failed:2", 2},
        {"short publisher", "ca-app-pub-123456789012345/1234567890", 1, true, "failed:1", 1},
        {"no slash", "ca-app-pub-12345678901234561234567890", 1, true, "failed:1", 1},
        {"letters", "ca-app-pub-1234567890123456/12345678x0", 1, true, "failed:1", 1},
        {"wrong prefix", "ca-app-pob-1234567890123456/1234567890", 1, true, "failed:1", 1},
        {"empty", "", 1, true, "failed:1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.fillRate = c.fill;
        // The fill rate is part of the config, so a new value is handed over with another Setup;
        // the online flag needs none.
        MobileAds::Setup(scene, config);
        online = c.online;
        log.clear();
        auto ad = InterstitialAd::Create(c.unit);
        Record(*ad);
        ad->LoadAd();
        EXPECT_TRUE(log.empty()) << "nothing is delivered from inside LoadAd";
        EXPECT_TRUE(ad->IsLoading());
        // Stops one frame short of the answer to show that it does not come early. For the
        // one-frame cases this runs no frame at all.
        Frames(c.frames - 1);
        EXPECT_TRUE(log.empty());
        Frames(1);
        EXPECT_EQ(log, std::vector<std::string>{c.expect});
        EXPECT_EQ(ad->IsLoaded(), c.expect == "loaded");
        if (c.expect != "loaded") {
            EXPECT_FALSE(lastMessage.empty());
        }
    }
}

TEST_F(AdsTest, ReachabilityIsAskedWhenTheLoadAnswers) {
    auto ad = RewardedAd::Create(kUnit);
    Record(*ad);
    online = false;
    ad->LoadAd();
    Frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"failed:2"});
    online = true;
    // A failed load does not use the object up: the same advert can be asked again and then loads.
    ad->LoadAd();
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"failed:2", "loaded"}));
}

TEST_F(AdsTest, InitializeCompletesOnceFromTheFrameLoop) {
    int calls = 0;
    // Adds 1 when the status says ready, so the count shows both that the call came and that it
    // reported success. The five further frames below would reveal a repeated call.
    MobileAds::Initialize([&](const InitializationStatus& s) { calls += s.ready; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(MobileAds::IsInitialized());
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(MobileAds::IsInitialized());
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, NotificationsPostedFromAnotherThreadRunOnTheMainThread) {
    std::thread::id ranOn;
    std::thread poster(
        [&] { MobileAds::PostToMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the notification has been posted before the checks. A default
    // thread id stands for no thread, so equality with it shows that the posted function has not
    // run yet.
    poster.join();
    EXPECT_EQ(ranOn, std::thread::id());
    Frames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(AdsTest, RewardedWatchedToTheEndEarnsThenCloses) {
    auto ad = LoadedRewarded();
    ad->Show();
    // Show changes the state at once: the screen counts as taken and the advert as no longer
    // loaded. The opening callback waits for the next frame.
    EXPECT_TRUE(MobileAds::IsShowingFullScreen());
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"opening"});
    // With the frame before it this makes 8 frames, exactly the 1 s of video. The reward must come
    // before the close.
    Frames(7);  // 1 s of video
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "earned", "closed"}));
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());

    ad->Show();  // spent
    Frames(1);
    // The code tells the refusals apart: 5 for an advert already shown, 4 for one not loaded, 6
    // while another is on screen.
    EXPECT_EQ(log.back(), "failed to show:5");
}

TEST_F(AdsTest, RewardedClosedEarlyEarnsNothing) {
    MobileAds::SetViewer(AdViewer::CloseEarly);
    auto ad = LoadedRewarded();
    ad->Show();
    // 12 frames are 1.5 s, longer than the whole 1 s video, so the missing reward is due to the
    // close at 0.25 s and not to a short wait.
    Frames(12);
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(AdsTest, ShowWhenNotReadyOrWhileAnotherShowsFailsToShow) {
    auto idle = RewardedAd::Create(kUnit);
    Record(*idle);
    idle->OnAdFailedToShow = [this](const AdError& e) {
        log.push_back("failed to show:" + std::to_string(int(e.code)));
    };
    idle->Show();
    EXPECT_TRUE(log.empty()) << "delivered from the frame loop, not from Show";
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"failed to show:4"});
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());

    // With this viewer the first advert stays on screen. Over the 5 s run below it earns its
    // reward at 1 s but logs no "closed", so the second show has something to collide with.
    MobileAds::SetViewer(AdViewer::Never);
    auto first = LoadedRewarded();
    auto second = LoadedRewarded();
    first->Show();
    second->Show();
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "failed to show:6", "earned"}));
    EXPECT_TRUE(MobileAds::IsShowingFullScreen());
    EXPECT_TRUE(second->IsLoaded()) << "a refused show leaves the advert loaded";
}

TEST_F(AdsTest, InterstitialClosesAfterItsCountdown) {
    auto ad = InterstitialAd::Create(kUnit);
    Record(*ad);
    ad->LoadAd();
    Frames(2);
    ad->Show();
    Rect close;
    // 3 frames are 0.375 s, still inside the 0.5 s countdown; the two after them reach 0.625 s, by
    // which time the viewer has closed the card.
    Frames(3);
    EXPECT_FALSE(MobileAds::CloseButtonRect(close)) << "no close button during the countdown";
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening"}));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdsTest, PointerClosesTheCardAndNeverReachesTheGame) {
    MobileAds::SetViewer(AdViewer::Pointer);
    auto ad = InterstitialAd::Create(kUnit);
    Record(*ad);
    int leaving = 0;
    ad->OnAdLeavingApplication = [&] { ++leaving; };
    ad->LoadAd();
    Frames(2);
    ad->Show();
    Frames(1);
    Tap({270, 480});  // on the card, during the countdown
    // The frame after Show, the tap's two and these four make 0.875 s, past the 0.5 s countdown,
    // so the close button now exists.
    Frames(4);
    Rect close;
    ASSERT_TRUE(MobileAds::CloseButtonRect(close));
    Tap({270, 20});  // on the veil outside the card's buttons: nothing
    EXPECT_TRUE(MobileAds::IsShowingFullScreen());

    // The call to action (the "LEARN MORE" button low on the card) leaves the app.
    Tap({270, 180});
    EXPECT_EQ(leaving, 1);
    // Leaving the app does not close the card; it still takes a press on the close button. The
    // count of 1 before this also shows that the tap during the countdown did not open the link.
    Tap(close.center());
    EXPECT_FALSE(MobileAds::IsShowingFullScreen());
    EXPECT_EQ(log.back(), "closed");
    EXPECT_EQ(game->downs, 0) << "every press went to the advert";

    Tap({270, 480});  // with the card gone the game gets the pointer again
    EXPECT_EQ(game->downs, 1);
}

TEST_F(AdsTest, PointerClosingARewardedAdvertEarlyEarnsNothing) {
    MobileAds::SetViewer(AdViewer::Pointer);
    auto ad = LoadedRewarded();
    ad->Show();
    Frames(1);
    Rect close;
    // Unlike the interstitial, a rewarded advert offers its close button from the first frame,
    // which is what makes closing before the reward possible.
    ASSERT_TRUE(MobileAds::CloseButtonRect(close));
    Tap(close.center());
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "closed"}));

    auto again = LoadedRewarded();
    again->Show();
    // 9 frames are 1.125 s, so the reward has been earned before the tap. The rectangle found for
    // the first advert is used again, as both cards have the same layout on the same screen.
    Frames(9);
    Tap(close.center());
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "earned", "closed"}));
}

TEST_F(AdsTest, BannersShowAtTheirAnchorsAndTakeTaps) {
    auto bottom = BannerView::Create(kUnit, AdSize::FullWidthAdaptive(), AdPosition::Bottom);
    auto top = BannerView::Create(kUnit, AdSize::MediumRectangle(), AdPosition::Top);
    Record(*bottom);
    std::vector<std::string> topLog;
    top->OnAdLoaded = [&] { topLog.push_back("loaded"); };
    bottom->OnAdLeavingApplication = [this] { log.push_back("leaving"); };
    top->Hide();  // hidden before it loads: stays hidden once loaded
    bottom->LoadAd();
    top->LoadAd();
    Rect r;
    EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Bottom, r)) << "nothing shows while loading";
    Frames(2);
    // Hiding does not stop the load or its callback; it just keeps the banner off the screen.
    EXPECT_EQ(topLog.size(), 1u);
    ASSERT_TRUE(MobileAds::BannerRect(AdPosition::Bottom, r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 540);
    EXPECT_EQ(r.height, 81);  // 54 units at 1.5 pixels per unit
    EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Top, r));
    top->Show();
    ASSERT_TRUE(MobileAds::BannerRect(AdPosition::Top, r));
    // The scale is again 1.5: 300 x 250 units become 450 x 375 pixels. Centred, x is (540 - 450) /
    // 2 = 45. The origin is at the bottom left, so the top edge is at y + height = 960.
    EXPECT_EQ(r.width, 450);
    EXPECT_EQ(r.height, 375);
    EXPECT_EQ(r.x, 45);
    EXPECT_EQ(r.y + r.height, 960);
    EXPECT_FALSE(MobileAds::Overlay().commands.empty());

    log.clear();
    // The point lies inside the bottom strip, which is 81 pixels high. The release opens the
    // click-through, and "closed" follows after its 0.25 s, two frames later.
    Tap({100, 40});
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "leaving"}));
    Frames(2);
    EXPECT_EQ(log.back(), "closed");
    EXPECT_EQ(game->downs, 0);

    bottom->Hide();
    EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Bottom, r));
    bottom->Show();
    EXPECT_TRUE(MobileAds::BannerRect(AdPosition::Bottom, r));
    // Hide can be undone by Show, Destroy cannot: the Show after it brings nothing back.
    bottom->Destroy();
    bottom->Show();
    EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Bottom, r));
}

TEST_F(AdsTest, ReleasedAdvertsGetNothingAndShownOnesLiveUntilClosed) {
    auto ad = RewardedAd::Create(kUnit);
    bool called = false;
    ad->OnAdLoaded = [&] { called = true; };
    ad->LoadAd();
    // The last reference goes while the load is still pending. The three frames run past the
    // latency, so a callback to the released advert would show up here.
    ad.reset();
    Frames(3);
    EXPECT_FALSE(called);

    auto shown = LoadedRewarded();
    std::weak_ptr<RewardedAd> weak = shown;
    shown->Show();
    shown.reset();  // the game dropped it; the SDK keeps it until it closes
    EXPECT_FALSE(weak.expired());
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "earned", "closed"}));
    // Once the advert has closed, the SDK must let go of it too, or every shown advert would stay
    // in memory.
    EXPECT_TRUE(weak.expired());
}

TEST(AdsConfigTest, JsonSettingsAreCheckedAndAppliedWhole) {
    AdsConfig c;
    std::string err;
    EXPECT_TRUE(c.ApplyJson(R"({"load_latency": 2, "fill_rate": 0.25, "viewer": "close-early",
                               "offline": true, "seed": 9})",
                            &err))
        << err;
    EXPECT_EQ(c.loadLatency, 2);
    EXPECT_EQ(c.fillRate, 0.25f);
    EXPECT_EQ(c.viewer, AdViewer::CloseEarly);
    EXPECT_TRUE(c.offline);
    EXPECT_EQ(c.seed, 9u);

    // The last one is good up to its bad key: nothing of it is applied.
    for (const char* bad :
         {R"({"fill_rate": 1.5})", R"({"load_latency": -1})", R"({"viewer": "sometimes"})",
          R"({"fill_rate": "high"})", R"({"fil_rate": 0.5})", R"({"rewarded_seconds": 0})", "[1]",
          "{", R"({"load_latency": 3, "seed": -2})"}) {
        AdsConfig d;
        err.clear();
        EXPECT_FALSE(d.ApplyJson(bad, &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
        EXPECT_EQ(d.fillRate, 1.0f) << bad;
        EXPECT_EQ(d.loadLatency, 0.5f) << bad;
    }

    setenv("SS_ADS_LATENCY", "1.5", 1);
    setenv("SS_ADS_VIEWER", "never", 1);
    setenv("SS_ADS_FILL_RATE", "lots", 1);  // bad: logged and ignored
    Log::SetStderr(false);
    AdsConfig e = AdsConfig::FromEnvironment();
    Log::SetStderr(true);
    // The environment belongs to the whole process, so the variables are removed before the checks
    // and cannot reach later tests.
    unsetenv("SS_ADS_LATENCY");
    unsetenv("SS_ADS_VIEWER");
    unsetenv("SS_ADS_FILL_RATE");
    EXPECT_EQ(e.loadLatency, 1.5f);
    EXPECT_EQ(e.viewer, AdViewer::Never);
    EXPECT_EQ(e.fillRate, 1.0f);
}

}  // namespace
