#pragma once
// Private to the ads module: advert state, the simulated network's registry, creative layout.
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "engine/ads/ads.h"

namespace engine {

enum class LoadState { Idle, Loading, Loaded, Failed };

struct AdvertState {
    LoadState load = LoadState::Idle;
    float timer = 0;          // seconds until the pending load answers
    AdError pendingError;     // set at LoadAd for a request that is bad on its face
    bool used = false;        // a full-screen advert shown once is spent
    uint64_t generation = 0;  // the setup it belongs to
    // Banners.
    bool wantVisible = true;  // shown (or to be shown once loaded)
    bool destroyed = false;
};

struct AdsAccess {
    static AdvertState& S(Advert& a) { return *a.state_; }
    static const AdvertState& S(const Advert& a) { return *a.state_; }
    static bool IsBanner(const Advert& a) { return a.kind_ == Advert::Kind::Banner; }
    static bool IsRewarded(const Advert& a) { return a.kind_ == Advert::Kind::Rewarded; }
};

/// Where the creatives sit on a screen, in window pixels (bottom-left origin).
struct CreativeLayout {
    Vec2 screen;
    Rect card;       // the full-screen card
    Rect close;      // its close button
    Rect art;        // the picture on the card
    Rect progress;   // the rewarded advert's progress bar
    Rect learnMore;  // the call-to-action button on the card
};

CreativeLayout LayoutFullScreen(Vec2 screen);
/// A banner's rectangle on a screen.
Rect BannerRectOn(const BannerView& banner, Vec2 screen);

/// What the full-screen card shows this frame.
struct CardState {
    bool rewarded = false;
    float shownSeconds = 0;
    float countdown = 0;      // interstitial: seconds until the close button
    float rewardSeconds = 0;  // rewarded: length of the video
    bool earned = false;
};

/// Draws every banner in `banners` and the card (when `card` is set) into `out`; the pressed
/// banner's button (a tap that is taking the player through) shows pressed.
void DrawCreatives(UiDrawList& out, Vec2 screen, const std::vector<const BannerView*>& banners,
                   const CardState* card, const BannerView* pressedBanner = nullptr);

}  // namespace engine
