// The automated player's reading of a full-screen advert: it taps the close button only once
// the button is drawn as pressable (an interstitial's after its countdown, a rewarded advert's
// once the reward is earned: a tap on the dimmed one would forfeit the reward), and that tap
// closes the advert.
#include <gtest/gtest.h>

#include "app/autoplay/screen.h"
#include "engine/ads/ads.h"
#include "engine/input/input.h"

using namespace engine;
using app::autoplay::AdvertCloseButton;
using app::autoplay::AdvertShowing;

namespace {

constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

class AdvertReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Time::Reset();
        Input::Reset();
        AdsConfig config;
        config.seed = 3;
        config.loadLatency = 0;
        config.viewer = AdViewer::Pointer;  // only a tap closes it
        config.interstitialCountdown = 1;
        config.rewardedSeconds = 2;
        config.screenSize = [] { return Vec2(540, 960); };
        MobileAds::Setup(scene, config);
    }
    void TearDown() override {
        MobileAds::Shutdown();
        scene.Clear();
        Input::Reset();
        Log::SetStderr(true);
    }
    void Seconds(float s) {
        for (int i = 0; i < int(s * 8 + 0.5f); ++i) scene.RunFrame(0.125f);
    }
    void Tap(Vec2 at) {
        // The frame loop applies queued input first thing each frame; here the test does.
        Input::InjectPointerDown(at);
        Input::BeginFrame();
        Seconds(0.25f);
        Input::InjectPointerUp(at);
        Input::BeginFrame();
        Seconds(0.25f);
    }
    Scene scene;
};

TEST_F(AdvertReadingTest, AnInterstitialIsClosedOnceItsCountdownIsOver) {
    auto ad = InterstitialAd::Create(kUnit);
    ad->LoadAd();
    Seconds(0.25f);
    ad->Show();
    Seconds(0.25f);
    ASSERT_TRUE(AdvertShowing());
    EXPECT_FALSE(AdvertCloseButton()) << "\"Close in 1\": no button yet";
    Seconds(1);
    const std::optional<Vec2> close = AdvertCloseButton();
    ASSERT_TRUE(close);
    EXPECT_GT(close->x, 270) << "at the top right";
    EXPECT_GT(close->y, 480);
    Tap(*close);
    EXPECT_FALSE(AdvertShowing());
}

TEST_F(AdvertReadingTest, ARewardedAdvertIsClosedOnlyOnceTheRewardIsEarned) {
    auto ad = RewardedAd::Create(kUnit);
    bool earned = false;
    ad->OnUserEarnedReward = [&](const Reward&) { earned = true; };
    ad->LoadAd();
    Seconds(0.25f);
    ad->Show();
    Seconds(1);
    ASSERT_TRUE(AdvertShowing());
    Rect dimmed;
    ASSERT_TRUE(MobileAds::CloseButtonRect(dimmed)) << "the dimmed button is there throughout";
    EXPECT_FALSE(AdvertCloseButton()) << "but a tap on it would forfeit the reward";
    Seconds(1.5f);
    const std::optional<Vec2> close = AdvertCloseButton();
    ASSERT_TRUE(close);
    Tap(*close);
    EXPECT_FALSE(AdvertShowing());
    EXPECT_TRUE(earned);
}

}  // namespace
