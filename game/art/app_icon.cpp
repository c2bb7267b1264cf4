#include "game/art/app_icon.h"

#include <algorithm>

#include "game/art/art_style.h"

namespace game::art {

std::vector<uint8_t> AppIcon(int size) {
    size = std::max(size, 16);
    Canvas c{size, size};
    const float k = float(size) / 128.0f;  // drawn on a 128-pixel grid
    const Vec2 mid{64 * k, 64 * k};
    const Tones paper = TonesOf(palette::kOffWhite, 0.3f, 0.12f);
    // A navy tile, the paper disc on it, and the scope's orange ring with its ticks and dot.
    c.Fill(RoundRect(4 * k, 4 * k, 120 * k, 120 * k, 26 * k), palette::kNavy);
    auto disc = Circle(mid, 48 * k);
    c.Fill(disc, paper.face);
    c.Fill(BottomRim(disc, 6 * k), paper.shade);
    c.Fill(Ring(mid, 30 * k, 8 * k), palette::kOrange);
    auto ticks = Union(Capsule({64 * k, 22 * k}, {64 * k, 42 * k}, 4 * k),
                       Capsule({64 * k, 86 * k}, {64 * k, 106 * k}, 4 * k),
                       Capsule({22 * k, 64 * k}, {42 * k, 64 * k}, 4 * k),
                       Capsule({86 * k, 64 * k}, {106 * k, 64 * k}, 4 * k));
    c.Fill(ticks, palette::kNavy);
    c.Fill(Circle(mid, 6 * k), palette::kRed);
    return c.ToTexture()->pixels();
}

}  // namespace game::art
