// The creatives through the real renderer (offscreen EGL): each one is drawn over a scene and
// saved as a PNG under the build folder (screenshots/ads_*.png) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/ads/ads.h"
#include "engine/ads/ads_private.h"
#include "engine/input/input.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";
constexpr int W = 540, H = 960;

// Channels from 0 to 255, without alpha. As ints they print as numbers in failure messages, where
// uint8_t would print as characters.
struct Px {
    int r, g, b;
};

// Sets up an offscreen renderer, a camera with a plain sky-blue background and adverts that load
// without delay and stay on screen. Tests move time on with Frames, take a picture with Shot and
// compare single pixels through At.
class CreativeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Time::Reset();
        renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
        if (!renderer) {
            RenderError e = Renderer::LastError();
            // A machine without video or a usable context skips the test, while other renderer
            // errors fail it. GoogleTest still calls TearDown after either, with renderer null and
            // the rest of SetUp not run.
            if (e == RenderError::NoVideo || e == RenderError::NoContext)
                GTEST_SKIP() << "offscreen EGL cannot start here: " << Renderer::LastErrorMessage();
            FAIL() << Renderer::LastErrorMessage();
        }
        Camera::SetScreenSize(W, H);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -5});
        // The blue channel is the test for "the game is visible": 0.9 * 255 is about 230, the
        // value the pixel checks look for.
        cam->AddComponent<Camera>()->backgroundColor = {0.3f, 0.6f, 0.9f, 1};
        AdsConfig config;
        config.seed = 3;
        config.loadLatency = 0;
        config.viewer = AdViewer::Never;
        config.rewardedSeconds = 4;
        MobileAds::Setup(scene, config);
    }
    void TearDown() override {
        MobileAds::Shutdown();
        // The scene is emptied while the renderer still exists, so its objects do not outlive what
        // draws them.
        scene.Clear();
        renderer.reset();
        Log::SetStderr(true);
    }
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) scene.RunFrame(dt);
    }
    std::vector<uint8_t> Shot(const std::string& name) {
        renderer->RenderFrame(&scene);
        // Without SS_BINARY_DIR the pictures go to a screenshots folder below the current
        // directory.
        std::filesystem::path dir =
            std::filesystem::path(std::getenv("SS_BINARY_DIR") ? std::getenv("SS_BINARY_DIR")
                                                               : ".") /
            "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(renderer->SaveScreenshotPng((dir / ("ads_" + name + ".png")).string()));
        return renderer->ReadPixels();
    }
    static Px At(const std::vector<uint8_t>& px, int x, int y) {
        // Callers count y upwards from the bottom, as the advert rectangles do, but the buffer
        // starts with the top row, at four bytes a pixel. So y = 959 reads row 0 and y = 8 reads
        // row 951. There is no bounds check: x must be below W and y below H.
        size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    Scene scene;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(CreativeTest, BannersSitAtTheirAnchorsOverTheGame) {
    auto bottom = BannerView::Create(kUnit, AdSize::FullWidthAdaptive(), AdPosition::Bottom);
    auto top = BannerView::Create(kUnit, AdSize::MediumRectangle(), AdPosition::Top);
    bottom->LoadAd();
    top->LoadAd();
    Frames(1);
    auto px = Shot("banners");
    // The screen's centre, y = 480, lies between the bottom strip, which ends at 81, and the top
    // banner, which starts at 960 - 375 = 585.
    Px sky = At(px, W / 2, H / 2);
    EXPECT_NEAR(sky.b, 230, 8) << "the game shows between the banners";
    Px strip = At(px, W - 8, 8);  // the strip's light background at the bottom-right
    EXPECT_GT(strip.r, 200);
    EXPECT_GT(strip.g, 200);
    Px card = At(px, W / 2, H - 6);  // the medium rectangle's top edge area
    EXPECT_GT(card.r, 200);
    Px beside = At(px, 10, H - 10);  // the top banner is 450 wide: the game shows beside it
    EXPECT_NEAR(beside.b, 230, 8);
}

TEST_F(CreativeTest, ATappedBannersButtonShowsPressedWhileThePlayerIsTakenThrough) {
    auto banner = BannerView::Create(kUnit, AdSize::FullWidthAdaptive(), AdPosition::Bottom);
    banner->LoadAd();
    Frames(1);
    Rect r;
    ASSERT_TRUE(MobileAds::BannerRect(AdPosition::Bottom, r));
    // The button's left end, beside its word.
    const int x = int(r.x + r.width * 0.8f), y = int(r.y + r.height * 0.5f);
    const Px up = At(Shot("banner"), x, y);
    EXPECT_GT(up.b, 200) << "the button is blue";
    Input::Reset();
    Input::InjectPointerDown({float(x), float(y)});
    // This fixture has no frame system that feeds input, so BeginFrame is called by hand. It must
    // come after the injection and before the scene's frame, or the advert would not see the press
    // in that frame.
    Input::BeginFrame();
    Frames(1);
    const Px down = At(Shot("banner_pressed"), x, y);
    EXPECT_LT(down.b, up.b - 40) << "pressed, it is darker";
    Input::InjectPointerUp({float(x), float(y)});
    Input::BeginFrame();
    Frames(40);  // back from the click-through
    // Nothing else in the picture has changed, so the released button must return to exactly the
    // same blue.
    EXPECT_EQ(At(Shot("banner_back"), x, y).b, up.b);
    Input::Reset();
}

TEST_F(CreativeTest, InterstitialCardCountsDownThenShowsItsCloseButton) {
    auto ad = InterstitialAd::Create(kUnit);
    ad->LoadAd();
    Frames(1);
    ad->Show();
    Frames(4);
    auto px = Shot("interstitial_countdown");
    Px veil = At(px, 4, H / 2);
    EXPECT_LT(veil.b, 60) << "the game beneath is veiled";
    // Together with the four frames above this is 3 s, after which the close button has replaced
    // the countdown. The viewer does not press it, so the card is still there to be photographed.
    Frames(20);
    Shot("interstitial_close");
    Rect close;
    EXPECT_TRUE(MobileAds::CloseButtonRect(close));
}

TEST_F(CreativeTest, RewardedCardFillsItsProgressBar) {
    auto ad = RewardedAd::Create(kUnit);
    ad->LoadAd();
    Frames(1);
    ad->Show();
    // Points along the bar's middle line, a quarter and three quarters of the way along.
    const Rect bar = LayoutFullScreen(Vec2(W, H)).progress;
    const int y = int(bar.y + bar.height / 2);
    const int quarter = int(bar.x + bar.width * 0.25f),
              threeQuarters = int(bar.x + bar.width * 0.75f);
    // Allows each channel to be off by up to 12, so blending or rounding does not fail the test
    // while amber, track grey and green stay distinct.
    auto near = [](Px p, int r, int g, int b) {
        return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
    };
    const Px amber{242, 184, 26}, track{209, 209, 204}, green{51, 191, 77};

    // 16 * 0.125 = 2 s of 4, so the fill ends at the middle: the point at a quarter is covered and
    // the one at three quarters still shows the track.
    Frames(16);  // 2 of 4 seconds: half full, in amber
    auto half = Shot("rewarded_half");
    Px a = At(half, quarter, y), b = At(half, threeQuarters, y);
    EXPECT_TRUE(near(a, amber.r, amber.g, amber.b)) << a.r << "," << a.g << "," << a.b;
    EXPECT_TRUE(near(b, track.r, track.g, track.b)) << b.r << "," << b.g << "," << b.b;

    // 36 frames in all are 4.5 s. Both points must now be green, which shows that the bar is full
    // and that the colour changed over its whole length.
    Frames(20);  // past 4 seconds: full, and green once earned
    auto earned = Shot("rewarded_earned");
    for (int x : {quarter, threeQuarters}) {
        Px p = At(earned, x, y);
        EXPECT_TRUE(near(p, green.r, green.g, green.b))
            << x << ": " << p.r << "," << p.g << "," << p.b;
    }
}

}  // namespace
