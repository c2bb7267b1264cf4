#pragma once
// ProfileCommit: a change of several profile keys made as one commit of the preference store,
// so a kill at any instant leaves the profile wholly before or wholly after the change.
//
//   { ProfileCommit commit; UserData::SubWeaponDebris(price); UserData::SetUnlockWeapon(id, 1); }
//
// Scopes nest; the outermost one commits when it ends.
#include "engine/prefs/prefs.h"

namespace game {

using ProfileCommit = engine::PrefsTransaction;

}  // namespace game
