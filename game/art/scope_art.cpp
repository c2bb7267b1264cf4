// The view through each scope: a mask (the dark tube around a round lens, the tube's rim in the
// scope's own colour and a vignette towards the edge of the glass) and a reticle. Every scope has
// its own rim marks and its own reticle, so a new scope is seen at once.
#include <cmath>

#include "game/art/art_paths.h"
#include "game/art/art_style.h"

namespace game::art {
namespace {

constexpr float kSize = float(kScopeSpriteSize);
constexpr float kLens = kScopeLensRadius;
const Vec2 kCentre(kSize * 0.5f, kSize * 0.5f);

// The tube colours of the scope pictures (equipment_icons.cpp), by id.
constexpr uint32_t kTube[kEquipmentVariants] = {0x4C5A80, 0x5D6B36, 0xB08A55,
                                                0xD5DCE6, 0x2B8C86, 0x6E3A96};
constexpr uint32_t kAccent[kEquipmentVariants] = {0x8A96B8, 0x8E9C5C, 0xE0C08A,
                                                  0xFFFFFF, 0x7FE0D8, 0xF5C542};

int Variant(int id) {
    return std::clamp(id, 0, kEquipmentVariants - 1);
}

/// A point at `radius` from the centre, `degrees` clockwise from straight up.
Vec2 Polar(float radius, float degrees) {
    const float a = glm::radians(degrees);
    return kCentre + Vec2(std::sin(a), -std::cos(a)) * radius;
}

}  // namespace

std::shared_ptr<engine::Sprite> DrawScopeMask(const char* path, int id) {
    const int v = Variant(id);
    Canvas c(kScopeSpriteSize, kScopeSpriteSize);
    const Vec4 black = Hex(0x06080D);
    const Vec4 tube = Hex(kTube[v]), accent = Hex(kAccent[v]);
    c.Fill(Subtract(RoundBox(kCentre, Vec2(kSize * 0.5f), 0), Circle(kCentre, kLens)), black);

    // The glass darkens towards its edge, the way a real eyepiece does.
    c.Paint(
        Circle(kCentre, kLens),
        [&](Vec2 p) {
            const float t = std::clamp((glm::length(p - kCentre) - (kLens - 80)) / 80, 0.0f, 1.0f);
            return Vec4(black.r, black.g, black.b, 0.8f * t * t);
        },
        1.0f);
    // The tube's inner wall: a band of the scope's colour just outside the glass.
    c.Fill(Ring(kCentre, kLens + 5, 7), Darker(tube, 0.35f));
    c.Fill(Ring(kCentre, kLens + 1.5f, 2), Lighter(tube, 0.25f));

    // Marks on the rim, one kind per scope.
    switch (v) {
        case 0:  // plain, with a thin second ring
            c.Fill(Ring(kCentre, kLens + 16, 2.5f), Darker(tube, 0.1f));
            break;
        case 1:  // knurled turret ring
            for (int i = 0; i < 72; ++i)
                c.Fill(Capsule(Polar(kLens + 12, float(i) * 5), Polar(kLens + 24, float(i) * 5), 1.6f),
                       Darker(accent, 0.2f));
            break;
        case 2:  // double ring
            c.Fill(Ring(kCentre, kLens + 13, 3), accent);
            c.Fill(Ring(kCentre, kLens + 22, 3), Darker(accent, 0.3f));
            break;
        case 3:  // a scale of twelve ticks
            c.Fill(Ring(kCentre, kLens + 12, 2), accent);
            for (int i = 0; i < 12; ++i)
                c.Fill(Capsule(Polar(kLens + 12, float(i) * 30), Polar(kLens + 26, float(i) * 30),
                               2.2f),
                       accent);
            break;
        case 4:  // four notches pointing at the glass
            for (int i = 0; i < 4; ++i) {
                const float a = float(i) * 90;
                c.Fill(Polygon({Polar(kLens + 8, a), Polar(kLens + 28, a - 4), Polar(kLens + 28, a + 4)}),
                       accent);
            }
            c.Fill(Ring(kCentre, kLens + 18, 2), Darker(accent, 0.25f));
            break;
        default:  // gold ring set with eight studs
            c.Fill(Ring(kCentre, kLens + 14, 4), accent);
            for (int i = 0; i < 8; ++i) c.Fill(Circle(Polar(kLens + 14, float(i) * 45 + 22.5f), 5.5f), accent);
            break;
    }
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawScopeReticle(const char* path, int id) {
    const int v = Variant(id);
    Canvas c(kScopeSpriteSize, kScopeSpriteSize);
    const Vec4 ink = Hex(0x0E1116), halo = Hex(0xFFFFFF, 0.35f), red = Hex(0xE0533D);
    const float x0 = kCentre.x, y0 = kCentre.y, r = kLens - 2;
    // Lines and dots in ink over a faint light halo, so they read on dark coats and bright walls.
    auto ink2 = [&](const auto& shape) {
        c.Fill(Grow(shape, 1.5f), halo, 1.5f);
        c.Fill(shape, ink);
    };
    auto hLine = [&](float from, float to, float y, float w) {
        return Capsule({x0 + from, y}, {x0 + to, y}, w);
    };
    auto vLine = [&](float from, float to, float x, float w) {
        return Capsule({x, y0 + from}, {x, y0 + to}, w);
    };
    switch (v) {
        case 0:  // fine cross with an open centre and a dot
            ink2(Union(hLine(-r, -12, y0, 1.6f), hLine(12, r, y0, 1.6f), vLine(-r, -12, x0, 1.6f),
                       vLine(12, r, x0, 1.6f), Circle(kCentre, 2.5f)));
            break;
        case 1:  // duplex: heavy posts outside, fine cross inside
            ink2(Union(hLine(-r, -80, y0, 5), hLine(80, r, y0, 5), vLine(-r, -80, x0, 5),
                       vLine(80, r, x0, 5), hLine(-80, 80, y0, 1.4f), vLine(-80, 80, x0, 1.4f)));
            break;
        case 2: {  // mil-dots along both lines
            ink2(Union(hLine(-r, r, y0, 1.3f), vLine(-r, r, x0, 1.3f)));
            for (int k = 1; k <= 5; ++k)
                for (int s : {-1, 1}) {
                    const float d = float(s * k) * 34;
                    ink2(Union(Circle({x0 + d, y0}, 4), Circle({x0, y0 + d}, 4)));
                }
            break;
        }
        case 3:  // chevron over a level line, a stem below
            ink2(Union(Capsule(kCentre, {x0 - 18, y0 + 24}, 2.2f),
                       Capsule(kCentre, {x0 + 18, y0 + 24}, 2.2f), hLine(-r, -40, y0, 1.8f),
                       hLine(40, r, y0, 1.8f), vLine(60, r, x0, 1.8f)));
            break;
        case 4:  // ring with ticks and a red dot
            ink2(Union(Ring(kCentre, 62, 3), hLine(-r, -90, y0, 2), hLine(90, r, y0, 2),
                       vLine(-r, -90, x0, 2), vLine(90, r, x0, 2)));
            c.Fill(Grow(Circle(kCentre, 5), 1.5f), halo, 1.5f);
            c.Fill(Circle(kCentre, 5), red);
            break;
        default: {  // ranging: a fine cross with holdover bars below the centre
            ink2(Union(hLine(-r, r, y0, 1.3f), vLine(-r, r, x0, 1.3f)));
            for (int k = 1; k <= 5; ++k) {
                const float half = 46 - float(k) * 6, y = y0 + float(k) * 26;
                ink2(hLine(-half, half, y, 1.5f));
            }
            for (int k = -6; k <= 6; ++k)
                if (k != 0) ink2(vLine(-6, 6, x0 + float(k) * 26, 1.3f));
            break;
        }
    }
    return ToSprite(c, path);
}

}  // namespace game::art
