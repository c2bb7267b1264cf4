#pragma once
// The house style of the interface art, shared by the drawing files (not a public header):
// colours, the flat icon look (outline, face, one shadow tone along the bottom, one highlight
// along the top) and the drawing functions each file provides.
#include <memory>

#include "engine/ui/ui.h"
#include "game/art/canvas.h"

namespace game::art {

namespace palette {
inline const Vec4 kNavy = Hex(0x1B2440);
inline const Vec4 kOffWhite = Hex(0xF6F3EA);
inline const Vec4 kOrange = Hex(0xF29E38);
inline const Vec4 kTeal = Hex(0x2BA39B);
inline const Vec4 kGold = Hex(0xF5C542);
inline const Vec4 kRed = Hex(0xE0533D);
inline const Vec4 kWhite = Hex(0xFFFFFF);
inline const Vec4 kGrey = Hex(0xB4BAC6);
}  // namespace palette

/// The tones of one flat icon part.
struct Tones {
    Vec4 face, light, shade, line;
};
/// Tones around a face colour: a lighter highlight, a darker shade and a deep outline leaning
/// towards navy, so every icon shares one outline family.
inline Tones TonesOf(Vec4 face, float light = 0.45f, float shade = 0.22f) {
    const Vec4 s = Darker(face, shade);
    return {face, Lighter(face, light), s, Mix(Darker(face, 0.55f), palette::kNavy, 0.5f)};
}
/// White glyphs (pause, close, arrows …) read on every button colour and on the cards: a white
/// face, a cool grey shade and a navy outline.
inline Tones GlyphTones() {
    return {palette::kWhite, palette::kWhite, Hex(0xC9D2E3), palette::kNavy};
}

/// Line widths of a 128-pixel icon.
inline constexpr float kIconLine = 5.0f;
inline constexpr float kIconRim = 8.0f;

/// The outline of a part: paint all outlines of an icon first so parts that touch share one.
template <typename F>
void PaintOutline(Canvas& c, const Shape<F>& s, const Tones& t, float line = kIconLine) {
    c.Fill(Grow(s, line), t.line);
}
/// The face of a part with its bottom shade and top highlight (no outline).
template <typename F>
void PaintFace(Canvas& c, const Shape<F>& s, const Tones& t, float rim = kIconRim,
               bool shine = true) {
    c.Fill(s, t.face);
    c.Fill(BottomRim(s, rim), t.shade);
    if (shine) c.Fill(TopShine(s, rim * 0.55f, rim * 0.6f), t.light);
}
/// Outline and face together, for a part that stands alone.
template <typename F>
void PaintPart(Canvas& c, const Shape<F>& s, const Tones& t, float rim = kIconRim,
               bool shine = true, float line = kIconLine) {
    PaintOutline(c, s, t, line);
    PaintFace(c, s, t, rim, shine);
}

/// The finished canvas as a sprite (borders left, bottom, right, top in pixels).
std::shared_ptr<engine::Sprite> ToSprite(const Canvas& c, const char* path, Vec4 border = Vec4(0));

// ---- drawing functions (one picture each) -----------------------------------------------------
// ui_sprites.cpp
enum class ButtonLook { Primary, Secondary, Danger, Disabled, TabSelected, TabNormal };
std::shared_ptr<engine::Sprite> DrawButton(const char* path, ButtonLook look, bool pressed);
std::shared_ptr<engine::Sprite> DrawCard(const char* path);
std::shared_ptr<engine::Sprite> DrawBackdrop(const char* path);
std::shared_ptr<engine::Sprite> DrawTopBar(const char* path);
std::shared_ptr<engine::Sprite> DrawChip(const char* path);
std::shared_ptr<engine::Sprite> DrawCell(const char* path, bool owned);
std::shared_ptr<engine::Sprite> DrawCellLockedItem(const char* path);
std::shared_ptr<engine::Sprite> DrawCellSelection(const char* path);
std::shared_ptr<engine::Sprite> DrawCellLight(const char* path);
std::shared_ptr<engine::Sprite> DrawSwitch(const char* path, bool on);
std::shared_ptr<engine::Sprite> DrawBarTrack(const char* path);
std::shared_ptr<engine::Sprite> DrawBarFill(const char* path);
std::shared_ptr<engine::Sprite> DrawBarHandle(const char* path);
std::shared_ptr<engine::Sprite> DrawGlow(const char* path);
std::shared_ptr<engine::Sprite> DrawRays(const char* path);
std::shared_ptr<engine::Sprite> DrawTitleEmblem(const char* path);
std::shared_ptr<engine::Sprite> DrawLoadingBackground(const char* path);

// icons.cpp
enum class IconKind {
    Gold,
    WeaponFragment,
    ScopeFragment,
    PendantFragment,
    Weapon,
    Scope,
    Pendant,
    SoundOn,
    SoundOff,
    VibrationOn,
    VibrationOff,
    Pause,
    Gift,
    Equipment,
    Close,
    ArrowLeft,
    ArrowRight,
    Star,
    Play,
    Lock,
    Check,
    Advert,
    Home,
    Restart,
    Refresh,
    Bullet,
    Crosshair,
    Language
};
std::shared_ptr<engine::Sprite> DrawIcon(const char* path, IconKind kind);

// equipment_icons.cpp: the pictures of the equipment records, by id (0 … 5).
std::shared_ptr<engine::Sprite> DrawWeaponPicture(const char* path, int id);
std::shared_ptr<engine::Sprite> DrawScopePicture(const char* path, int id);
std::shared_ptr<engine::Sprite> DrawPendantPicture(const char* path, int id);
/// Shared with the generic icons: a rifle (designed in 256 × 128), a scope and a charm (each
/// designed in 128 × 128), styled by id, with the design's centre at `centre`, scaled and turned
/// clockwise.
void PaintRifle(Canvas& c, Vec2 centre, float scale, float turnDegrees, int id);
void PaintScopeTube(Canvas& c, Vec2 centre, float scale, float turnDegrees, int id);
void PaintCharm(Canvas& c, Vec2 centre, float scale, int id);

// draw_art.cpp: the drawing screen's hand, palette swatch and eraser.
std::shared_ptr<engine::Sprite> DrawHand(const char* path, bool pressing);
std::shared_ptr<engine::Sprite> DrawSwatch(const char* path);
std::shared_ptr<engine::Sprite> DrawEraserIcon(const char* path);

// play_art.cpp: the shooting screen's start-shooting button.
std::shared_ptr<engine::Sprite> DrawStartShooting(const char* path);

// scope_art.cpp: the scope view of each scope record, by id (0 … 5).
std::shared_ptr<engine::Sprite> DrawScopeMask(const char* path, int id);
std::shared_ptr<engine::Sprite> DrawScopeReticle(const char* path, int id);

}  // namespace game::art
