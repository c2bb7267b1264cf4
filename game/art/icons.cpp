// The 128-pixel icons: flat shapes with an outline, one shade along the bottom and one
// highlight along the top, each drawn so its silhouette alone tells what it is.
#include <cmath>

#include "game/art/art_style.h"

namespace game::art {
namespace {

using namespace palette;
// The canvas size and its centre. The painters below use literal coordinates made for 128 by 128,
// so changing kIcon alone would crop the pictures or leave a margin, not scale them.
constexpr int kIcon = 128;
const Vec2 kMid(64, 64);

/// An arc with round ends (degrees clockwise from "up").
auto RoundArc(Vec2 c, float r, float thickness, float fromDeg, float toDeg) {
    // The y axis points down, so "up" is minus the cosine: 0 degrees gives c + (0, -r), the top,
    // and 90 gives c + (r, 0), the right. The end circles meet the band only while this matches
    // Arc's own angles.
    auto at = [&](float deg) {
        const float a = glm::radians(deg);
        return c + Vec2(std::sin(a), -std::cos(a)) * r;
    };
    // Half the thickness makes the caps exactly as wide as the band. Lock relies on it: its arc of
    // thickness 11 ends in caps of radius 5.5, the radius of the shackle's straight legs.
    const float h = thickness * 0.5f;
    return Union(Arc(c, r, thickness, fromDeg, toDeg), Circle(at(fromDeg), h),
                 Circle(at(toDeg), h));
}
/// An arrow head at the end of an arc, pointing along its clockwise direction.
auto ArcHead(Vec2 c, float r, float deg, float size) {
    // radial points away from the centre and along is the clockwise tangent: at 0 degrees they are
    // (0, -1) and (1, 0), so a head at the top points right. The base reaches size to either side
    // of the arc's middle line and the tip lies 1.1 times size ahead. Callers pass the c, r and
    // end angle of their RoundArc, or the head would come off the arc.
    const float a = glm::radians(deg);
    const Vec2 radial(std::sin(a), -std::cos(a)), along(std::cos(a), std::sin(a));
    const Vec2 p = c + radial * r;
    return Grow(Polygon({p + radial * size, p + along * size * 1.1f, p - radial * size}), 2.0f);
}

// Layers go from back to front, each fill covering the one before. The edge disc spans y 12 to 116
// and the face, 4 smaller and 4 higher, spans 12 to 108, so they touch at the top and leave a
// crescent 8 pixels deep at the bottom.
void Gold(Canvas& c) {
    const Tones t = TonesOf(kGold, 0.5f, 0.2f);
    auto coin = Circle(kMid, 52);
    PaintOutline(c, coin, t);
    c.Fill(coin, Darker(kGold, 0.25f));  // the coin's edge, seen below the face
    auto face = Circle(kMid - Vec2(0, 4), 48);
    c.Fill(face, t.face);
    c.Fill(Ring(kMid - Vec2(0, 4), 36, 5), t.shade);
    auto star = Grow(Polygon(StarPoints(kMid - Vec2(0, 3), 20, 9, 5)), 2.5f);
    c.Fill(star, t.shade);
    c.Fill(Translate(Intersect(star, HalfPlane(kMid - Vec2(0, 8), {0, 1})), {0, -1.5f}),
           Darker(kGold, 0.1f));
    // 292 to 338 degrees is 68 to 22 degrees left of the top, so the gleam sits at the upper left.
    // Radius 41 with thickness 6 reaches 44, inside the face's 48.
    c.Fill(RoundArc(kMid - Vec2(0, 4), 41, 6, 292, 338), t.light);
}

// A gear broken across: teeth round a hub with a hole, cut along a zigzag so a little over half
// remains.
void WeaponFragment(Canvas& c) {
    const Tones t = TonesOf(Hex(0xE07B39), 0.45f, 0.22f);
    const Vec2 g(60, 66);
    // Eight teeth by symmetry: folded into the sector between "right" and the diagonal, a point
    // sees only the tooth on the x axis and the one on the diagonal.
    auto straight = RoundBox({43, 0}, {10, 9}, 2.5f);
    auto diagonal = Rotate(straight, {0, 0}, 45);
    // The box is given apart from the distance function and has to be kept large enough by hand: a
    // tooth reaches 43 + 10 = 53 from g along its axis, within the 55 used here.
    auto gear = MakeShape(
        [g, straight, diagonal](Vec2 p) {
            // For p = (60, 23), p - g is (0, -43), which abs turns into (0, 43) and the swap into
            // (43, 0), the centre of the straight tooth. The smallest of the three distances then
            // joins the disc and the teeth.
            Vec2 q = glm::abs(p - g);
            if (q.y > q.x) q = {q.y, q.x};
            return std::min({glm::length(q) - 35.0f, straight(q), diagonal(q)});
        },
        Box{g - 55.0f, g + 55.0f});
    // Only the zigzag from (66, -10) to (138, 98) cuts the gear. The remaining sides lie at -10
    // and 138, clear of the gear, so that they trim nothing.
    auto keep = Polygon({{-10, -10},
                         {66, -10},
                         {58, 26},
                         {80, 40},
                         {70, 62},
                         {100, 72},
                         {96, 94},
                         {138, 98},
                         {138, 138},
                         {-10, 138}});
    auto shard = Subtract(Intersect(gear, keep), Circle(g, 13));
    // Turning about g leaves the hub's centre in place, so after the move it lies at g + (6, -4).
    // The groove painted below repeats that offset and has to change with it.
    auto placed = Translate(Rotate(shard, g, 10), {6, -4});
    PaintPart(c, placed, t);
    // A ring groove on the hub.
    c.Fill(Intersect(Ring(g + Vec2(6, -4), 24, 4), Grow(placed, -3)), t.shade);
}

// A round lens in its rim, broken: a jagged piece of glass with two streaks of light.
void ScopeFragment(Canvas& c) {
    const Vec4 glass = Hex(0x6EC6F5), rim = Hex(0x56637F);
    const Vec2 m(64, 66);
    // The break is the jagged left side, from (58, 130) up to (20, -10). The top, right and bottom
    // sides run outside the lens.
    auto keep = Polygon({{20, -10},
                         {138, -10},
                         {138, 130},
                         {58, 130},
                         {64, 106},
                         {42, 92},
                         {52, 70},
                         {28, 56},
                         {38, 34}});
    // Rim and glass are cut by the same polygon, so the break runs through both in one line. Radii
    // 48 and 37 leave a rim 11 pixels wide: its face is painted over the whole lens and the glass
    // then covers the middle.
    auto lens = Intersect(Circle(m, 48), keep);
    auto glassPart = Intersect(Circle(m, 37), keep);
    const Tones rt = TonesOf(rim, 0.4f, 0.25f);
    PaintOutline(c, lens, rt);
    PaintFace(c, lens, rt, 6);
    c.Fill(Grow(glassPart, 0), glass);
    // The shade is taken from the whole circle and cut afterwards, so its shape comes from the
    // round rim and not from the jagged edge.
    c.Fill(Intersect(BottomRim(Circle(m, 37), 9), keep), Darker(glass, 0.18f));
    // Shrinking the glass by 3 before the cut keeps both streaks off the rim and off the break.
    c.Fill(Intersect(Capsule({58, 52}, {86, 30}, 5), Grow(glassPart, -3)), Hex(0xFFFFFF, 0.85f));
    c.Fill(Intersect(Capsule({66, 68}, {96, 44}, 3), Grow(glassPart, -3)), Hex(0xFFFFFF, 0.7f));
    // The crack's face: a thin bright edge along the break inside the glass.
    c.Fill(Intersect(Outline(keep, 3), Circle(m, 37)), Lighter(glass, 0.55f));
}

// A pointed crystal shard with a light and a dark facet and a sparkle.
void PendantFragment(Canvas& c) {
    const Tones t = TonesOf(Hex(0xA65BD8), 0.45f, 0.25f);
    const std::vector<Vec2> pts = {{60, 10}, {96, 46}, {88, 112}, {50, 118}, {30, 54}};
    auto shard = Grow(Polygon(pts), 2);
    PaintOutline(c, shard, t);
    c.Fill(shard, t.face);
    // Facets: the left one lit, the right one in shade, a ridge down the middle.
    c.Fill(Intersect(shard, Polygon({{60, 0}, {0, 40}, {0, 128}, {50, 128}, {62, 60}})), t.light);
    // The two facet polygons share only the point (60, 0) and then part: at about y 60 their inner
    // edges are at x 62 and 72. The plain face shows between them as the ridge. Both reach far
    // past the crystal, and Intersect trims them to it.
    c.Fill(Intersect(shard, Polygon({{60, 0}, {128, 40}, {128, 128}, {76, 128}, {72, 62}})),
           t.shade);
    c.Fill(Intersect(Grow(shard, -2), Capsule({62, 16}, {66, 62}, 1.5f)), Lighter(t.light, 0.4f));
    // The sparkle is not cut to the shard, so its points may lie across the crystal's edge.
    auto sparkle = Grow(Polygon(StarPoints({46, 40}, 11, 3, 4)), 0.5f);
    c.Fill(sparkle, kWhite);
}

// Shared by SoundOn and SoundOff. The box ends at x 34 and the cone starts at 30, so they overlap
// without a seam; grown by 2, the body stops at x 56 and leaves the right side free for the waves
// or the cross.
void Speaker(Canvas& c, const Tones& t) {
    auto body = Grow(
        Union(RoundRect(14, 50, 20, 28, 3), Polygon({{30, 50}, {54, 30}, {54, 98}, {30, 78}})), 2);
    PaintPart(c, body, t, 6, false);
}

void SoundOn(Canvas& c) {
    const Tones t = GlyphTones();
    // Both arcs are centred on 90 degrees, the right: 52 to 128 is 38 either way, 48 to 132 is 42.
    // The bands cover radii 18.75 to 27.25 and 38.75 to 47.25, which leaves 11.5 between them for
    // the outlines.
    auto w1 = RoundArc({56, 64}, 23, 8.5f, 52, 128), w2 = RoundArc({56, 64}, 43, 8.5f, 48, 132);
    // One outline for both waves goes down first, so that it covers neither the speaker nor the
    // face of the other wave.
    PaintOutline(c, Union(w1, w2), t);
    Speaker(c, t);
    PaintFace(c, w1, t, 3, false);
    PaintFace(c, w2, t, 3, false);
}

// arm is the reach along each axis, not the stroke's length, and r is added at the ends. Close
// passes 28 and 12 about 64, so its cross spans 24 to 104; SoundOff's spans x 66 to 110, clear of
// the speaker.
void CrossAt(Canvas& c, Vec2 m, float arm, float r, const Tones& t) {
    auto x = Union(Capsule(m - Vec2(arm), m + Vec2(arm), r),
                   Capsule(m + Vec2(arm, -arm), m + Vec2(-arm, arm), r));
    PaintPart(c, x, t, 4, false);
}

void SoundOff(Canvas& c) {
    const Tones t = GlyphTones();
    Speaker(c, t);
    CrossAt(c, {88, 64}, 15, 7, t);
}

// The body spans x 44 to 84 and y 18 to 110, centred on 64 both ways, which the waves and the
// slash of the two vibration icons count on. The screen ends at y 90 to leave room for the button
// at 99.
void Phone(Canvas& c, const Tones& t) {
    auto phone = RoundRect(44, 18, 40, 92, 10);
    PaintPart(c, phone, t, 5, false);
    c.Fill(RoundRect(50, 28, 28, 62, 4), Hex(0x8FD3F7));
    c.Fill(RoundRect(50, 28, 28, 20, 4), Hex(0xB8E3FA));
    c.Fill(Circle({64, 99}, 3.5f), t.line);
}

void VibrationOn(Canvas& c) {
    const Tones t = GlyphTones();
    // Four strokes, each 13 rows high, run from y 38 to 90 and share their end points, so the
    // round ends close the corners. x0 is the side of both ends and the middle, x1 that of the two
    // bends.
    auto zig = [](float x0, float x1) {
        return Union(Capsule({x0, 38}, {x1, 51}, 4), Capsule({x1, 51}, {x0, 64}, 4),
                     Capsule({x0, 64}, {x1, 77}, 4), Capsule({x1, 77}, {x0, 90}, 4));
    };
    // The right wave mirrors the left about x 64: 128 - 30 = 98 and 128 - 20 = 108.
    auto waves = Union(zig(30, 20), zig(98, 108));
    PaintOutline(c, waves, t, 4);
    c.Fill(waves, t.face);
    Phone(c, t);
}

void VibrationOff(Canvas& c) {
    const Tones t = GlyphTones();
    Phone(c, t);
    auto slash = Capsule({26, 26}, {102, 102}, 6.5f);
    // The slash goes on last and brings its own dark border, a wider copy beneath it, which sets
    // it off from the phone it crosses.
    c.Fill(Grow(slash, kIconLine), t.line);
    c.Fill(slash, Hex(0xE0533D));
}

void Pause(Canvas& c) {
    const Tones t = GlyphTones();
    auto bars = Union(RoundRect(30, 22, 26, 84, 8), RoundRect(72, 22, 26, 84, 8));
    PaintPart(c, bars, t);
}

void Gift(Canvas& c) {
    const Tones box = TonesOf(Hex(0x8E4FC9), 0.4f, 0.22f), ribbon = TonesOf(kGold, 0.5f, 0.2f);
    auto body = RoundRect(22, 64, 84, 50, 6), lid = RoundRect(14, 46, 100, 24, 7);
    // The bow: two loops leaning out from the knot, each with its hole.
    auto loopL = Rotate(RoundBox({42, 30}, {22, 13}, 13), {64, 42}, 22);
    // The right loop and hole mirror the left ones: x becomes 128 - x (42 to 86, 44 to 84) and the
    // angle changes sign, about the same knot. A change on one side needs its twin on the other.
    auto loopR = Rotate(RoundBox({86, 30}, {22, 13}, 13), {64, 42}, -22);
    auto holeL = Rotate(RoundBox({44, 31}, {9, 4}, 4), {64, 42}, 22);
    auto holeR = Rotate(RoundBox({84, 31}, {9, 4}, 4), {64, 42}, -22);
    auto bow = Union(loopL, loopR);
    // A single outline round all three parts comes first; the faces then go from back to front,
    // bow, body, lid, so the lid covers the lower ends of the bow and the top of the body.
    PaintOutline(c, Union(body, lid, bow), box);
    PaintFace(c, bow, ribbon, 5);
    c.Fill(Union(holeL, holeR), ribbon.line);
    PaintFace(c, body, box, 8, false);
    PaintFace(c, lid, box, 5);
    auto band = RoundRect(54, 46, 20, 68, 0);
    // The band runs from the lid's top at 46 to the body's bottom at 114; cutting it to the box
    // keeps it inside the outline.
    auto wrapped = Intersect(band, Union(body, lid));
    c.Fill(wrapped, ribbon.face);
    c.Fill(Intersect(wrapped, HalfPlane({66, 0}, {-1, 0})), ribbon.shade);
    // Rows 68 to 73 straddle the lid's lower edge at 70, darkening the ribbon where it passes from
    // lid to body.
    c.Fill(Intersect(band, RoundRect(0, 68, 128, 5, 0)), Darker(ribbon.shade, 0.15f));
    c.Fill(RoundBox({64, 42}, {11, 10}, 5), ribbon.line);
    c.Fill(RoundBox({64, 42}, {7, 6.5f}, 3), ribbon.face);
}

// A backpack: rounded body, flap, front pocket with a buckle and a carry loop.
void Equipment(Canvas& c) {
    const Tones t = TonesOf(Hex(0xD08A45), 0.4f, 0.2f);
    auto body = RoundRect(26, 32, 76, 84, 22);
    // From 270 to 90 the arc passes over the top. Its caps reach y 33.5, just below the body's top
    // at 32, and the body's face, painted later, covers them.
    auto loop = RoundArc({64, 30}, 12, 7, 270, 90);
    PaintOutline(c, Union(body, loop), t);
    PaintFace(c, loop, t, 3, false);
    PaintFace(c, body, t);
    // The flap has the body's x and width, so the cut gives it the body's upper corners while its
    // own radius rounds the lower ones.
    auto flap = Intersect(body, RoundRect(26, 32, 76, 38, 18));
    c.Fill(flap, Darker(t.face, 0.12f));
    c.Fill(BottomRim(flap, 4), t.line);
    auto pocket = RoundRect(38, 78, 52, 30, 9);
    c.Fill(Grow(pocket, 3), t.line);
    c.Fill(pocket, Lighter(t.face, 0.15f));
    c.Fill(BottomRim(pocket, 4), t.shade);
    // The strap spans y 62 to 84, bridging the flap's end at 70 and the pocket's start at 78. The
    // gold part is inset by 2.5 on each side: 14 - 5 = 9 wide, 22 - 5 = 17 high.
    c.Fill(RoundRect(57, 62, 14, 22, 3), t.line);
    c.Fill(RoundRect(59.5f, 64.5f, 9, 17, 2), kGold);
}

void Close(Canvas& c) {
    CrossAt(c, kMid, 28, 12, GlyphTones());
}

void Arrow(Canvas& c, bool right) {
    // The shape points left, and the right arrow is its mirror. Mirroring comes before PaintPart,
    // so the shading is worked out for the final shape and not flipped with it.
    auto arrow =
        Grow(Union(Polygon({{22, 64}, {60, 28}, {60, 100}}), RoundRect(52, 50, 56, 28, 6)), 3);
    if (right)
        PaintPart(c, FlipX(arrow, 64), GlyphTones());
    else
        PaintPart(c, arrow, GlyphTones());
}

void Star(Canvas& c) {
    const Tones t = TonesOf(kGold, 0.5f, 0.2f);
    // The centre is at y 68 because a five-pointed star reaches further up than down: 50 above,
    // but only about 40 below to its lower tips.
    auto star = Grow(Polygon(StarPoints({64, 68}, 50, 22, 5)), 4);
    PaintPart(c, star, t, 9);
}

void Play(Canvas& c) {
    auto tri = Grow(Polygon({{42, 28}, {98, 64}, {42, 100}}), 7);
    PaintPart(c, tri, GlyphTones());
}

void Lock(Canvas& c) {
    const Tones body = TonesOf(Hex(0xF0B43C), 0.45f, 0.22f),
                steel = TonesOf(Hex(0xA9B3C6), 0.45f, 0.22f);
    // The legs continue the arc's ends at x 42 and 86 down to y 64, 6 below the top of the box, so
    // the box, painted after the shackle, hides their feet.
    auto shackle = Union(RoundArc({64, 50}, 22, 11, 270, 90), Capsule({42, 50}, {42, 64}, 5.5f),
                         Capsule({86, 50}, {86, 64}, 5.5f));
    auto box = RoundRect(26, 58, 76, 56, 12);
    PaintOutline(c, Union(shackle, box), body);
    PaintFace(c, shackle, steel, 4);
    PaintFace(c, box, body);
    c.Fill(Union(Circle({64, 82}, 8), Polygon({{60, 84}, {68, 84}, {71, 100}, {57, 100}})),
           body.line);
}

void Check(Canvas& c) {
    const Tones t = TonesOf(Hex(0x34B36A), 0.45f, 0.22f);
    // Both strokes share the point (52, 92) and the radius, which makes the corner round. With the
    // radius the tick spans x 14 to 114 and y 24 to 104, centred on 64.
    auto tick = Union(Capsule({26, 66}, {52, 92}, 12), Capsule({52, 92}, {102, 36}, 12));
    PaintPart(c, tick, t, 7);
}

// A video badge: a screen with a play sign on it.
void Advert(Canvas& c) {
    const Tones t = TonesOf(Hex(0x7B3FA0), 0.45f, 0.25f);
    auto screen = RoundRect(14, 26, 100, 76, 18);
    PaintPart(c, screen, t);
    auto tri = Grow(Polygon({{54, 48}, {80, 64}, {54, 80}}), 4);
    c.Fill(Translate(tri, {0, 2}), t.line);
    c.Fill(tri, kWhite);
}

void Home(Canvas& c) {
    const Tones t = GlyphTones();
    auto house =
        Grow(Polygon({{64, 20}, {110, 62}, {98, 62}, {98, 106}, {30, 106}, {30, 62}, {18, 62}}), 3);
    PaintPart(c, house, t);
    // The door ends at 74 + 35 = 109, exactly the house's base at 106 grown by 3.
    c.Fill(RoundRect(54, 74, 20, 35, 5), t.line);
}

void Restart(Canvas& c) {
    const Tones t = GlyphTones();
    const Vec2 m(64, 68);
    // The arc leaves a gap of 72 degrees, from 358 round to 70. The head's tip takes nearly 30 of
    // them, so a larger head or a longer arc soon closes the ring.
    auto arrow = Union(RoundArc(m, 34, 15, 70, 358), ArcHead(m, 34, 358, 17));
    PaintPart(c, arrow, t, 5, false);
}

void Refresh(Canvas& c) {
    const Tones t = TonesOf(kTeal, 0.45f, 0.22f);
    const Vec2 m(64, 64);
    // The second arrow is the first turned by 180 degrees (20 to 200, 150 to 330), which leaves
    // two gaps of 50 degrees, each holding a head's tip and the other arrow's round tail.
    auto a = Union(RoundArc(m, 36, 14, 20, 150), ArcHead(m, 36, 150, 16));
    auto b = Union(RoundArc(m, 36, 14, 200, 330), ArcHead(m, 36, 330, 16));
    PaintPart(c, Union(a, b), t, 5, false);
}

void Bullet(Canvas& c) {
    const Tones brass = TonesOf(Hex(0xE9B341), 0.45f, 0.2f),
                copper = TonesOf(Hex(0xC9683A), 0.45f, 0.2f);
    // A round-nosed bullet seated in its case, the case's rim at the bottom.
    auto nose = Intersect(Capsule({64, 36}, {64, 70}, 19), HalfPlane({0, 58}, {0, 1}));
    auto caseBody = RoundRect(45, 56, 38, 54, 4);
    auto rimBand = RoundRect(42, 102, 44, 12, 3);
    PaintOutline(c, Union(nose, caseBody, rimBand), brass);
    PaintFace(c, nose, copper, 6);
    PaintFace(c, caseBody, brass, 6);
    PaintFace(c, rimBand, brass, 4, false);
    c.Fill(RoundRect(45, 56, 38, 4, 0), brass.shade);
}

void Crosshair(Canvas& c) {
    const Tones t = GlyphTones();
    auto ring = Ring(kMid, 36, 11);
    // The ticks run through the ring from 58 to 18 pixels from the centre, round ends included,
    // which leaves 7 clear around the dark dot of radius 11.
    auto ticks = Union(Capsule({64, 12}, {64, 40}, 6), Capsule({64, 88}, {64, 116}, 6),
                       Capsule({12, 64}, {40, 64}, 6), Capsule({88, 64}, {116, 64}, 6));
    PaintOutline(c, Union(ring, ticks), t);
    c.Fill(Union(ring, ticks), t.face);
    c.Fill(BottomRim(ring, 3), t.shade);
    c.Fill(Circle(kMid, 11), t.line);
    c.Fill(Circle(kMid, 7), kOrange);
}

// A globe: a blue disc crossed by its equator, two parallels and a meridian lens.
void Language(Canvas& c) {
    const Tones t = TonesOf(Hex(0x4F8FF0), 0.45f, 0.22f);
    const Vec2 m(64, 64);
    auto globe = Circle(m, 48);
    PaintPart(c, globe, t);
    // The lens is half as wide as 56 - 30 = 26 and about 47 high from the middle, so its tips
    // nearly meet the globe's edge at 48. The straight lines are longer than their chords and rely
    // on the cut to end at the disc.
    auto inside = Grow(globe, -2);
    auto lens = Intersect(Circle(m + Vec2(30, 0), 56), Circle(m - Vec2(30, 0), 56));
    auto lines = Union(Outline(lens, 6), RoundBox(m, {50, 3}, 1.5f),
                       RoundBox(m - Vec2(0, 24), {44, 2.5f}, 1.2f),
                       RoundBox(m + Vec2(0, 24), {44, 2.5f}, 1.2f), RoundBox(m, {3, 50}, 1.5f));
    c.Fill(Intersect(lines, inside), t.line);
}

}  // namespace

// Each call paints on a canvas of its own, which lets DrawInterfaceArt run several at once. The
// switch has no default: a new kind without a case gives a sprite with nothing painted on it.
std::shared_ptr<engine::Sprite> DrawIcon(const char* path, IconKind kind) {
    Canvas c{kIcon, kIcon};
    switch (kind) {
        case IconKind::Gold:
            Gold(c);
            break;
        case IconKind::WeaponFragment:
            WeaponFragment(c);
            break;
        case IconKind::ScopeFragment:
            ScopeFragment(c);
            break;
        case IconKind::PendantFragment:
            PendantFragment(c);
            break;
        case IconKind::Weapon:
            PaintRifle(c, kMid, 0.48f, -36, 0);
            break;
        case IconKind::Scope:
            PaintScopeTube(c, kMid, 1.0f, -25, 0);
            break;
        case IconKind::Pendant:
            PaintCharm(c, kMid, 1.0f, 0);
            break;
        case IconKind::SoundOn:
            SoundOn(c);
            break;
        case IconKind::SoundOff:
            SoundOff(c);
            break;
        case IconKind::VibrationOn:
            VibrationOn(c);
            break;
        case IconKind::VibrationOff:
            VibrationOff(c);
            break;
        case IconKind::Pause:
            Pause(c);
            break;
        case IconKind::Gift:
            Gift(c);
            break;
        case IconKind::Equipment:
            Equipment(c);
            break;
        case IconKind::Close:
            Close(c);
            break;
        case IconKind::ArrowLeft:
            Arrow(c, false);
            break;
        case IconKind::ArrowRight:
            Arrow(c, true);
            break;
        case IconKind::Star:
            Star(c);
            break;
        case IconKind::Play:
            Play(c);
            break;
        case IconKind::Lock:
            Lock(c);
            break;
        case IconKind::Check:
            Check(c);
            break;
        case IconKind::Advert:
            Advert(c);
            break;
        case IconKind::Home:
            Home(c);
            break;
        case IconKind::Restart:
            Restart(c);
            break;
        case IconKind::Refresh:
            Refresh(c);
            break;
        case IconKind::Bullet:
            Bullet(c);
            break;
        case IconKind::Language:
            Language(c);
            break;
        case IconKind::Crosshair:
            Crosshair(c);
            break;
    }
    return ToSprite(c, path);
}

}  // namespace game::art
