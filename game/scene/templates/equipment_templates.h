#pragma once
// The templates of the marksman's side: the six weapons and six pendants of the equipment
// tables, the bullets, the shot's and the level's effects, and the award fly-in icons, each
// registered by resource path.
#include <array>

namespace game::scene {

/// "Prefabs/Weapon/Weapon_<id>", "Prefabs/Pendant/Pendant_<id>" for ids 0..5.
inline constexpr int kEquipmentTemplates = 6;
/// The bullet every weapon without its own fires (the level controller's player bullet).
inline constexpr char kPlayerBulletTemplate[] = "Prefabs/Bullet/PlayerBullet";
/// The heavy rifle's own bullet: a larger slug with a hotter trail.
inline constexpr char kHeavyBulletTemplate[] = "Prefabs/Bullet/HeavyBullet";
inline constexpr char kMuzzleFlashTemplate[] = "Prefabs/Effect/MuzzleFlash";
inline constexpr char kHitMarkTemplate[] = "Prefabs/Effect/HitMark";
inline constexpr char kWinEffectTemplate[] = "Prefabs/Effect/Win";
inline constexpr char kEscapeMarkerTemplate[] = "Prefabs/Effect/RunAway";
/// Award fly-in icons by award type 0..4 (gold, shown only, weapon, scope, pendant fragments).
inline constexpr std::array<const char*, 5> kAwardIconTemplates = {
    "Prefabs/Award/Award_0", "Prefabs/Award/Award_1", "Prefabs/Award/Award_2",
    "Prefabs/Award/Award_3", "Prefabs/Award/Award_4"};
/// The award pictures by type 0..4 (interface art paths).
const std::array<const char*, 5>& AwardSpritePaths();

/// Registers every template above. A copy is inactive until activated (except the award icons,
/// which the fly-in activates), at its parent's origin.
void RegisterEquipmentTemplates();

}  // namespace game::scene
