#pragma once
// The shot's and the level's effects: the bullet and its short bright trail, the muzzle flash,
// the hit mark on a person, the win burst's confetti and the escape marker. Meant for unlit
// materials (they glow in shade as in sun); the trail, flash and mark for transparent ones.
//
// Model space: metres, +Z forward (a bullet flies along +Z; a flash and a mark face -Z, the
// side a camera looking along +Z sees), +Y up.
#include "game/art/world/model.h"

namespace game::art::world {

/// A pointed slug 3 cm long around the origin, along +Z.
ArtModel DrawBullet();
/// A streak tapering from the bullet back along -Z, `length` metres long; two colours, the
/// bright core and a warm glow around it.
ArtModel DrawBulletTrail(float length = 1.2f);
/// A six-pointed flash with a forward cone, about 12 cm across.
ArtModel DrawMuzzleFlash();
/// A bright starburst with a ring, about 16 cm across, facing -Z.
ArtModel DrawHitMark();
/// Number of confetti colours.
inline constexpr int kConfettiColours = 6;
/// One confetti piece in colour `index` (taken modulo kConfettiColours): a small card.
ArtModel DrawConfetti(int index);
/// The marker over the last escape point: a downward arrow over a ring, about 1.4 m tall,
/// its ring on the origin.
ArtModel DrawEscapeMarker();

}  // namespace game::art::world
