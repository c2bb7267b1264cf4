// Buttons, panels, strips, bars, switches, effects, the title emblem and the loading background.
#include <cmath>

#include "game/art/art_paths.h"
#include "game/art/art_style.h"

namespace game::art {
namespace {

using namespace palette;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

std::shared_ptr<engine::Sprite> ToSprite(const Canvas& c, const char* path, Vec4 border) {
    return engine::Sprite::Create(c.ToTexture(), border, 100.0f, path);
}

// A rounded face over a darker edge along the bottom; the radius is a quarter of the height.
// Pressed, the face is darker and the edge half as tall with the rest left clear, so drawn
// kButtonPressedSink lower the face has gone down while the bottom stays put.
std::shared_ptr<engine::Sprite> DrawButton(const char* path, ButtonLook look, bool pressed) {
    constexpr float kSize = 128, kRadius = 32, kEdge = 12;
    Vec4 face = kOrange;
    switch (look) {
        case ButtonLook::Primary:
        case ButtonLook::TabSelected:
            face = kOrange;
            break;
        case ButtonLook::Secondary:
            face = kTeal;
            break;
        case ButtonLook::Danger:
            face = kRed;
            break;
        case ButtonLook::Disabled:
            face = kGrey;
            break;
        case ButtonLook::TabNormal:
            face = Hex(0x8D97AD);
            break;
    }
    Vec4 edge = Darker(face, 0.3f);
    if (pressed) {
        face = Darker(face, 0.14f);
        edge = Darker(edge, 0.1f);
    }
    const float sink = pressed ? kButtonPressedSink : 0.0f;
    Canvas c{int(kSize), int(kSize)};
    const float faceH = kSize - 2 - kEdge;
    c.Fill(RoundRect(1, 1, kSize - 2, faceH + kEdge - sink, kRadius), edge);
    c.Fill(RoundRect(1, 1, kSize - 2, faceH, kRadius), face);
    // The one highlight: a lighter band under the top, kept inside the top border so it
    // stretches cleanly.
    c.Fill(RoundRect(14, 8, kSize - 28, 13, 6.5f),
           WithAlpha(Lighter(face, 0.4f), pressed ? 0.35f : 0.7f));
    const float side = kRadius + 4;
    return ToSprite(c, path, Vec4(side, side + kEdge, side, side));
}

std::shared_ptr<engine::Sprite> DrawCard(const char* path) {
    constexpr float kSize = 160, kRadius = 40, kSide = 12, kBottom = 20;
    Canvas c{int(kSize), int(kSize)};
    auto card = RoundRect(kSide, kSide, kSize - 2 * kSide, kSize - kSide - kBottom, kRadius);
    c.Fill(Translate(Grow(card, 1), {0, 6}), Hex(0x000000, 0.28f), 16);
    c.Fill(card, kOffWhite);
    c.Fill(BottomRim(card, 5), Hex(0xE4DDCC));
    const float side = kSide + kRadius + 4;
    return ToSprite(c, path, Vec4(side, kBottom + kRadius + 4, side, side));
}

std::shared_ptr<engine::Sprite> DrawBackdrop(const char* path) {
    Canvas c{8, 8};
    c.Fill(RoundRect(-4, -4, 16, 16, 0), Hex(0x000000, 0.55f));
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawTopBar(const char* path) {
    constexpr float kSize = 128, kRadius = 32, kEdge = 8;
    Canvas c{int(kSize), int(kSize)};
    // The top runs past the texture so only the bottom corners round off.
    c.Fill(RoundRect(0, -kRadius - 8, kSize, kSize + kRadius + 8 - 1, kRadius),
           Hex(0x111830, 0.94f));
    c.Fill(RoundRect(0, -kRadius - 8, kSize, kSize + kRadius + 8 - 1 - kEdge, kRadius),
           WithAlpha(kNavy, 0.94f));
    c.Fill(RoundRect(0, kSize - kEdge - 5, kSize, 2, 0), Hex(0x2E3A63, 0.9f));
    const float side = kRadius + 4;
    return ToSprite(c, path, Vec4(side, kRadius + kEdge + 4, side, 4));
}

std::shared_ptr<engine::Sprite> DrawChip(const char* path) {
    constexpr float kW = 112, kH = 80, kR = 39;
    Canvas c{int(kW), int(kH)};
    auto pill = RoundRect(1, 1, kW - 2, kH - 2, kR);
    c.Fill(pill, Hex(0x0B1022, 0.55f));
    c.Fill(TopShine(pill, 0, 5), Hex(0x000000, 0.25f));
    c.Fill(Outline(pill, 2), Hex(0xFFFFFF, 0.22f));
    return ToSprite(c, path, Vec4(kR + 3, kR, kR + 3, kR));
}

std::shared_ptr<engine::Sprite> DrawCell(const char* path, bool owned) {
    constexpr float kSize = 128, kRadius = 28, kEdge = 8;
    const Vec4 face = owned ? kWhite : Hex(0xCBD0DB);
    const Vec4 edge = owned ? Hex(0xD9D1BD) : Hex(0xA3AABA);
    Canvas c{int(kSize), int(kSize)};
    c.Fill(RoundRect(1, 1, kSize - 2, kSize - 2, kRadius), edge);
    c.Fill(RoundRect(1, 1, kSize - 2, kSize - 2 - kEdge, kRadius), face);
    if (!owned)
        c.Fill(TopShine(RoundRect(1, 1, kSize - 2, kSize - 2 - kEdge, kRadius), 0, 4),
               Hex(0x9EA6B8, 0.6f));
    const float side = kRadius + 4;
    return ToSprite(c, path, Vec4(side, side + kEdge, side, side));
}

// A locked equipment card at the cells' own size (not sliced): the locked cell's look with a
// padlock pressed into its face.
std::shared_ptr<engine::Sprite> DrawCellLockedItem(const char* path) {
    // The same corners and edge as the sliced cells drawn at this size.
    constexpr float kSize = 280, kRadius = 28, kEdge = 8;
    const Vec4 face = Hex(0xCBD0DB), edge = Hex(0xA3AABA), mark = Hex(0xAEB5C4);
    Canvas c{int(kSize), int(kSize)};
    auto card = RoundRect(1, 1, kSize - 2, kSize - 2 - kEdge, kRadius);
    c.Fill(RoundRect(1, 1, kSize - 2, kSize - 2, kRadius), edge);
    c.Fill(card, face);
    c.Fill(TopShine(card, 0, 4), Hex(0x9EA6B8, 0.6f));
    const Vec2 m(kSize / 2, kSize / 2 - 4);
    auto shackle = Union(Arc(m - Vec2(0, 18), 34, 17, 270, 90),
                         Capsule(m + Vec2(-34, -18), m + Vec2(-34, 4), 8.5f),
                         Capsule(m + Vec2(34, -18), m + Vec2(34, 4), 8.5f));
    auto body = RoundBox(m + Vec2(0, 30), {58, 42}, 16);
    auto keyhole = Union(Circle(m + Vec2(0, 24), 11), RoundBox(m + Vec2(0, 40), {6, 14}, 3));
    c.Fill(Subtract(Union(shackle, body), keyhole), mark);
    c.Fill(BottomRim(Subtract(body, keyhole), 5), Darker(mark, 0.12f));
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawCellSelection(const char* path) {
    constexpr float kSize = 128, kRadius = 30;
    Canvas c{int(kSize), int(kSize)};
    auto frame = RoundRect(6, 6, kSize - 12, kSize - 12, kRadius);
    c.Fill(Outline(frame, 9), kOrange);
    c.Fill(Outline(Grow(frame, -5.5f), 2), Hex(0xFFFFFF, 0.9f));
    const float side = kRadius + 12;
    return ToSprite(c, path, Vec4(side));
}

std::shared_ptr<engine::Sprite> DrawCellLight(const char* path) {
    constexpr float kSize = 160, kRadius = 30, kGlow = 16;
    Canvas c{int(kSize), int(kSize)};
    auto frame = RoundRect(kGlow, kGlow, kSize - 2 * kGlow, kSize - 2 * kGlow, kRadius);
    c.Fill(Outline(frame, 10), WithAlpha(kGold, 0.75f), 22);
    c.Fill(Outline(frame, 8), kGold);
    c.Fill(Outline(frame, 2.5f), Hex(0xFFF6D0));
    const float side = kGlow + kRadius + 8;
    return ToSprite(c, path, Vec4(side));
}

std::shared_ptr<engine::Sprite> DrawSwitch(const char* path, bool on) {
    constexpr float kW = 208, kH = 104;
    Canvas c{int(kW), int(kH)};
    auto track = RoundRect(4, 10, kW - 8, kH - 20, (kH - 20) * 0.5f);
    const Vec4 trackFace = on ? kTeal : Hex(0xB4BAC6);
    c.Fill(track, trackFace);
    c.Fill(TopShine(track, 0, 7), Darker(trackFace, 0.18f));
    const Vec2 knob(on ? kW - 52 : 52, kH * 0.5f);
    c.Fill(Circle(knob + Vec2(0, 4), 40), Hex(0x000000, 0.25f), 8);
    c.Fill(Circle(knob, 40), kWhite);
    c.Fill(BottomRim(Circle(knob, 40), 5), Hex(0xD7DCE6));
    return ToSprite(c, path);
}

// The bars' tones are horizontal bands cut by the pill, and the middle rows lie in the pill's
// straight section, so the 9-slice middle is the same all along and stretches cleanly.
std::shared_ptr<engine::Sprite> DrawBarTrack(const char* path) {
    constexpr float kW = 96, kH = 56, kR = 24;
    Canvas c{int(kW), int(kH)};
    auto pill = RoundRect(1, 1, kW - 2, kH - 2, kR);
    c.Fill(pill, WithAlpha(kNavy, 0.32f));
    c.Fill(Intersect(pill, HalfPlane({0, 9}, {0, 1})), WithAlpha(kNavy, 0.25f));
    c.Fill(Intersect(pill, HalfPlane({0, kH - 4}, {0, -1})), Hex(0xFFFFFF, 0.35f));
    return ToSprite(c, path, Vec4(kR + 3, kR + 2, kR + 3, kR + 2));
}

std::shared_ptr<engine::Sprite> DrawBarFill(const char* path) {
    constexpr float kW = 96, kH = 56, kInset = 6, kR = 18;
    Canvas c{int(kW), int(kH)};
    auto pill = RoundRect(kInset, kInset, kW - 2 * kInset, kH - 2 * kInset, kR);
    c.Fill(pill, kOrange);
    c.Fill(Intersect(pill, HalfPlane({0, kH - kInset - 7}, {0, -1})), Darker(kOrange, 0.2f));
    c.Fill(RoundRect(kInset + 10, kInset + 6, kW - 2 * kInset - 20, 8, 4), Lighter(kOrange, 0.45f));
    return ToSprite(c, path,
                    Vec4(kInset + kR + 2, kInset + kR + 1, kInset + kR + 2, kInset + kR + 1));
}

std::shared_ptr<engine::Sprite> DrawBarHandle(const char* path) {
    Canvas c{96, 96};
    const Vec2 m(48, 46);
    c.Fill(Circle(m + Vec2(0, 4), 40), Hex(0x000000, 0.3f), 8);
    c.Fill(Circle(m, 40), kWhite);
    c.Fill(BottomRim(Circle(m, 40), 5), Hex(0xD7DCE6));
    c.Fill(Circle(m, 17), kOrange);
    c.Fill(BottomRim(Circle(m, 17), 4), Darker(kOrange, 0.2f));
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawGlow(const char* path) {
    Canvas c{128, 128};
    const Vec2 m(64, 64);
    c.Paint(Circle(m, 63), [m](Vec2 p) {
        const float t = 1.0f - std::min(glm::length(p - m) / 63.0f, 1.0f);
        return Vec4(1.0f, 0.87f, 0.45f, t * t * 0.95f);
    });
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawRays(const char* path) {
    Canvas c{128, 128};
    const Vec2 m(64, 64);
    c.Paint(Circle(m, 63), [m](Vec2 p) {
        const Vec2 q = p - m;
        const float r = glm::length(q);
        const float a = std::atan2(q.y, q.x);
        // Twelve rays: a smooth band around each peak of cos(12a), two pixels of soft edge at
        // the rim.
        const float s = 0.5f + 0.5f * std::cos(12.0f * a);
        const float ray = Smooth(0.4f, 0.6f, s);
        const float fade = 1.0f - std::min(r / 63.0f, 1.0f);
        const float core = Smooth(22.0f, 0.0f, r);
        return Vec4(1.0f, 0.9f, 0.55f, std::min(1.0f, ray * std::sqrt(fade) + core * 0.9f));
    });
    return ToSprite(c, path);
}

// A crosshair over a pencil stroke: a bold graphite stroke sweeps up from the lower left to a
// yellow pencil that has just drawn it, and the crosshair (white ring and ticks outlined in
// navy, an orange centre) sits over the stroke.
std::shared_ptr<engine::Sprite> DrawTitleEmblem(const char* path) {
    constexpr int kSize = 384;
    Canvas c{kSize, kSize};
    const Vec4 graphite = Hex(0x3A4868);
    // The stroke follows a quadratic curve, thin at its start and full where the pencil is.
    const Vec2 p0(34, 250), p1(160, 340), p2(292, 268);
    auto strokeAt = [&](float t) {
        return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
    };
    auto widthAt = [](float t) { return 5 + 13 * std::sqrt(t); };
    constexpr int kSteps = 20;
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < kSteps; ++i) {
            const float t0 = float(i) / kSteps, t1 = float(i + 1) / kSteps;
            const float w = widthAt((t0 + t1) * 0.5f);
            const Vec2 lift = pass == 2 ? Vec2(0, -w * 0.45f) : Vec2(0);
            const float r = pass == 0 ? w + 5 : pass == 1 ? w : std::max(1.0f, w * 0.25f);
            c.Fill(Capsule(strokeAt(t0) + lift, strokeAt(t1) + lift, r),
                   pass == 0   ? kNavy
                   : pass == 1 ? graphite
                               : Lighter(graphite, 0.3f));
        }
    // The pencil's point is on the stroke's end; it is designed lying to the right of its point
    // and turned into place.
    const Vec2 tip = p2;
    const float ang = -62;  // held up and to the right, as a hand writes
    const float kLen = 136, kHalf = 17;
    auto wood = Polygon({tip, tip + Vec2(38, -kHalf), tip + Vec2(38, kHalf)});
    auto lead = Polygon({tip, tip + Vec2(13, -5.8f), tip + Vec2(13, 5.8f)});
    auto body = RoundRect(tip.x + 37, tip.y - kHalf, kLen - 56, 2 * kHalf, 3);
    auto band = RoundRect(tip.x + kLen - 22, tip.y - kHalf - 1, 10, 2 * kHalf + 2, 2);
    auto eraser = RoundRect(tip.x + kLen - 14, tip.y - kHalf, 20, 2 * kHalf, 8);
    auto turned = [&](auto shape) { return Rotate(shape, tip, ang); };
    c.Fill(turned(Grow(Union(wood, body, band, eraser), 5)), kNavy);
    c.Fill(turned(body), Hex(0xFCBF49));
    c.Fill(turned(Intersect(body, HalfPlane({0, tip.y + 5}, {0, -1}))), Hex(0xE3A12F));
    c.Fill(turned(Intersect(body, HalfPlane({0, tip.y - 6}, {0, 1}))), Hex(0xFFDC8A));
    c.Fill(turned(wood), Hex(0xF3D2A2));
    c.Fill(turned(lead), graphite);
    c.Fill(turned(eraser), Hex(0xF28DB2));
    c.Fill(turned(band), Hex(0xB9C1D0));
    // The crosshair.
    const Vec2 m(170, 166);
    constexpr float kR = 100;
    const Vec2 dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    auto ring = Ring(m, kR, 20);
    c.Fill(Grow(ring, 6), kNavy);
    for (Vec2 d : dirs) c.Fill(Grow(Capsule(m + d * (kR - 58), m + d * (kR + 40), 9), 6), kNavy);
    c.Fill(ring, kWhite);
    c.Fill(Intersect(ring, Subtract(Circle(m, kR + 10), Translate(Circle(m, kR + 10), {0, -7}))),
           Hex(0xC9D2E3));
    for (Vec2 d : dirs) c.Fill(Capsule(m + d * (kR - 58), m + d * (kR + 40), 9), kWhite);
    c.Fill(Circle(m, 24), kNavy);
    c.Fill(Circle(m, 18), kOrange);
    c.Fill(BottomRim(Circle(m, 18), 5), Darker(kOrange, 0.2f));
    c.Fill(Circle(m + Vec2(-6, -6), 5), Lighter(kOrange, 0.6f));
    return ToSprite(c, path);
}

// A vertical gradient from a light sky blue to warm cream, with a faint pattern of small rings
// and dots in offset rows (a sketchbook's crosshair marks), white at low opacity.
std::shared_ptr<engine::Sprite> DrawLoadingBackground(const char* path) {
    constexpr int kW = 360, kH = 640;
    Canvas c{kW, kH};
    const Vec4 top = Hex(0xBFE3F2), bottom = Hex(0xF8EBCF);
    c.PaintRows([&](float y) {
        const float t = Smooth(0.0f, 1.0f, y / float(kH));
        return Vec4(glm::mix(Vec3(top), Vec3(bottom), t), 1.0f);
    });
    constexpr float kStep = 60;
    int row = 0;
    for (float y = 30; y < kH; y += kStep * 0.5f, ++row) {
        const float off = (row % 2) ? kStep * 0.5f : 0.0f;
        for (float x = 15 + off; x < kW; x += kStep) {
            if ((row / 2) % 2 == 0)
                c.Fill(Ring({x, y}, 6, 2.2f), Hex(0xFFFFFF, 0.32f), 1.3f);
            else
                c.Fill(Circle({x, y}, 2.4f), Hex(0xFFFFFF, 0.38f), 1.3f);
        }
    }
    return ToSprite(c, path);
}

}  // namespace game::art
