#pragma once
// FP_Weapon: on each weapon template. Its shot sound and vibration, its reload sound, its own
// bullet (when it has one), and the points where shots leave and a pendant hangs.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/tables/content_tables.h"

namespace game {

class FP_Weapon : public engine::Component {
public:
    // ---- Template settings ----
    /// This weapon's own bullet; empty: the level controller's player bullet is fired.
    ObjTemplate bulletPrefab;
    /// Shot sound. = none
    std::shared_ptr<engine::AudioClip> ShootAudioClip;
    /// Reload sound. = none
    std::shared_ptr<engine::AudioClip> RefreshAudioClip;
    /// Vibration kind of a shot (UI_Config::PlayShakeType). = 0
    int shakeType = 0;
    /// Whether a shot vibrates. = true
    bool isShake = true;
    /// The muzzle: where shots leave. = none
    engine::Ref<engine::Transform> m_MuzzlePos_Tra;
    /// Where a pendant hangs on this weapon. = none
    engine::Ref<engine::Transform> m_PendantPos_Tra;

    /// The reload sound in play, or null.
    engine::Ref<engine::AudioSource> RefreshAudioSource;

    /// Whether this weapon names a bullet of its own.
    bool HasOwnBullet() const { return !bulletPrefab.path.empty(); }

    /// Plays the shot sound (when set), then vibrates (when isShake).
    void OnPlay_Shoot();
    /// Plays the reload sound once on this weapon's object (nothing with sound off).
    void OnPlay_Refresh();
    /// Stops the reload sound in play, if any.
    void OnStop_Refresh();
};

}  // namespace game
