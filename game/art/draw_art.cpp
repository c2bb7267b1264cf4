// The drawing screen's pictures: the tutorial hand (pointing, and pressing with a ripple), the
// palette swatch that is tinted with each colour, and the eraser.
#include "game/art/art_paths.h"
#include "game/art/art_style.h"

namespace game::art {

using namespace palette;

std::shared_ptr<engine::Sprite> DrawHand(const char* path, bool pressing) {
    Canvas c(160, 160);
    const Vec2 tip(kHandFingertipX, kHandFingertipY);
    const Tones glove = GlyphTones();
    if (pressing) {
        c.Fill(Ring(tip, 20, 5), Hex(0xFFFFFF, 0.85f));
        c.Fill(Ring(tip, 20, 9), Hex(0x1B2440, 0.25f), 3);
    }
    // Designed pointing straight up with the tip at (60, 26), then turned to point up-left.
    const Vec2 pivot(60, 26);
    auto place = [&](const auto& s) { return Translate(Rotate(s, pivot, -28), tip - pivot); };
    auto finger = place(Capsule({60, 26}, {60, 86}, 13));
    auto palm = place(RoundBox({78, 104}, {34, 32}, 18));
    auto knuckles = place(Union(Capsule({84, 78}, {84, 92}, 11), Capsule({104, 84}, {104, 96}, 10),
                                Capsule({120, 92}, {118, 104}, 9)));
    auto thumb = place(Capsule({46, 104}, {34, 84}, 11));
    auto cuff = place(RoundBox({80, 142}, {30, 10}, 5));
    auto hand = Union(finger, palm, knuckles, thumb);
    c.Fill(Translate(Grow(Union(hand, cuff), kIconLine), {4, 6}), Hex(0x000000, 0.18f), 6);
    PaintOutline(c, Union(hand, cuff), glove);
    PaintFace(c, hand, glove);
    PaintFace(c, cuff, TonesOf(kOrange));
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawSwatch(const char* path) {
    Canvas c(128, 128);
    const Vec2 mid(64, 64);
    c.Fill(Translate(Circle(mid, 50), {0, 4}), Hex(0x000000, 0.22f), 6);
    c.Fill(Circle(mid, 52), Hex(0xFFFFFF));
    c.Fill(Circle(mid, 44), Hex(0xEDEDED));  // the tinted paint, a little darker than the rim
    c.Fill(Subtract(Circle(mid, 44), Translate(Circle(mid, 44), {-8, 10})), Hex(0xFFFFFF, 0.5f));
    return ToSprite(c, path);
}

std::shared_ptr<engine::Sprite> DrawEraserIcon(const char* path) {
    Canvas c(128, 128);
    const Vec2 mid(64, 64);
    auto block = Rotate(RoundBox(mid, {46, 24}, 8), mid, -35);
    auto sleeve = Rotate(RoundBox(mid + Vec2(18, 0), {28, 24}, 6), mid, -35);
    const Tones pink = TonesOf(Hex(0xF28DB2)), blue = TonesOf(Hex(0x4F8FF0));
    PaintOutline(c, block, pink);
    PaintFace(c, block, pink);
    c.Fill(Intersect(block, sleeve), blue.face);
    c.Fill(Intersect(BottomRim(block, kIconRim), sleeve), blue.shade);
    c.Fill(Capsule({24, 108}, {70, 108}, 3), Hex(0x1B2440, 0.35f));
    return ToSprite(c, path);
}

}  // namespace game::art
