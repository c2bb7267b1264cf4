// The simulated network's creatives: banner strips, the interstitial card with its countdown and
// close button, the rewarded card with its progress bar. Everything is drawn from textures made
// here in code (a 5 × 7 pixel font and a picture), as quads of the adverts' overlay.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ads/ads_private.h"

namespace engine {
namespace {

// ---- A 5 × 7 pixel font for the creatives' few words ----

struct Glyph {
    char c;
    const char* rows[7];
};

// clang-format off
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
};
// clang-format on

constexpr int kCellW = 6, kCellH = 8, kColumns = 16;

int GlyphIndex(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (size_t i = 0; i < std::size(kGlyphs); ++i)
        if (kGlyphs[i].c == c) return int(i);
    return -1;  // spaces and anything unknown draw nothing
}

std::shared_ptr<Texture> FontTexture() {
    static std::shared_ptr<Texture> tex = [] {
        int rows = int((std::size(kGlyphs) + kColumns - 1) / kColumns);
        auto t = std::make_shared<Texture>(kColumns * kCellW, rows * kCellH);
        auto& px = t->mutablePixels();
        std::fill(px.begin(), px.end(), uint8_t(0));
        for (size_t g = 0; g < std::size(kGlyphs); ++g) {
            int ox = int(g % kColumns) * kCellW, oy = int(g / kColumns) * kCellH;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x) {
                    if (kGlyphs[g].rows[y][x] != '#') continue;
                    size_t i = (size_t(oy + y) * size_t(t->width()) + size_t(ox + x)) * 4;
                    px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 255;
                }
        }
        t->filter = false;
        t->MarkDirty();
        return t;
    }();
    return tex;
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

float TextWidth(std::string_view text, float scale) {
    return text.empty() ? 0 : (float(text.size()) * kCellW - 1) * scale;
}

// Text in the pixel font, `scale` screen pixels per font pixel, its bottom-left at (x, y).
void Text(UiDrawList& out, std::string_view text, float x, float y, float scale, uint32_t rgba) {
    auto font = FontTexture();
    float tw = float(font->width()), th = float(font->height());
    for (char ch : text) {
        int g = GlyphIndex(ch);
        if (g >= 0) {
            float gx = float(g % kColumns) * kCellW, gy = float(g / kColumns) * kCellH;
            Quad(out, {x, y, 5 * scale, 7 * scale}, rgba, font, {gx / tw, gy / th},
                 {(gx + 5) / tw, (gy + 7) / th});
        }
        x += kCellW * scale;
    }
}

void CenteredText(UiDrawList& out, std::string_view text, const Rect& r, float scale,
                  uint32_t rgba) {
    Text(out, text, std::round(r.x + (r.width - TextWidth(text, scale)) / 2),
         std::round(r.y + (r.height - 7 * scale) / 2), scale, rgba);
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

void DrawBanner(UiDrawList& out, const BannerView& b, Vec2 screen) {
    Rect r = BannerRectOn(b, screen);
    bool large = b.size().height >= 200 && !b.size().fullWidthAdaptive;
    Quad(out, r, Rgba(0.97f, 0.97f, 0.95f));
    Quad(out, {r.x, r.y + r.height - 2, r.width, 2}, Rgba(0.8f, 0.8f, 0.78f));
    float pad = std::round(r.height * (large ? 0.05f : 0.12f));
    // The "Ad" badge in the corner.
    float badge = std::max(2.0f, std::round(r.height * (large ? 0.012f : 0.04f)));
    Rect badgeRect{r.x + 2, r.y + r.height - 2 - 9 * badge, 14 * badge, 9 * badge};
    Quad(out, badgeRect, Rgba(0.95f, 0.72f, 0.1f));
    CenteredText(out, "AD", badgeRect, badge, Rgba(1, 1, 1));

    if (large) {
        // Medium rectangle: the picture, a title and an install button.
        Rect art{r.x + pad, r.y + r.height * 0.36f, r.width - 2 * pad, r.height * 0.5f};
        Quad(out, art, Rgba(1, 1, 1), ArtTexture(), {0, 0.15f}, {1, 0.85f});
        float ts = std::max(1.0f, std::floor(r.height / 110));
        CenteredText(out, "KITE CLUB", {r.x, r.y + r.height * 0.22f, r.width, 9 * ts}, ts,
                     Rgba(0.15f, 0.15f, 0.2f));
        Rect button{r.x + r.width * 0.3f, r.y + pad, r.width * 0.4f, r.height * 0.14f};
        Quad(out, button, Rgba(0.1f, 0.55f, 0.95f));
        CenteredText(out, "INSTALL", button, ts, Rgba(1, 1, 1));
        return;
    }
    // A strip: icon, title and line, button at the right.
    float icon = r.height - 2 * pad;
    Quad(out, {r.x + pad + 16 * badge, r.y + pad, icon, icon}, Rgba(1, 1, 1), ArtTexture());
    float ts = std::max(1.0f, std::floor(r.height / 24));
    float tx = r.x + pad * 2 + 16 * badge + icon;
    Text(out, "KITE CLUB", tx, r.y + r.height * 0.55f, ts, Rgba(0.15f, 0.15f, 0.2f));
    Text(out, "FLY HIGHER TODAY", tx, r.y + r.height * 0.2f, std::max(1.0f, ts - 1),
         Rgba(0.4f, 0.4f, 0.45f));
    Rect button{r.x + r.width - pad - r.width * 0.22f, r.y + pad * 1.5f, r.width * 0.22f,
                r.height - 3 * pad};
    Quad(out, button, Rgba(0.1f, 0.55f, 0.95f));
    CenteredText(out, "OPEN", button, std::max(1.0f, ts - 1), Rgba(1, 1, 1));
}

void DrawCard(UiDrawList& out, const CardState& c, Vec2 screen) {
    CreativeLayout l = LayoutFullScreen(screen);
    // The card covers the game: a dark veil over the whole window, then the card.
    Quad(out, {0, 0, screen.x, screen.y}, Rgba(0, 0, 0, 0.88f));
    Quad(out, l.card, Rgba(0.98f, 0.97f, 0.94f));
    float ts = std::max(2.0f, std::floor(screen.x / 160));
    Rect header{l.card.x, l.card.y + l.card.height - l.close.height - l.card.x, l.card.width,
                l.close.height + l.card.x};
    Quad(out, header, Rgba(0.16f, 0.18f, 0.24f));
    Text(out, c.rewarded ? "REWARDED AD" : "TEST AD", l.card.x + l.card.x * 0.6f,
         header.y + (header.height - 7 * ts) / 2, ts, Rgba(1, 1, 1));

    Quad(out, l.art, Rgba(1, 1, 1), ArtTexture());
    float big = ts * 1.5f;
    CenteredText(out, "KITE CLUB", {l.card.x, l.art.y - 16 * big, l.card.width, 9 * big}, big,
                 Rgba(0.15f, 0.15f, 0.2f));
    CenteredText(out, "FLY HIGHER TODAY", {l.card.x, l.art.y - 28 * big, l.card.width, 9 * ts}, ts,
                 Rgba(0.4f, 0.4f, 0.45f));
    Quad(out, l.learnMore, Rgba(0.1f, 0.55f, 0.95f));
    CenteredText(out, "LEARN MORE", l.learnMore, ts, Rgba(1, 1, 1));

    if (!c.rewarded) {
        float left = c.countdown - c.shownSeconds;
        if (left > 0) {
            std::string t = "CLOSE IN " + Seconds(left);
            Text(out, t, l.close.x + l.close.width - TextWidth(t, ts),
                 l.close.y + (l.close.height - 7 * ts) / 2, ts, Rgba(0.85f, 0.85f, 0.9f));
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
        c.earned ? "REWARD EARNED!" : "REWARD IN " + Seconds(c.rewardSeconds - c.shownSeconds);
    CenteredText(out, label,
                 {l.card.x, l.progress.y + l.progress.height + ts * 3, l.card.width, 9 * ts}, ts,
                 c.earned ? Rgba(0.1f, 0.55f, 0.2f) : Rgba(0.3f, 0.3f, 0.35f));
    CloseButton(out, l.close, c.earned);
}

}  // namespace

void DrawCreatives(UiDrawList& out, Vec2 screen, const std::vector<const BannerView*>& banners,
                   const CardState* card) {
    for (const BannerView* b : banners) DrawBanner(out, *b, screen);
    if (card) DrawCard(out, *card, screen);
}

}  // namespace engine
