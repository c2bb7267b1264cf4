// art_contact_sheet [OUT_DIR]: composes every interface picture into one contact sheet, written to
// OUT_DIR/art_contact_sheet.png (the current folder by default) with a half-size copy
// (art_contact_sheet_half.png) for judging the icons at phone size. 9-slice pictures are shown stretched to a wide button as screens use them.
// Sections: everything on the card colour; then the icons on navy and on the primary orange, the
// colours they sit on in the screens.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/res/res.h"
#include "engine/ui/sprite.h"
#include "game/art/interface_art.h"

namespace {
using namespace game::art;

using engine::Resources;
using engine::Sprite;
using engine::Texture;
using engine::Vec4;

// An opaque float canvas, stored row by row from the top, on which the whole contact sheet is
// painted. FillRect and Draw clip to the canvas and write straight into the pixels, so later calls
// cover earlier ones; Bytes then turns the result into packed 8-bit RGB, optionally reduced.
class Sheet {
public:
    Sheet(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), Vec4(1)) {}
    int width() const { return w_; }
    int height() const { return h_; }
    void FillRect(int x0, int y0, int w, int h, Vec4 c) {
        for (int y = std::max(0, y0); y < std::min(h_, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x0 + w); ++x) px_[Index(x, y)] = c;
    }
    /// Blends a texture scaled to `dw` × `dh` at (x0, y0): 9-sliced with the sprite's borders
    /// when it has them, each destination pixel averaged over the source pixels under it.
    void Draw(const Sprite& s, int x0, int y0, int dw, int dh) {
        const Texture& t = *s.texture;
        const float tw = float(t.width()), th = float(t.height());
        // Source coordinate of a destination offset along one axis: borders keep their size.
        auto map = [](float d, float dsize, float ssize, float lo, float hi) {
            // Without borders the axis scales evenly. Returning here also keeps the division by lo
            // + hi below from meeting zero.
            if (lo + hi <= 0) return d * ssize / dsize;
            // Borders shrink together when the destination is too short for both: with two borders
            // of 40 and a length of 60, k is 0.75 and each takes 30.
            const float k = std::min(1.0f, dsize / (lo + hi));
            lo *= k;
            hi *= k;
            if (d < lo) return d / k;
            // The far border is measured back from the end. The second test catches a destination
            // with no middle left, which would otherwise divide by zero below.
            if (d > dsize - hi || dsize - lo - hi <= 0) return ssize - (dsize - d) / k;
            // The middle stretches over what remains. For a source of 100 with borders of 20 drawn
            // 300 long, offset 150 maps to 20 + 130 / 260 * 60 = 50, the source's centre.
            return lo / k + (d - lo) / (dsize - lo - hi) * (ssize - (lo + hi) / k);
        };
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                const int X = x0 + x, Y = y0 + y;
                if (X < 0 || Y < 0 || X >= w_ || Y >= h_) continue;
                const float sx0 = map(float(x), float(dw), tw, s.border.x, s.border.z);
                const float sx1 = map(float(x + 1), float(dw), tw, s.border.x, s.border.z);
                // Rows run downwards from the top, so border.w is the inset at the low end and
                // border.y the one at the high end.
                const float sy0 = map(float(y), float(dh), th, s.border.w, s.border.y);
                const float sy1 = map(float(y + 1), float(dh), th, s.border.w, s.border.y);
                Vec4 sum(0);
                int n = 0;
                // Covers the source pixels between the two mapped edges, and at least one, so n is
                // never zero. Reducing 256 to 128, offset 3 spans 6 to 8 and averages pixels 6 and
                // 7; enlarging 64 to 128, it spans 1.5 to 2 and takes pixel 1.
                for (int sy = int(sy0); sy < std::max(int(sy0) + 1, int(std::ceil(sy1))); ++sy)
                    for (int sx = int(sx0); sx < std::max(int(sx0) + 1, int(std::ceil(sx1)));
                         ++sx) {
                        const int cx = std::clamp(sx, 0, t.width() - 1),
                                  cy = std::clamp(sy, 0, t.height() - 1);
                        const uint8_t* p =
                            &t.pixels()[(size_t(cy) * size_t(t.width()) + size_t(cx)) * 4];
                        // Colour is weighted by alpha before averaging, so transparent pixels do
                        // not tint the edges: one opaque red and one clear pixel average to red at
                        // half coverage.
                        const float a = float(p[3]) / 255.0f;
                        sum += Vec4(float(p[0]) / 255.0f * a, float(p[1]) / 255.0f * a,
                                    float(p[2]) / 255.0f * a, a);
                        ++n;
                    }
                sum /= float(n);
                Vec4& d = px_[Index(X, Y)];
                // The sum already carries its alpha, so only the canvas is scaled. Half-covered
                // red over white gives (1, 0.5, 0.5).
                d = Vec4(Vec4(sum.r, sum.g, sum.b, 0) + d * (1 - sum.a));
                d.a = 1;
            }
    }
    std::vector<uint8_t> Bytes(int scaleDown) const {
        // Averages blocks of scaleDown × scaleDown pixels; a remainder at the right or bottom edge
        // is dropped by the integer division.
        const int w = w_ / scaleDown, h = h_ / scaleDown;
        std::vector<uint8_t> out(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec4 sum(0);
                for (int dy = 0; dy < scaleDown; ++dy)
                    for (int dx = 0; dx < scaleDown; ++dx)
                        sum += px_[Index(x * scaleDown + dx, y * scaleDown + dy)];
                sum /= float(scaleDown * scaleDown);
                // Clamping comes first so the value fits a byte; adding 0.5 rounds to nearest, so
                // 0.5 becomes 128 and 1 stays 255.
                for (int k = 0; k < 3; ++k)
                    out[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] =
                        uint8_t(std::clamp(sum[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        return out;
    }

private:
    // Does no range check; callers clip their coordinates first.
    size_t Index(int x, int y) const { return size_t(y) * size_t(w_) + size_t(x); }
    int w_, h_;
    std::vector<Vec4> px_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: art_contact_sheet [OUT_DIR]\n");
        return 2;
    }
    // The folder is not created here, so it has to exist already.
    const std::filesystem::path dir = argc == 2 ? argv[1] : ".";
    Resources::ClearAssets();
    RegisterInterfaceArt();
    const auto& paths = InterfaceArtPaths();
    constexpr int kCols = 8, kCell = 272, kPad = 8, kIconCell = 145;
    std::vector<std::string> icons;
    for (const auto& p : paths)
        if (p.rfind("UI/Icon/", 0) == 0) icons.push_back(p);
    // Rounds up so a partly filled last row gets its space: 9 pictures in 8 columns need (9 + 7) /
    // 8 = 2 rows.
    const int rowsA = int(paths.size() + kCols - 1) / kCols;
    // The sheet is 8 * 272 = 2176 wide, which fits 15 icon cells of 145 with one pixel over.
    const int iconCols = kCols * kCell / kIconCell;
    const int rowsIcons = int(icons.size() + size_t(iconCols) - 1) / iconCols;
    const int width = kCols * kCell;
    constexpr int kMockH = 960;
    // From top to bottom: the grid of all pictures, two bands of the same icons, then the
    // mock-ups.
    const int height = rowsA * kCell + 2 * rowsIcons * kIconCell + kMockH;
    Sheet sheet(width, height);
    const Vec4 card(0xF6 / 255.0f, 0xF3 / 255.0f, 0xEA / 255.0f, 1);
    const Vec4 navy(0x1B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1);
    const Vec4 orange(0xF2 / 255.0f, 0x9E / 255.0f, 0x38 / 255.0f, 1);
    sheet.FillRect(0, 0, width, rowsA * kCell, card);
    for (size_t i = 0; i < paths.size(); ++i) {
        auto s = Resources::Load<Sprite>(paths[i]);
        // One missing picture ends the run before any file is written.
        if (!s) {
            std::fprintf(stderr, "art_contact_sheet: no picture %s\n", paths[i].c_str());
            return 1;
        }
        const int cx = int(i % kCols) * kCell, cy = int(i / kCols) * kCell;
        // A faint cell frame so the extent of each picture shows.
        sheet.FillRect(cx + 2, cy + 2, kCell - 4, kCell - 4, {0.90f, 0.88f, 0.83f, 1});
        sheet.FillRect(cx + 4, cy + 4, kCell - 8, kCell - 8, card);
        const int room = kCell - 2 * kPad;
        int dw = s->texture->width(), dh = s->texture->height();
        if (s->hasBorder()) {
            // The 256 pixels of room set the width. Height is raised to 140 and capped at 256,
            // except that pictures under 100 keep their own: 120 becomes 140, 300 becomes 256 and
            // 64 stays 64.
            dw = room;  // stretched wide, as a button or a bar is used
            dh = std::min(room, std::max(dh, 140));
            if (dh > s->texture->height() && s->texture->height() < 100) dh = s->texture->height();
        } else {
            // Reduces by a whole factor and never enlarges: a longest side of 512 gives k = 2, and
            // so does 300, which is shown at 150.
            const int k = std::max(1, int(std::ceil(float(std::max(dw, dh)) / float(room))));
            dw /= k;
            dh /= k;
        }
        sheet.Draw(*s, cx + (kCell - dw) / 2, cy + (kCell - dh) / 2, dw, dh);
    }
    for (int section = 0; section < 2; ++section) {
        const int y0 = rowsA * kCell + section * rowsIcons * kIconCell;
        sheet.FillRect(0, y0, width, rowsIcons * kIconCell, section == 0 ? navy : orange);
        for (size_t i = 0; i < icons.size(); ++i) {
            // These names are a subset of `paths`, and the loop above has already stopped the run
            // if one failed to load.
            auto s = Resources::Load<Sprite>(icons[i]);
            const int cx = int(i % size_t(iconCols)) * kIconCell,
                      cy = y0 + int(i / size_t(iconCols)) * kIconCell;
            sheet.Draw(*s, cx + (kIconCell - 128) / 2, cy + (kIconCell - 128) / 2, 128, 128);
        }
    }
    // Mock-ups at half the reference canvas (540 × 960), as the screens put the pieces together:
    // the loading screen, a panel over the dimmed backdrop under the currency bar, and the
    // settings switches and equipment cells.
    {
        // Positions in the mock-ups count from the top of their band; `draw` adds y0, while
        // FillRect calls need it passed in.
        const int y0 = rowsA * kCell + 2 * rowsIcons * kIconCell;
        auto load = [](const char* path) { return Resources::Load<Sprite>(path); };
        auto draw = [&](const char* path, int x, int y, int w, int h) {
            sheet.Draw(*load(path), x, y0 + y, w, h);
        };
        sheet.FillRect(0, y0, width, kMockH, {0.3f, 0.45f, 0.55f, 1});
        // Loading screen.
        draw(kBackgroundLoading, 0, 0, 540, 960);
        draw(kTitleEmblem, 142, 220, 256, 256);
        draw(kBarTrack, 70, 700, 400, 28);
        // The fill ends at 70 + 260 = 330, which is also the handle's centre, 306 + 24. Move both
        // together to show another progress.
        draw(kBarFill, 70, 700, 260, 28);
        draw(kBarHandle, 306, 690, 48, 48);
        // A panel: a stand-in for the world, the backdrop, a card with a primary and a
        // secondary button and a close button, the currency bar with its chips.
        const int px = 580;
        // Starts 40 pixels right of the 540-wide loading screen. Painted first, since the backdrop
        // is blended over it.
        sheet.FillRect(px, y0, 540, 960, {0.55f, 0.7f, 0.6f, 1});
        draw(kPanelBackdrop, px, 0, 540, 960);
        draw(kPanelCard, px + 50, 250, 440, 460);
        draw(kIconGift, px + 206, 330, 128, 128);
        draw(kButtonPrimary, px + 120, 500, 300, 70);
        draw(kButtonSecondaryPressed, px + 120, 590, 300, 70);
        draw(kIconAdvert, px + 134, 598, 50, 50);
        draw(kButtonDanger, px + 420, 236, 64, 64);
        draw(kIconClose, px + 428, 242, 48, 48);
        draw(kPanelTopBar, px, 0, 540, 110);
        const char* chips[] = {kIconGold, kIconWeaponFragment, kIconScopeFragment,
                               kIconPendantFragment};
        for (int i = 0; i < 4; ++i) {
            // Chips are 116 wide at steps of 128, so the fourth ends at 20 + 384 + 116 = 520,
            // leaving the same 20 pixels on the right as on the left.
            draw(kPanelChip, px + 20 + i * 128, 30, 116, 44);
            draw(chips[i], px + 14 + i * 128, 22, 60, 60);
        }
        // Settings and equipment pieces.
        const int sx = 1160;
        // With sx at 1160, a width of 1016 reaches the sheet's right edge at 2176.
        sheet.FillRect(sx, y0, 1016, 960, {0.965f, 0.953f, 0.918f, 1});
        draw(kIconSoundOn, sx + 40, 40, 96, 96);
        draw(kSwitchOn, sx + 150, 52, 144, 72);
        draw(kIconVibrationOff, sx + 40, 160, 96, 96);
        draw(kSwitchOff, sx + 150, 172, 144, 72);
        draw(kButtonPrimary, sx + 40, 300, 110, 110);
        draw(kIconPause, sx + 55, 310, 80, 80);
        draw(kButtonSecondary, sx + 170, 300, 110, 110);
        draw(kIconHome, sx + 185, 310, 80, 80);
        draw(kButtonSecondary, sx + 300, 300, 110, 110);
        draw(kIconRestart, sx + 315, 310, 80, 80);
        draw(kTabSelected, sx + 40, 460, 140, 80);
        draw(kIconWeapon, sx + 76, 466, 68, 68);
        draw(kTabNormal, sx + 190, 460, 140, 80);
        draw(kIconScope, sx + 226, 466, 68, 68);
        draw(kTabNormal, sx + 340, 460, 140, 80);
        draw(kIconPendant, sx + 376, 466, 68, 68);
        for (int i = 0; i < 3; ++i) {
            const int cx = sx + 40 + i * 150;
            // The three cells show different states: owned with a check mark, owned without one,
            // and locked.
            draw(i == 2 ? kCellLocked : kCellOwned, cx, 570, 140, 140);
            if (i < 2) draw(kWeaponSprites[size_t(i)], cx + 6, 610, 128, 64);
            if (i == 2) draw(kIconLock, cx + 38, 608, 64, 64);
            if (i == 0) draw(kIconCheck, cx + 96, 574, 40, 40);
        }
        // Frames the second cell, which starts at sx + 190, with 4 pixels to spare on each side:
        // 148 around 140.
        draw(kCellSelection, sx + 190 - 4, 566, 148, 148);
        for (int i = 0; i < 3; ++i) {
            const int cx = sx + 40 + i * 150;
            // The light cell is 172 wide against 140, so it starts 16 pixels further left and
            // higher to stay centred on its place in the row.
            draw(i == 1 ? kCellLight : kCellOwned, i == 1 ? cx - 16 : cx, i == 1 ? 734 : 750,
                 i == 1 ? 172 : 140, i == 1 ? 172 : 140);
            draw(i == 0   ? kIconGold
                 : i == 1 ? kPendantSprites[2]
                          : kIconScopeFragment,
                 cx + 30, 770, 80, 80);
        }
        // Drawn before the gift so it lies behind it; both are centred at sx + 710, 710.
        draw(kEffectGlow, sx + 560, 560, 300, 300);
        draw(kIconGift, sx + 650, 650, 120, 120);
        draw(kEffectRays, sx + 560, 60, 400, 400);
    }
    const auto full = sheet.Bytes(1), half = sheet.Bytes(2);
    // The tuples hold pointers to the two buffers, so the pixel data is not copied.
    for (const auto& [name, w, h, bytes] :
         {std::tuple{"art_contact_sheet.png", width, height, &full},
          std::tuple{"art_contact_sheet_half.png", width / 2, height / 2, &half}}) {
        const std::filesystem::path file = dir / name;
        // The stride is w * 3 because Bytes packs rows without padding; a zero result means the
        // write failed.
        if (!stbi_write_png(file.c_str(), w, h, 3, bytes->data(), w * 3)) {
            std::fprintf(stderr, "art_contact_sheet: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    Resources::ClearAssets();
    return 0;
}
