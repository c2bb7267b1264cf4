/*
 * Plays a weapon's shot and reload feedback, holding on to the reload source so it can be cut
 * short.
 */
#include "game/world/fp_weapon.h"

#include "game/content/fp_music.h"
#include "game/content/ui_config.h"

namespace game {
using namespace engine;

void FP_Weapon::OnPlay_Shoot() {
    if (ShootAudioClip && FP_Music::instance) FP_Music::instance->OnPlay_Sound(ShootAudioClip);
    if (isShake) UI_Config::PlayShakeType(shakeType);
}

void FP_Weapon::OnPlay_Refresh() {
    RefreshAudioSource = UI_Config::PlaySound(RefreshAudioClip, gameObject(), 1);
}

void FP_Weapon::OnStop_Refresh() {
    // With no sound held, as on a second stop, this finds null and does nothing.
    if (AudioSource* s = RefreshAudioSource.Get()) Destroy(s);
    RefreshAudioSource.Reset();
}

}  // namespace game
