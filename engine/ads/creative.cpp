// The simulated network's creatives: banner strips, the interstitial card with its countdown and
// close button, the rewarded card with its progress bar. Their words are set in the fonts of the
// user interface, their picture is made here in code, and everything is drawn as quads of the
// adverts' overlay.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "engine/ads/ads_private.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace engine {
namespace {

// ---- The creatives' words, in the fonts of the user interface ----

// Laid-out words are kept; a creative shows a handful of them (the countdowns add a few numbers),
// so the cache stays small. Each is drawn when the renderer first uploads it, and its pixels are
// let go once the GPU has them.
struct Label {
    std::shared_ptr<Texture> texture;
    float width = 0;   // of the text block, pixels
    float height = 0;  // ascent to descent of its line
};

const Label& LabelFor(std::string_view text, int pixelSize, bool bold) {
    static std::map<std::string, Label> cache;
    std::string key = std::to_string(pixelSize) + (bold ? "b:" : ":") + std::string(text);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() > 128) cache.clear();
    TextLayoutSettings settings;
    settings.pixelSize = std::clamp(pixelSize, 1, Fonts::MaxPixelSize());
    settings.style = bold ? FontStyle::Bold : FontStyle::Normal;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    const TextLayout layout = LayoutText(text, settings);
    Label label{TextTexture(layout), layout.width, layout.ascent + layout.descent};
    return cache.emplace(std::move(key), std::move(label)).first->second;
}

// A picture for the cards and banner icons: a sunset over hills with a kite, made in code.
std::shared_ptr<Texture> ArtTexture() {
    static std::shared_ptr<Texture> tex = [] {
        const int w = 128, h = 128;
        auto t = std::make_shared<Texture>(w, h);
        auto& px = t->mutablePixels();
        auto put = [&](int x, int y, Vec3 c) {
            size_t i = (size_t(y) * w + size_t(x)) * 4;
            px[i] = uint8_t(std::clamp(c.x, 0.0f, 1.0f) * 255);
            px[i + 1] = uint8_t(std::clamp(c.y, 0.0f, 1.0f) * 255);
            px[i + 2] = uint8_t(std::clamp(c.z, 0.0f, 1.0f) * 255);
            px[i + 3] = 255;
        };
        for (int y = 0; y < h; ++y) {
            float v = float(y) / float(h - 1);  // 0 at the top
            for (int x = 0; x < w; ++x) {
                float u = float(x) / float(w - 1);
                Vec3 sky = glm::mix(Vec3(0.36f, 0.42f, 0.85f), Vec3(1.0f, 0.62f, 0.38f), v);
                float sun = glm::length(Vec2(u - 0.68f, v - 0.52f));
                if (sun < 0.14f) sky = glm::mix(Vec3(1.0f, 0.95f, 0.6f), sky, sun / 0.14f * 0.3f);
                float hill1 = 0.70f + 0.06f * std::sin(u * 7.0f + 1.0f);
                float hill2 = 0.80f + 0.05f * std::sin(u * 11.0f + 4.0f);
                if (v > hill1) sky = Vec3(0.25f, 0.55f, 0.33f);
                if (v > hill2) sky = Vec3(0.16f, 0.42f, 0.24f);
                // A kite: a diamond with a tail.
                Vec2 k(u - 0.3f, v - 0.3f);
                if (std::abs(k.x) / 0.07f + std::abs(k.y) / 0.1f < 1.0f)
                    sky = k.x * k.y > 0 ? Vec3(0.95f, 0.2f, 0.3f) : Vec3(1.0f, 0.85f, 0.2f);
                const float tailTop = 0.4f, tailEnd = 0.62f;
                if (v > tailTop && v < tailEnd &&
                    std::abs(u - (0.3f + 0.03f * std::sin((v - tailTop) * 40.0f))) < 0.006f)
                    sky = Vec3(0.2f, 0.2f, 0.25f);
                put(x, y, sky);
            }
        }
        t->MarkDirty();
        return t;
    }();
    return tex;
}

uint32_t Rgba(float r, float g, float b, float a = 1) {
    return PackRgba({r, g, b, a});
}

void Quad(UiDrawList& out, const Rect& r, uint32_t rgba,
          const std::shared_ptr<Texture>& tex = nullptr, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) {
    Vec2 c[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    out.AddQuad(tex, c, uvMin, uvMax, rgba);
}

// Words are sized by the height of their line (`size` pixels, ascent to descent).
int PixelSizeFor(float size) {
    // DejaVu's line (ascent + descent) is about 1.16 em.
    return std::max(6, int(std::lround(size / 1.16f)));
}

float TextWidth(std::string_view text, float size, bool bold = false) {
    return text.empty() ? 0 : LabelFor(text, PixelSizeFor(size), bold).width;
}

// Text `size` pixels high, its line's bottom-left at (x, y).
void Text(UiDrawList& out, std::string_view text, float x, float y, float size, uint32_t rgba,
          bool bold = false) {
    if (text.empty()) return;
    const Label& l = LabelFor(text, PixelSizeFor(size), bold);
    if (!l.texture) return;
    const float pad = float(kTextPadding);
    const float w = float(l.texture->width()), h = float(l.texture->height());
    // The texture's top-left is the block's top-left less the padding.
    const float top = std::round(y + l.height);
    Quad(out, {std::round(x) - pad, top + pad - h, w, h}, rgba, l.texture);
}

void CenteredText(UiDrawList& out, std::string_view text, const Rect& r, float size, uint32_t rgba,
                  bool bold = false) {
    if (text.empty()) return;
    const Label& l = LabelFor(text, PixelSizeFor(size), bold);
    Text(out, text, r.x + (r.width - l.width) / 2, r.y + (r.height - l.height) / 2, size, rgba,
         bold);
}

// A close button: a round-cornered square with an X drawn from two rows of small quads.
void CloseButton(UiDrawList& out, const Rect& r, bool active) {
    Quad(out, r, active ? Rgba(0.1f, 0.1f, 0.12f, 0.9f) : Rgba(0.3f, 0.3f, 0.32f, 0.6f));
    uint32_t ink = active ? Rgba(1, 1, 1) : Rgba(0.7f, 0.7f, 0.7f);
    float s = r.width * 0.08f;
    int steps = 12;
    for (int i = 0; i < steps; ++i) {
        float f = (float(i) + 0.5f) / float(steps);
        float a = r.x + r.width * (0.25f + 0.5f * f) - s / 2;
        Quad(out, {a, r.y + r.height * (0.25f + 0.5f * f) - s / 2, s, s}, ink);
        Quad(out, {a, r.y + r.height * (0.75f - 0.5f * f) - s / 2, s, s}, ink);
    }
}

std::string Seconds(float s) {
    return std::to_string(std::max(0, int(std::ceil(s))));
}

}  // namespace

CreativeLayout LayoutFullScreen(Vec2 screen) {
    CreativeLayout l;
    l.screen = screen;
    float m = std::round(screen.x * 0.05f);
    l.card = {m, m, screen.x - 2 * m, screen.y - 2 * m};
    float cb = std::round(std::min(screen.x, screen.y) * 0.11f);
    l.close = {l.card.x + l.card.width - cb - m * 0.5f, l.card.y + l.card.height - cb - m * 0.5f,
               cb, cb};
    float artW = l.card.width - 2 * m;
    l.art = {l.card.x + m, l.card.y + l.card.height * 0.38f, artW,
             std::min(artW, l.card.height * 0.45f)};
    l.progress = {l.card.x + m, l.card.y + m, l.card.width - 2 * m, std::round(m * 0.6f)};
    l.learnMore = {l.card.x + l.card.width * 0.2f, l.card.y + l.card.height * 0.14f,
                   l.card.width * 0.6f, std::round(screen.y * 0.07f)};
    return l;
}

Rect BannerRectOn(const BannerView& banner, Vec2 screen) {
    Vec2 size = banner.size().PixelSize(screen);
    float x = std::round((screen.x - size.x) / 2);
    float y = banner.position() == AdPosition::Bottom ? 0 : screen.y - size.y;
    return {x, y, size.x, size.y};
}

namespace {

// The call-to-action button; pressed, it is darker and sunk by a tenth of its height, with no
// shadow under it.
void CallToAction(UiDrawList& out, const Rect& r, std::string_view words, float size,
                  bool pressed) {
    const float sink = std::round(r.height * 0.1f);
    const uint32_t face = pressed ? Rgba(0.05f, 0.36f, 0.7f) : Rgba(0.1f, 0.55f, 0.95f);
    if (!pressed) Quad(out, {r.x, r.y - sink, r.width, sink}, Rgba(0.04f, 0.3f, 0.6f));
    const Rect f{r.x, pressed ? r.y - sink : r.y, r.width, r.height};
    Quad(out, f, face);
    CenteredText(out, words, f, size, Rgba(1, 1, 1), true);
}

void DrawBanner(UiDrawList& out, const BannerView& b, Vec2 screen, bool pressed) {
    Rect r = BannerRectOn(b, screen);
    bool large = b.size().height >= 200 && !b.size().fullWidthAdaptive;
    Quad(out, r, Rgba(0.97f, 0.97f, 0.95f));
    Quad(out, {r.x, r.y + r.height - 2, r.width, 2}, Rgba(0.8f, 0.8f, 0.78f));
    float pad = std::round(r.height * (large ? 0.05f : 0.12f));
    // The "Ad" badge in the corner.
    float badge = std::max(2.0f, std::round(r.height * (large ? 0.012f : 0.04f)));
    Rect badgeRect{r.x + 2, r.y + r.height - 2 - 9 * badge, 14 * badge, 9 * badge};
    Quad(out, badgeRect, Rgba(0.95f, 0.72f, 0.1f));
    CenteredText(out, "Ad", badgeRect, 7 * badge, Rgba(1, 1, 1), true);

    if (large) {
        // Medium rectangle: the picture, a title and an install button.
        Rect art{r.x + pad, r.y + r.height * 0.36f, r.width - 2 * pad, r.height * 0.5f};
        Quad(out, art, Rgba(1, 1, 1), ArtTexture(), {0, 0.15f}, {1, 0.85f});
        const float title = std::round(r.height * 0.09f);
        CenteredText(out, "Kite Club", {r.x, r.y + r.height * 0.22f, r.width, title}, title,
                     Rgba(0.15f, 0.15f, 0.2f), true);
        Rect button{r.x + r.width * 0.3f, r.y + pad, r.width * 0.4f, r.height * 0.14f};
        CallToAction(out, button, "Install", std::round(button.height * 0.55f), pressed);
        return;
    }
    // A strip: icon, title and line, button at the right.
    float icon = r.height - 2 * pad;
    Quad(out, {r.x + pad + 16 * badge, r.y + pad, icon, icon}, Rgba(1, 1, 1), ArtTexture());
    float tx = r.x + pad * 2 + 16 * badge + icon;
    const float title = std::round(r.height * 0.34f), line = std::round(r.height * 0.24f);
    Text(out, "Kite Club", tx, r.y + r.height * 0.5f, title, Rgba(0.15f, 0.15f, 0.2f), true);
    Text(out, "Fly higher today", tx, r.y + r.height * 0.16f, line, Rgba(0.4f, 0.4f, 0.45f));
    Rect button{r.x + r.width - pad - r.width * 0.22f, r.y + pad * 1.5f, r.width * 0.22f,
                r.height - 3 * pad};
    CallToAction(out, button, "Open", std::round(button.height * 0.55f), pressed);
}

void DrawCard(UiDrawList& out, const CardState& c, Vec2 screen) {
    CreativeLayout l = LayoutFullScreen(screen);
    // The card covers the game: a dark veil over the whole window, then the card.
    Quad(out, {0, 0, screen.x, screen.y}, Rgba(0, 0, 0, 0.88f));
    Quad(out, l.card, Rgba(0.98f, 0.97f, 0.94f));
    const float ts = std::round(std::max(14.0f, screen.x / 24));  // a line of body text
    Rect header{l.card.x, l.card.y + l.card.height - l.close.height - l.card.x, l.card.width,
                l.close.height + l.card.x};
    Quad(out, header, Rgba(0.16f, 0.18f, 0.24f));
    Text(out, c.rewarded ? "Rewarded ad" : "Test ad", l.card.x + l.card.x * 0.6f,
         header.y + (header.height - ts) / 2, ts, Rgba(1, 1, 1), true);

    Quad(out, l.art, Rgba(1, 1, 1), ArtTexture());
    const float big = std::round(ts * 1.6f);
    CenteredText(out, "Kite Club", {l.card.x, l.art.y - big * 1.6f, l.card.width, big}, big,
                 Rgba(0.15f, 0.15f, 0.2f), true);
    CenteredText(out, "Fly higher today",
                 {l.card.x, l.art.y - big * 1.6f - ts * 1.8f, l.card.width, ts}, ts,
                 Rgba(0.4f, 0.4f, 0.45f));
    Quad(out, l.learnMore, Rgba(0.1f, 0.55f, 0.95f));
    CenteredText(out, "Learn more", l.learnMore, std::round(l.learnMore.height * 0.5f),
                 Rgba(1, 1, 1), true);

    if (!c.rewarded) {
        float left = c.countdown - c.shownSeconds;
        if (left > 0) {
            std::string t = "Close in " + Seconds(left);
            Text(out, t, l.close.x + l.close.width - TextWidth(t, ts),
                 l.close.y + (l.close.height - ts) / 2, ts, Rgba(0.85f, 0.85f, 0.9f));
        } else {
            CloseButton(out, l.close, true);
        }
        return;
    }
    // Rewarded: the progress bar fills over the video; the close button is there throughout,
    // dimmed until the reward is earned (closing early earns nothing).
    float f = c.rewardSeconds > 0 ? std::clamp(c.shownSeconds / c.rewardSeconds, 0.0f, 1.0f) : 1;
    Quad(out, l.progress, Rgba(0.82f, 0.82f, 0.8f));
    Quad(out, {l.progress.x, l.progress.y, l.progress.width * f, l.progress.height},
         c.earned ? Rgba(0.2f, 0.75f, 0.3f) : Rgba(0.95f, 0.72f, 0.1f));
    std::string label =
        c.earned ? "Reward earned!" : "Reward in " + Seconds(c.rewardSeconds - c.shownSeconds);
    CenteredText(out, label,
                 {l.card.x, l.progress.y + l.progress.height + ts * 0.6f, l.card.width, ts}, ts,
                 c.earned ? Rgba(0.1f, 0.55f, 0.2f) : Rgba(0.3f, 0.3f, 0.35f));
    CloseButton(out, l.close, c.earned);
}

}  // namespace

void DrawCreatives(UiDrawList& out, Vec2 screen, const std::vector<const BannerView*>& banners,
                   const CardState* card, const BannerView* pressedBanner) {
    for (const BannerView* b : banners) DrawBanner(out, *b, screen, b == pressedBanner);
    if (card) DrawCard(out, *card, screen);
}

}  // namespace engine
