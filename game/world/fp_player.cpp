/*
 * Arms the player from the profile and drives what is seen and heard of the weapon. Init leads to
 * OnInit_Weapon, which settles the weapon object, its figures and the bullet template, and then to
 * OnInit_Pendant, which needs the weapon's anchor. The show and hide calls share lowering_, the
 * pending delayed hide, while OnLaunch uses the bullet template and figures chosen at arming.
 */
#include "game/world/fp_player.h"

#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/world/fp_bullet.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_weapon.h"

namespace game {
using namespace engine;

void FP_Player::Awake() {
    instance = this;
    animator = gameObject()->GetComponent<Animator>();
}

void FP_Player::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FP_Player::SetFlag(const char* name, bool value) {
    // Without an animator the flags are dropped, and the rest of the player works on.
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

FP_Weapon* FP_Player::weapon() const {
    GameObject* w = m_Weapon_Obj.Get();
    return w ? w->GetComponent<FP_Weapon>() : nullptr;
}

void FP_Player::Init() {
    // Adopts the anchor's third child as the weapon in hand. OnInit_Weapon keeps it only if
    // weaponID already equals the equipped id, and otherwise replaces it.
    if (Transform* anchor = m_WeaponPos_Tra.Get(); anchor && anchor->childCount() > 2)
        m_Weapon_Obj = anchor->GetChild(2)->gameObject();
    SetPersonState(PersonState::Idle);
    OnInit_Weapon();
    SetFlag(Anim_Refresh, false);
}

void FP_Player::OnInit_Weapon() {
    const int equipped = UserData::GetRecentWeapon();
    const WeaponData* record = UI_Config::GetWeaponData(equipped);
    // The object test also makes a failed arming repeat: weaponID is stored even when no weapon
    // could be made, but the empty reference brings the next call back in here.
    if (!m_Weapon_Obj || weaponID != equipped) {
        weaponID = equipped;
        if (GameObject* old = m_Weapon_Obj.Get()) {
            // Out of the anchor at once, so that nothing counts it among the anchor's children
            // before it is freed at the end of the frame.
            old->transform()->SetParent(nullptr, true);
            Destroy(old);
        }
        m_Weapon_Obj.Reset();
        if (!record) {
            Log::Warning("FP_Player: no weapon record with id ", equipped, "; no weapon shown");
        } else if (auto prefab = UI_Config::LoadObj(record->prefab)) {
            if (GameObject* w = prefab->Instantiate(m_WeaponPos_Tra.Get())) {
                w->transform()->SetLocalPosition({0, 0, 0});
                w->SetActive(true);
                m_Weapon_Obj = w;
            }
        } else {
            Log::Warning("FP_Player: weapon ", equipped, " names no template at \"", record->prefab,
                         "\"");
        }
    }
    // Read even when the object is kept. With no record, the figures of the previous weapon stay.
    if (record) {
        bulletNum = record->bulletNum;
        refreshTime = float(record->refreshTime);
        attack = float(record->attack);
        bulletSpeed = float(record->bulletSpeed);
    }
    FP_Weapon* w = weapon();
    muzzlePos_Tra = w && w->m_MuzzlePos_Tra ? w->m_MuzzlePos_Tra : m_MuzzlePos_Tra;
    // A weapon with its own bullet wins over the game's shared one. With neither, the empty
    // template makes OnLaunch warn instead of firing.
    if (w && w->HasOwnBullet())
        bulletPrefab = w->bulletPrefab;
    else
        bulletPrefab = FP_Game::instance ? FP_Game::instance->playerBulletPrefab : ObjTemplate{};
    OnInit_Pendant();
}

void FP_Player::OnInit_Pendant() {
    FP_Weapon* w = weapon();
    // Read afresh at each call, because a new weapon brings its own anchor.
    pendantPos_Tra = w && w->m_PendantPos_Tra ? w->m_PendantPos_Tra : m_PendantPos_Tra;
    const int equipped = UserData::GetRecentPendant();
    // Only "none shown and none equipped" ends early, as with -1 and -1. An equipped pendant is
    // hung anew even when its id is unchanged, since the weapon it hung on may have been replaced.
    if (pendantID < 0 && pendantID == equipped) return;
    pendantID = equipped;
    if (GameObject* old = m_Pendant_Obj.Get()) {
        old->transform()->SetParent(nullptr, true);
        Destroy(old);
    }
    m_Pendant_Obj.Reset();
    if (equipped < 0) return;
    const PendantData* record = UI_Config::GetPendantData(equipped);
    if (!record) {
        Log::Warning("FP_Player: no pendant record with id ", equipped, "; no pendant shown");
        return;
    }
    auto prefab = UI_Config::LoadObj(record->prefab);
    if (!prefab) {
        Log::Warning("FP_Player: pendant ", equipped, " names no template at \"", record->prefab,
                     "\"");
        return;
    }
    if (GameObject* p = prefab->Instantiate(pendantPos_Tra.Get())) {
        p->transform()->SetLocalPosition({0, 0, 0});
        // It shows with the weapon it hangs on.
        GameObject* w = m_Weapon_Obj.Get();
        // Arming can happen while the weapon is hidden, and a pendant made active then would hang
        // in view alone.
        p->SetActive(w ? w->activeSelf() : true);
        m_Pendant_Obj = p;
    }
}

void FP_Player::SetShown(bool weaponShown, bool pendantShown) {
    if (GameObject* w = m_Weapon_Obj.Get()) w->SetActive(weaponShown);
    if (GameObject* p = m_Pendant_Obj.Get()) p->SetActive(pendantShown);
}

void FP_Player::OnShow_Weapon_True() {
    // Showing again cancels a lowering that has not hidden the weapon yet.
    StopSequence(lowering_);
    SetFlag(Anim_Show, true);
    // Arming also hangs the pendant, so both exist before SetShown runs.
    if (!m_Weapon_Obj) OnInit_Weapon();
    SetShown(true, true);
}

// Unlike OnShow_Weapon_True, this leaves the Anim_Show flag alone and hangs a missing pendant even
// when the weapon is already there.
void FP_Player::OnShow_Weapon_True_2() {
    StopSequence(lowering_);
    if (!m_Weapon_Obj) OnInit_Weapon();
    if (!m_Pendant_Obj) OnInit_Pendant();
    SetShown(true, true);
}

void FP_Player::OnShow_Weapon_False() {
    // Restarts the 0.6 seconds at each call. An older sequence left running would hide the weapon
    // early and could no longer be cancelled through lowering_.
    StopSequence(lowering_);
    lowering_ = StartSequence(IOnShow_Weapon_False());
}

Sequence FP_Player::IOnShow_Weapon_False() {
    SetFlag(Anim_Show, false);
    // Leaves the lowering pose time to play before the objects vanish.
    co_await WaitForSeconds(0.6f);
    SetShown(false, false);
}

void FP_Player::OnShow_Weapon_False_2() {
    SetShown(false, false);
}

void FP_Player::OnPlaySound_ShootBullet() {
    if (FP_Weapon* w = weapon()) w->OnPlay_Shoot();
}

void FP_Player::OnLaunch(Vec3 endPos, bool isWin) {
    (void)isWin;
    Transform* muzzle = m_MuzzlePos_Tra.Get();
    // Bullets start at the player's own muzzle point, not the weapon's, and at the player itself
    // when that point is not set.
    const Vec3 start = muzzle ? muzzle->position() : transform()->position();
    Transform* holder =
        FP_GameTra::instance ? FP_GameTra::instance->m_PlayerBullet_Tra.Get() : nullptr;
    if (!bulletPrefab.path.empty()) {
        if (GameObject* b = bulletPrefab.Instantiate(holder)) {
            b->transform()->SetPosition(start);
            b->SetActive(true);
            if (auto* bullet = b->GetComponent<FP_Bullet>())
                bullet->Init(0, start, endPos, bulletSpeed, attack);
        }
    } else {
        Log::Warning("FP_Player: no bullet template to fire");
    }
    // The flash shows with the weapon: at its own muzzle, hidden with it while the scope is up.
    FP_Weapon* w = weapon();
    // A non-null w was reached through m_Weapon_Obj, so that reference can be followed here. The
    // activity test stops a hidden weapon from spawning a flash.
    if (w && w->m_MuzzlePos_Tra && !muzzleFlashPrefab.path.empty() &&
        m_Weapon_Obj->activeInHierarchy())
        if (GameObject* flash = muzzleFlashPrefab.Instantiate(w->m_MuzzlePos_Tra.Get())) {
            flash->transform()->SetLocalPosition({0, 0, 0});
            flash->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
            flash->SetActive(true);
        }
}

void FP_Player::OnRefreshBullet_True() {
    StartSequence(IOnRefreshBullet_True());
}

Sequence FP_Player::IOnRefreshBullet_True() {
    // The flag stays on after this sequence ends, until OnRefreshBullet_False or Init clears it.
    SetFlag(Anim_Refresh, true);
    co_await WaitForSeconds(0.5f);
}

void FP_Player::OnRefreshBullet_False() {
    SetFlag(Anim_Refresh, false);
}

void FP_Player::OnPlaySound_RefreshBullet() {
    if (FP_Weapon* w = weapon()) w->OnPlay_Refresh();
}

void FP_Player::OnStopSound_RefreshBullet() {
    if (FP_Weapon* w = weapon()) w->OnStop_Refresh();
}

}  // namespace game
