#pragma once
// FP_Player: the unseen marksman at the camera. Carries the equipped weapon and the pendant on
// it, raises and lowers them as the scope closes and opens, plays the weapon's sounds and fires
// bullets. One in the scene (FP_Player::instance).
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/tables/content_tables.h"
#include "game/world/fp_person.h"

namespace game {

class FP_Weapon;

class FP_Player : public FP_Person {
public:
    /// The player; null when none is alive.
    static inline FP_Player* instance = nullptr;
    /// Animation flag of the reload pose.
    static constexpr const char* Anim_Refresh = "IsRefresh";
    /// Animation flag of the raised weapon.
    static constexpr const char* Anim_Show = "IsShow";

    // ---- Scene settings ----
    /// Weapon anchor: the weapon object is placed under it.
    engine::Ref<engine::Transform> m_WeaponPos_Tra;
    /// Muzzle point: every bullet starts here.
    engine::Ref<engine::Transform> m_MuzzlePos_Tra;
    /// Pendant anchor used when the weapon has none of its own.
    engine::Ref<engine::Transform> m_PendantPos_Tra;
    /// Shown at the weapon's muzzle for each shot; empty: no flash.
    ObjTemplate muzzleFlashPrefab;

    // ---- State ----
    /// The weapon's own muzzle point when it has one, else m_MuzzlePos_Tra; not read.
    engine::Ref<engine::Transform> muzzlePos_Tra;
    /// The pendant anchor in use.
    engine::Ref<engine::Transform> pendantPos_Tra;
    /// The bullet template in use, chosen at arming.
    ObjTemplate bulletPrefab;
    /// From the weapon record: metres per second, harm, magazine size, reload seconds.
    float bulletSpeed = 100;
    float attack = 100;
    int bulletNum = 0;
    float refreshTime = 0;
    /// Id of the weapon shown. = -1
    int weaponID = -1;
    engine::Ref<engine::GameObject> m_Weapon_Obj;
    /// Id of the pendant shown; negative means none. = -1
    int pendantID = -1;
    engine::Ref<engine::GameObject> m_Pendant_Obj;
    /// The player's animation controller, taken at creation.
    engine::Ref<engine::Animator> animator;

    FP_Player() {
        blood = 100;
        walkSpeed = 1;
        runSpeed = 2;
    }

    void Awake() override;
    void OnDestroy() override;

    /// Idle, armed from the profile, reload pose off.
    void Init();
    /// Arms the equipped weapon (a new object only when the weapon changed or none is shown),
    /// reads its record, picks the bullet, then the pendant.
    void OnInit_Weapon();
    /// Hangs the equipped pendant on the current pendant anchor.
    void OnInit_Pendant();
    /// Raises the weapon and shows it (arming when there is none) and the pendant.
    void OnShow_Weapon_True();
    /// Shows the weapon (arming when there is none) and the pendant (arming one when none).
    void OnShow_Weapon_True_2();
    /// Lowers the weapon, then hides weapon and pendant 0.6 seconds later.
    void OnShow_Weapon_False();
    /// Hides weapon and pendant at once.
    void OnShow_Weapon_False_2();
    /// The weapon's shot sound and vibration.
    void OnPlaySound_ShootBullet();
    /// Fires one bullet from the muzzle point towards endPos. `isWin` is not read.
    void OnLaunch(engine::Vec3 endPos, bool isWin);
    /// The reload pose on (it holds 0.5 seconds at least), and off.
    void OnRefreshBullet_True();
    void OnRefreshBullet_False();
    /// The weapon's reload sound, started and stopped.
    void OnPlaySound_RefreshBullet();
    void OnStopSound_RefreshBullet();

    /// The weapon's FP_Weapon, or null.
    FP_Weapon* weapon() const;

private:
    engine::Sequence IOnShow_Weapon_False();
    engine::Sequence IOnRefreshBullet_True();
    void SetShown(bool weaponShown, bool pendantShown);
    void SetFlag(const char* name, bool value);
    engine::SequenceId lowering_ = 0;
};

}  // namespace game
