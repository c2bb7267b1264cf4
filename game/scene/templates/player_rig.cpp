#include "game/scene/templates/player_rig.h"

#include "engine/anim/anim.h"
#include "engine/physics/physics.h"
#include "game/scene/templates/equipment_templates.h"
#include "game/tables/static_data.h"
#include "game/world/fp_camera_pos.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "game/world/fp_weapon_pose.h"

namespace game::scene {
using namespace engine;

namespace {
Transform* Point(const char* name, Transform* parent, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(parent->gameObject()->layer());
    go->transform()->SetLocalPosition(at);
    return go->transform();
}
}  // namespace

PlayerRig BuildPlayerRig(GameObject* cameraObj) {
    PlayerRig out;
    GameObject* rigObj = GameObject::Create("FP_CameraPos", nullptr, false);
    auto* rig = rigObj->AddComponent<FP_CameraPos>();
    rig->m_CamerStartPos_Tra = Point("CamerStartPos", rigObj->transform(), {0, 0, 0});
    rig->m_CurCamerPos_Tra = Point("CurCamerPos", rigObj->transform(), {0, 0, 0});
    rig->m_CamerEndPos_Tra = Point("CamerEndPos", rigObj->transform(), {0, 0, 10});
    rig->m_Camer_Obj = cameraObj;
    if (cameraObj) {
        auto* follow = cameraObj->GetComponent<FP_CameraFollow>();
        if (!follow) follow = cameraObj->AddComponent<FP_CameraFollow>();
        follow->point = rig->m_CurCamerPos_Tra;
    }

    // The player stands at the camera; the weapon is held low on the right, in front, so that
    // its barrel points into the view. Its pose eases between lowered and raised from there.
    GameObject* playerObj = GameObject::Create("FP_Player", nullptr, false);
    playerObj->SetLayer(Physics::NameToLayer(StaticData::Player));
    playerObj->AddComponent<Animator>();
    auto* player = playerObj->AddComponent<FP_Player>();
    Transform* weaponPos = Point("WeaponPos", playerObj->transform(), {0.2f, -0.3f, 0.5f});
    // Pointed a little right of and below the view's centre: a long barrel would otherwise run
    // into the middle of the picture, where the player aims.
    weaponPos->SetLocalEulerAngles({3, 3, 0});
    weaponPos->gameObject()->AddComponent<FP_WeaponPose>();
    player->m_WeaponPos_Tra = weaponPos;
    // Bullets start a little below and right of the view's centre, so that their trails run
    // into the picture towards the point aimed at.
    player->m_MuzzlePos_Tra = Point("MuzzlePos", playerObj->transform(), {0.1f, -0.1f, 0.8f});
    player->m_PendantPos_Tra = Point("PendantPos", playerObj->transform(), {0.2f, -0.36f, 0.8f});
    player->muzzleFlashPrefab = ObjTemplate{kMuzzleFlashTemplate};
    if (FP_Game::instance) FP_Game::instance->m_Player_Obj = playerObj;

    rigObj->SetActive(true);
    playerObj->SetActive(true);
    out.rig = rig;
    out.player = player;
    return out;
}

}  // namespace game::scene
