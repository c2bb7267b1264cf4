#pragma once
// Resource paths of the interface art that RegisterInterfaceArt (interface_art.h) registers as
// engine::Sprite. Screens load them with Resources::Load<Sprite>(art::kIconGold) or
// UI_Config.LoadSprite, so a misspelt name is a compile error rather than a blank picture.
//
// Sizes are texture pixels; every sprite is 100 pixels per unit, so one pixel is one canvas unit
// of the 1080 × 1920 reference at native size. "9-slice" sprites carry borders: give their Image
// ImageType::Sliced (ui::CreateImage does so by itself) and stretch them to any size.
#include <array>
#include <string_view>

namespace game::art {

// ---- buttons: 9-slice, 128 × 128, corner radius 32, darker 12-pixel bottom edge --------------
// The face colour is in the picture: leave Image.color white. A pressed picture is darker and
// its face sits kButtonPressedSink lower within its edge when drawn with
// Selectable.pressedSink = kButtonPressedSink (the bottom edge then stays where it was).
inline constexpr char kButtonPrimary[] = "UI/Button/Primary";  ///< warm orange #F29E38
inline constexpr char kButtonPrimaryPressed[] = "UI/Button/PrimaryPressed";
inline constexpr char kButtonSecondary[] = "UI/Button/Secondary";  ///< teal #2BA39B
inline constexpr char kButtonSecondaryPressed[] = "UI/Button/SecondaryPressed";
inline constexpr char kButtonDanger[] = "UI/Button/Danger";  ///< red #E0533D
inline constexpr char kButtonDangerPressed[] = "UI/Button/DangerPressed";
inline constexpr char kButtonDisabled[] = "UI/Button/Disabled";  ///< grey
inline constexpr char kButtonDisabledPressed[] = "UI/Button/DisabledPressed";
/// Canvas units a pressed button's face goes down. = 6
inline constexpr float kButtonPressedSink = 6;

// ---- panels and strips -------------------------------------------------------------------------
/// Off-white #F6F3EA card, radius 40, soft shadow; 9-slice 160 × 160. The card's edge lies
/// kCardShadowMargin inside the sides and top of the rectangle and kCardShadowMarginBottom above
/// its bottom (the shadow is drawn there).
inline constexpr char kPanelCard[] = "UI/Panel/Card";
inline constexpr float kCardShadowMargin = 12;
inline constexpr float kCardShadowMarginBottom = 20;
/// Black at 55 % behind panels; plain 8 × 8, stretch it over the screen.
inline constexpr char kPanelBackdrop[] = "UI/Panel/Backdrop";
/// The currency bar's strip: navy, square top (flush with the screen's top), rounded bottom
/// corners, darker bottom edge; 9-slice 128 × 128.
inline constexpr char kPanelTopBar[] = "UI/Panel/TopBar";
/// A counter's pill (dark, translucent, for white numbers); 9-slice 112 × 80, ends fully round.
inline constexpr char kPanelChip[] = "UI/Panel/Chip";
/// Equipment and prize cells: 9-slice 128 × 128 rounded squares with a darker edge.
inline constexpr char kCellOwned[] = "UI/Cell/Owned";    ///< white
inline constexpr char kCellLocked[] = "UI/Cell/Locked";  ///< cool grey
/// A locked equipment card with a padlock, 280 × 280 (the equipment cells' size; not sliced).
inline constexpr char kCellLockedItem[] = "UI/Cell/LockedItem";
/// Selection highlight around a cell: an orange frame, transparent inside; 9-slice 128 × 128.
inline constexpr char kCellSelection[] = "UI/Cell/Selection";
/// The lottery light on a prize slot: a glowing gold frame; 9-slice 160 × 160 (16 of glow
/// around a 128 × 128 cell).
inline constexpr char kCellLight[] = "UI/Cell/Light";
/// Category tabs: 9-slice 128 × 128 like the buttons.
inline constexpr char kTabSelected[] = "UI/Tab/Selected";  ///< orange
inline constexpr char kTabNormal[] = "UI/Tab/Normal";      ///< muted blue-grey
/// Switch backgrounds for the sound and vibration settings: 208 × 104 pills with the knob
/// drawn in (right on a teal track when on, left on grey when off).
inline constexpr char kSwitchOn[] = "UI/Switch/On";
inline constexpr char kSwitchOff[] = "UI/Switch/Off";

// ---- loading bar -------------------------------------------------------------------------------
/// Track: 9-slice 96 × 56 pill, dark with an inner shadow.
inline constexpr char kBarTrack[] = "UI/Bar/Track";
/// Fill: 9-slice 96 × 56 orange pill inset 6 inside the track's shape, with a highlight band.
inline constexpr char kBarFill[] = "UI/Bar/Fill";
/// Slider handle: 96 × 96 white knob with an orange core and a soft shadow.
inline constexpr char kBarHandle[] = "UI/Bar/Handle";

// ---- icons: 128 × 128, transparent background --------------------------------------------------
inline constexpr char kIconGold[] = "UI/Icon/Gold";
inline constexpr char kIconWeaponFragment[] = "UI/Icon/WeaponFragment";    ///< a gear shard
inline constexpr char kIconScopeFragment[] = "UI/Icon/ScopeFragment";      ///< a lens shard
inline constexpr char kIconPendantFragment[] = "UI/Icon/PendantFragment";  ///< a gem shard
inline constexpr char kIconWeapon[] = "UI/Icon/Weapon";                    ///< a rifle
inline constexpr char kIconScope[] = "UI/Icon/Scope";                      ///< a scope tube
inline constexpr char kIconPendant[] = "UI/Icon/Pendant";                  ///< a charm
inline constexpr char kIconSoundOn[] = "UI/Icon/SoundOn";
inline constexpr char kIconSoundOff[] = "UI/Icon/SoundOff";
inline constexpr char kIconVibrationOn[] = "UI/Icon/VibrationOn";
inline constexpr char kIconVibrationOff[] = "UI/Icon/VibrationOff";
inline constexpr char kIconPause[] = "UI/Icon/Pause";
inline constexpr char kIconGift[] = "UI/Icon/Gift";
inline constexpr char kIconEquipment[] = "UI/Icon/Equipment";  ///< a backpack
inline constexpr char kIconClose[] = "UI/Icon/Close";
inline constexpr char kIconArrowLeft[] = "UI/Icon/ArrowLeft";
inline constexpr char kIconArrowRight[] = "UI/Icon/ArrowRight";
inline constexpr char kIconStar[] = "UI/Icon/Star";
inline constexpr char kIconPlay[] = "UI/Icon/Play";
inline constexpr char kIconLock[] = "UI/Icon/Lock";
inline constexpr char kIconCheck[] = "UI/Icon/Check";
inline constexpr char kIconAdvert[] = "UI/Icon/Advert";  ///< a video badge
inline constexpr char kIconHome[] = "UI/Icon/Home";
inline constexpr char kIconRestart[] = "UI/Icon/Restart";
inline constexpr char kIconRefresh[] = "UI/Icon/Refresh";
inline constexpr char kIconBullet[] = "UI/Icon/Bullet";
inline constexpr char kIconCrosshair[] = "UI/Icon/Crosshair";
inline constexpr char kIconLanguage[] = "UI/Icon/Language";  ///< a globe

// ---- the drawing screen ----------------------------------------------------------------------
/// The tutorial hand, 160 × 160: a white glove pointing up-left with its index finger, its tip
/// at kHandFingertip (pixels from the top-left); pressing, a ripple round the tip.
inline constexpr char kDrawHandOpen[] = "UI/Draw/HandOpen";
inline constexpr char kDrawHandPress[] = "UI/Draw/HandPress";
inline constexpr float kHandFingertipX = 34, kHandFingertipY = 22;
/// A palette swatch, 128 × 128: a white disc with a soft rim and a highlight; tint it with the
/// colour (Image.color).
inline constexpr char kDrawSwatch[] = "UI/Draw/Swatch";
/// An eraser, 128 × 128.
inline constexpr char kIconEraser[] = "UI/Icon/Eraser";

// ---- the shooting screen ----------------------------------------------------------------------
/// The start-shooting button, 256 × 256: a round orange face with a darker bottom edge and a
/// white scope reticle on it (a press on it opens the scope).
inline constexpr char kPlayStartShooting[] = "UI/Play/StartShooting";

// ---- effects, title and backgrounds ------------------------------------------------------------
/// A soft gold glow, 128 × 128 (behind prizes; stretch it freely).
inline constexpr char kEffectGlow[] = "UI/Effect/Glow";
/// Light rays, 128 × 128 (the burst of an opening gift; stretch it freely).
inline constexpr char kEffectRays[] = "UI/Effect/Rays";
/// The title emblem, 384 × 384: a crosshair over a pencil stroke. The words "Sketch Shot" are a
/// Text (DejaVu Sans Bold) over or under it.
inline constexpr char kTitleEmblem[] = "UI/Title/Emblem";
/// The loading screen's background, 360 × 640 (stretch it over the screen): a vertical
/// gradient from sky blue to warm cream with a faint pattern.
inline constexpr char kBackgroundLoading[] = "UI/Background/Loading";

// ---- equipment pictures named by the content tables -------------------------------------------
// Weapons 256 × 128 (a rifle side-on), scope and pendant icons 128 × 128; one per record id.
inline constexpr int kEquipmentVariants = 6;
inline constexpr std::array<const char*, kEquipmentVariants> kWeaponSprites = {
    "Sprites/Weapon/Weapon_0", "Sprites/Weapon/Weapon_1", "Sprites/Weapon/Weapon_2",
    "Sprites/Weapon/Weapon_3", "Sprites/Weapon/Weapon_4", "Sprites/Weapon/Weapon_5"};
inline constexpr std::array<const char*, kEquipmentVariants> kScopeIconSprites = {
    "Sprites/Scope/Icon_0", "Sprites/Scope/Icon_1", "Sprites/Scope/Icon_2",
    "Sprites/Scope/Icon_3", "Sprites/Scope/Icon_4", "Sprites/Scope/Icon_5"};
/// The scope view of each scope, 512 × 512, drawn square at the screen's width over the zoomed
/// view (fill the screen around it in black): the mask is opaque outside the round lens (its
/// corners painted) with the tube's rim and a vignette inside it; the reticle is transparent
/// but for its lines, centred on the picture's centre.
inline constexpr std::array<const char*, kEquipmentVariants> kScopeMaskSprites = {
    "Sprites/Scope/Mask_0", "Sprites/Scope/Mask_1", "Sprites/Scope/Mask_2",
    "Sprites/Scope/Mask_3", "Sprites/Scope/Mask_4", "Sprites/Scope/Mask_5"};
inline constexpr std::array<const char*, kEquipmentVariants> kScopeReticleSprites = {
    "Sprites/Scope/Reticle_0", "Sprites/Scope/Reticle_1", "Sprites/Scope/Reticle_2",
    "Sprites/Scope/Reticle_3", "Sprites/Scope/Reticle_4", "Sprites/Scope/Reticle_5"};
/// Side of the scope pictures, pixels; the lens is a circle of kScopeLensRadius about the centre.
inline constexpr int kScopeSpriteSize = 512;
inline constexpr float kScopeLensRadius = 224;
inline constexpr std::array<const char*, kEquipmentVariants> kPendantSprites = {
    "Sprites/Pendant/Pendant_0", "Sprites/Pendant/Pendant_1", "Sprites/Pendant/Pendant_2",
    "Sprites/Pendant/Pendant_3", "Sprites/Pendant/Pendant_4", "Sprites/Pendant/Pendant_5"};

}  // namespace game::art
