#pragma once
// The six rifles of the weapon table, low-poly and side by side distinct in silhouette: length,
// stock, magazine and barrel differ from rifle to rifle, and each has its own palette.
//
// Model space: metres, +Z along the barrel towards the muzzle, +Y up, the origin at the
// trigger. A rifle is about 0.9 to 1.3 m long.
#include "game/art/world/model.h"

namespace game::art::world {

/// Number of rifle designs; weapon id n uses design n % kRifleDesigns.
inline constexpr int kRifleDesigns = 6;

struct RifleArt {
    ArtModel model;
    /// The end of the barrel: where a shot leaves and the flash shows.
    Vec3 muzzle{0};
    /// Where a pendant hangs (its cord's top).
    Vec3 pendantPoint{0};
    /// One word for the design, for tools and test messages.
    const char* name = "";
};

/// Draws rifle design `design` (taken modulo kRifleDesigns; negatives as 0). Pure: the same
/// design gives the same mesh on every call.
RifleArt DrawRifle(int design);

}  // namespace game::art::world
