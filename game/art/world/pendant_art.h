#pragma once
// The six pendants of the pendant table: small charms on a short cord that hang from a rifle
// and swing. Each has its own silhouette (star, die, crystal, cartridge, clover, bear).
//
// Model space: metres, the origin at the top of the cord (the point it hangs from), the charm
// below it along -Y; about 4 to 5 cm from top to bottom.
#include "game/art/world/model.h"

namespace game::art::world {

/// Number of pendant designs; pendant id n uses design n % kPendantDesigns.
inline constexpr int kPendantDesigns = 6;

struct PendantArt {
    ArtModel model;
    /// Metres from the hanging point to the charm's centre: the pendulum's length.
    float length = 0;
    const char* name = "";
};

/// Draws pendant design `design` (taken modulo kPendantDesigns; negatives as 0). Pure.
PendantArt DrawPendant(int design);

}  // namespace game::art::world
