// Pictures of the equipment: six rifles, six scopes and six charms, one per record id. Each
// family keeps one silhouette so the category reads at a glance; the ids differ in colour and in
// one or two parts (a muzzle brake, a bipod, a longer scope; the charm's gem shape).
#include <cmath>

#include "game/art/art_paths.h"
#include "game/art/art_style.h"

namespace game::art {
namespace {

using namespace palette;

/// Places a shape designed around `pivot` at `centre`, scaled by `k` and turned clockwise.
struct Place {
    Vec2 pivot, centre;
    float k, turn;
    template <typename F>
    auto operator()(const Shape<F>& s) const {
        // Scaling and turning both keep `pivot` fixed, so the last shift lands it exactly on
        // `centre`. With pivot (64, 64), centre (64, 62) and k 0.96, design y 112 goes to 110.08
        // and then to 108.08. Shifting first would make the other two steps move the part away
        // from its place.
        return Translate(Rotate(Scale(s, pivot, k), pivot, turn), centre - pivot);
    }
};

struct RifleStyle {
    uint32_t metal, stock;
    // The design x where the barrel stops. The barrel starts at 196, so 236 gives a length of 40,
    // and a value of 196 or less leaves no barrel.
    float barrelEnd;
    bool brake, bipod, longScope;
};
// Indexed by record id, so the order of the rows matters. If kEquipmentVariants grew without new
// rows here, the language would zero-fill them: black metal and a barrelEnd of 0.
constexpr RifleStyle kRifles[kEquipmentVariants] = {
    {0x4A5570, 0xB7793F, 236, false, false, false},  // gunmetal, wooden stock
    {0x66763C, 0x3B3F4A, 232, true, false, false},   // olive
    {0xC9A36A, 0x6B5A45, 240, false, true, false},   // desert tan
    {0xDCE2EA, 0x2E3A5C, 244, false, false, true},   // arctic white
    {0x2B8C86, 0x263447, 240, true, true, false},    // teal
    {0x7B3FA0, 0xF5C542, 246, true, false, true},    // purple and gold
};

struct ScopeStyle {
    uint32_t body, turret;
};
constexpr ScopeStyle kScopes[kEquipmentVariants] = {
    {0x4C5A80, 0x2E3A5C}, {0x5D6B36, 0x3B4424}, {0xB08A55, 0x6B5A45},
    {0xD5DCE6, 0x2E3A5C}, {0x2B8C86, 0x1E5F5B}, {0x6E3A96, 0xF5C542},
};

constexpr uint32_t kCharmColours[kEquipmentVariants] = {0xF28DB2, 0xF06A8A, 0xF5C542,
                                                        0x9FB4D6, 0x4F8FF0, 0x9B5DE5};

// Out-of-range ids take the nearest variant, so -1 draws variant 0 and a too large id draws the
// last one; the style tables are indexed with this result.
int Variant(int id) {
    return std::clamp(id, 0, kEquipmentVariants - 1);
}

}  // namespace

// All outlines go down before any face, and the faces then run from back to front: the guard hides
// the start of the barrel (196 to 204), the receiver hides the start of the guard (154 to 160),
// and the tube covers the tops of its mounts.
void PaintRifle(Canvas& c, Vec2 centre, float scale, float turn, int id) {
    const RifleStyle& st = kRifles[Variant(id)];
    const Place at{{128, 64}, centre, scale, turn};
    const Tones metal = TonesOf(Hex(st.metal), 0.4f, 0.25f),
                stock = TonesOf(Hex(st.stock), 0.4f, 0.25f);
    const Tones dark = TonesOf(Darker(Hex(st.metal), 0.35f), 0.35f, 0.25f);
    const Tones optic = TonesOf(Hex(0x36405E), 0.35f, 0.3f);
    // Shapes are already in canvas pixels when they are shaded, so the rim has to be scaled by
    // hand: 7 * 0.96 * 1.6 is about 10.8 pixels. The outline width is not scaled and stays at
    // kIconLine.
    const float rim = 7 * scale * 1.6f;
    const float scopeEnd = st.longScope ? 178.0f : 158.0f;

    auto stockS = at(
        Grow(Polygon({{12, 60}, {76, 56}, {90, 62}, {90, 82}, {62, 80}, {22, 96}, {10, 92}}), 3));
    auto grip = at(Grow(Polygon({{100, 74}, {114, 74}, {108, 100}, {96, 100}}), 3));
    auto mag = at(Grow(Polygon({{128, 76}, {142, 76}, {140, 102}, {126, 100}}), 2));
    auto receiver = at(RoundRect(76, 52, 84, 26, 7));
    auto guard = at(RoundRect(154, 54, 50, 20, 7));
    auto barrel = at(RoundRect(196, 58, st.barrelEnd - 196, 10, 4));
    auto brake = at(RoundRect(st.barrelEnd - 16, 54, 20, 18, 4));
    auto legs = at(Union(Capsule({188, 74}, {176, 110}, 4), Capsule({194, 74}, {208, 110}, 4)));
    auto tube = at(RoundRect(94, 31, scopeEnd - 94, 13, 6.5f));
    auto rear = at(RoundRect(86, 27, 16, 21, 6));
    auto front = at(RoundRect(scopeEnd - 12, 24, 22, 27, 7));
    auto mounts = at(Union(RoundRect(106, 42, 9, 12, 2), RoundRect(138, 42, 9, 12, 2)));

    // One outline around every part, so the rifle reads as one silhouette.
    auto body = Union(stockS, grip, mag, receiver, guard, barrel, tube, rear, front, mounts);
    // The optional parts are outlined on their own, before the body, so the body's outline and
    // faces cover the overlap.
    if (st.bipod) PaintOutline(c, legs, dark);
    if (st.brake) PaintOutline(c, brake, dark);
    PaintOutline(c, body, dark);
    // Painted after the body outline, which would otherwise cut across the tops of the legs, and
    // before the guard, which hides their round ends.
    if (st.bipod) PaintFace(c, legs, dark, rim * 0.5f, false);
    PaintFace(c, stockS, stock, rim);
    PaintFace(c, grip, stock, rim);
    PaintFace(c, mag, dark, rim);
    PaintFace(c, barrel, dark, rim * 0.6f, false);
    if (st.brake) PaintFace(c, brake, dark, rim * 0.6f);
    PaintFace(c, guard, metal, rim);
    PaintFace(c, receiver, metal, rim);
    PaintFace(c, mounts, dark, rim * 0.5f, false);
    PaintFace(c, tube, optic, rim * 0.7f);
    PaintFace(c, rear, optic, rim * 0.7f);
    PaintFace(c, front, optic, rim * 0.7f);
    // The lens strip ends flush with the front bell: both stop at scopeEnd + 10, which is 168 for
    // the short scope and 188 for the long one.
    c.Fill(at(RoundRect(scopeEnd + 6, 27, 4, 21, 2)), Hex(0x8FD3F7));
}

void PaintScopeTube(Canvas& c, Vec2 centre, float scale, float turn, int id) {
    const ScopeStyle& st = kScopes[Variant(id)];
    const Place at{{64, 64}, centre, scale, turn};
    const Tones body = TonesOf(Hex(st.body), 0.4f, 0.25f),
                knob = TonesOf(Hex(st.turret), 0.4f, 0.25f);
    const float rim = 7 * scale;
    auto eye = at(RoundRect(8, 46, 24, 36, 9));
    auto tube = at(RoundRect(26, 55, 64, 18, 9));
    // The narrow end matches the tube's height (55 to 73) and flares to 42 to 86.
    auto bell =
        at(Grow(Polygon({{80, 55}, {102, 42}, {116, 42}, {116, 86}, {102, 86}, {80, 73}}), 3));
    auto turret = at(RoundRect(50, 36, 18, 22, 4));
    auto side = at(RoundRect(70, 42, 12, 16, 3));
    auto rings = at(Union(RoundRect(36, 70, 10, 14, 2), RoundRect(74, 70, 10, 14, 2)));
    PaintOutline(c, Union(eye, tube, bell, turret, side, rings), body);
    // Rings and knobs come before the tube, whose face covers the ends that reach into it; the
    // eyepiece and bell then cover the tube's ends.
    PaintFace(c, rings, knob, rim * 0.5f, false);
    PaintFace(c, turret, knob, rim * 0.7f);
    PaintFace(c, side, knob, rim * 0.7f);
    PaintFace(c, tube, body, rim);
    PaintFace(c, eye, body, rim);
    PaintFace(c, bell, body, rim);
    // Ridges on the turret and the front glass.
    c.Fill(at(Union(RoundRect(53, 40, 12, 3, 1.5f), RoundRect(53, 46, 12, 3, 1.5f))), knob.shade);
    c.Fill(at(RoundRect(113, 46, 6, 36, 3)), Hex(0x8FD3F7));
    c.Fill(at(RoundRect(114, 50, 3, 12, 1.5f)), Hex(0xFFFFFF, 0.9f));
}

void PaintCharm(Canvas& c, Vec2 centre, float scale, int id) {
    const int v = Variant(id);
    const Place at{{64, 64}, centre, scale, 0};
    const Tones gem = TonesOf(Hex(kCharmColours[v]), 0.45f, 0.25f);
    const Tones metal = TonesOf(Hex(0xC7CFDD), 0.45f, 0.25f);
    const float rim = 8 * scale;
    auto loop = at(Ring({64, 19}, 9, 5.5f));
    auto bail = at(RoundRect(59, 26, 10, 14, 3));
    // The outline thins on small charms: scale 0.5 gives 5 * 0.7 = 3.5 pixels, while 0.8 and above
    // keep the full 5.
    PaintOutline(c, Union(loop, bail), metal, kIconLine * std::min(1.0f, scale + 0.2f));
    PaintFace(c, loop, metal, 2, false);
    PaintFace(c, bail, metal, 3, false);
    // Takes a shape in design coordinates and places it itself, so passing one that went through
    // `at` would transform it twice. It is generic because each shape expression has its own type,
    // which is also why every case paints for itself.
    auto paint = [&](auto shape) {
        auto s = at(shape);
        PaintOutline(c, s, gem);
        PaintFace(c, s, gem, rim);
    };
    switch (v) {
        case 0:
            // A drop: at y 72 the circle spans about 36 to 92, so the triangle's base corners at
            // 40 and 88 are buried inside it.
            paint(Union(Circle({64, 82}, 30), Grow(Polygon({{64, 38}, {88, 72}, {40, 72}}), 2)));
            break;
        case 1:
            paint(Union(Circle({49, 68}, 19), Circle({79, 68}, 19),
                        Grow(Polygon({{34, 76}, {64, 110}, {94, 76}, {64, 62}}), 2)));
            break;
        case 2:
            paint(Grow(Polygon(StarPoints({64, 78}, 38, 17, 5)), 3));
            break;
        case 3: {
            paint(Circle({64, 78}, 34));
            auto star = at(Grow(Polygon(StarPoints({64, 78}, 16, 7, 5)), 1.5f));
            // Ring and star use only the shade tone, without an outline, so they read as relief on
            // the disc.
            c.Fill(at(Ring({64, 76}, 25, 4)), gem.shade);
            c.Fill(star, gem.shade);
            break;
        }
        case 4: {
            auto gemShape = Grow(Polygon({{46, 44}, {82, 44}, {98, 62}, {64, 110}, {30, 62}}), 2);
            paint(gemShape);
            // Facets are clipped to the gem because the lower one runs down to y 112, past the
            // polygon's own tip at 110.
            c.Fill(at(Intersect(gemShape, Polygon({{46, 44}, {82, 44}, {72, 62}, {56, 62}}))),
                   gem.light);
            c.Fill(at(Intersect(gemShape, Polygon({{72, 62}, {98, 62}, {64, 112}}))), gem.shade);
            break;
        }
        default:
            // The centres are about 25 apart, so the cutting circle (radius 27) reaches past the
            // edge of the first (radius 34) and leaves a crescent rather than a hole.
            paint(Subtract(Circle({60, 78}, 34), Circle({82, 66}, 27)));
            break;
    }
    // The glint is painted last so that no gem face covers it.
    c.Fill(at(Grow(Polygon(StarPoints({46, 62}, 10, 2.5f, 4)), 0.5f)), Hex(0xFFFFFF, 0.95f));
}

std::shared_ptr<engine::Sprite> DrawWeaponPicture(const char* path, int id) {
    Canvas c{256, 128};
    // At 0.96 the longest braked barrel, ending at design x 250, reaches about 245, and its
    // 5-pixel outline still fits in the 256-pixel width.
    PaintRifle(c, {128, 64}, 0.96f, 0, id);
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawScopePicture(const char* path, int id) {
    Canvas c{128, 128};
    PaintScopeTube(c, {64, 64}, 0.96f, 0, id);
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawPendantPicture(const char* path, int id) {
    Canvas c{128, 128};
    PaintCharm(c, {64, 62}, 0.96f, id);
    return ToSprite(c, path);
}

}  // namespace game::art
