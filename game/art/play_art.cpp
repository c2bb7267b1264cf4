// The shooting screen's start-shooting button: the one press that brings the scope up, so it is
// the warmest thing on the screen, a round face like the buttons' with the reticle of a scope.
#include "game/art/art_paths.h"
#include "game/art/art_style.h"

namespace game::art {

using namespace palette;

std::shared_ptr<engine::Sprite> DrawStartShooting(const char* path) {
    Canvas c(256, 256);
    const Vec2 mid(128, 124);
    // A soft shadow under the button, its darker bottom edge, then the face.
    c.Fill(Translate(Circle(mid, 112), {0, 10}), Hex(0x000000, 0.25f), 10);
    c.Fill(Circle(mid + Vec2(0, 10), 112), Darker(kOrange, 0.3f));
    c.Fill(Circle(mid, 112), kOrange);
    c.Fill(Subtract(Circle(mid, 112), Translate(Circle(mid, 112), {0, 14})),
           Lighter(kOrange, 0.35f));
    // The reticle: a ring, four ticks that stop short of the centre, and a centre dot.
    const Tones t = GlyphTones();
    auto ring = Ring(mid, 62, 14);
    auto ticks = Union(Capsule(mid + Vec2(0, -98), mid + Vec2(0, -34), 7),
                       Capsule(mid + Vec2(0, 34), mid + Vec2(0, 98), 7),
                       Capsule(mid + Vec2(-98, 0), mid + Vec2(-34, 0), 7),
                       Capsule(mid + Vec2(34, 0), mid + Vec2(98, 0), 7));
    auto glyph = Union(ring, ticks, Circle(mid, 12));
    c.Fill(Grow(glyph, 5), Darker(kOrange, 0.45f));
    c.Fill(glyph, t.face);
    c.Fill(BottomRim(glyph, 4), t.shade);
    return ToSprite(c, path);
}

}  // namespace game::art
