#pragma once
// Award type codes: what a prize pays (the gift slots, the gain panel, the award fly-in). The
// gift table and the profile hold them as these integers; the equipment categories use the
// fragment codes 2, 3 and 4 for weapons, scopes and pendants.
namespace game::award_type {

// Unscoped on purpose: the codes are read, stored and compared as plain integers.
enum Code : int {
    Gold = 0,           ///< gold coins
    ShownOnly = 1,      ///< shown, pays nothing
    WeaponDebris = 2,   ///< weapon fragments
    ScopeDebris = 3,    ///< scope fragments
    PendantDebris = 4,  ///< pendant fragments
    Weapon = 50,        ///< a whole weapon, by id
    Scope = 60,         ///< a whole scope, by id
    Pendant = 70,       ///< a whole pendant, by id
};

/// Weapon, scope or pendant fragments (2, 3, 4).
constexpr bool IsFragments(int type) {
    return type >= WeaponDebris && type <= PendantDebris;
}
/// A whole item by id (50, 60, 70).
constexpr bool IsWholeItem(int type) {
    return type == Weapon || type == Scope || type == Pendant;
}

}  // namespace game::award_type
