#pragma once
// The marksman's side of the scene: the camera rig with its three points, the player with its
// weapon, muzzle and pendant anchors, and the main camera put on the rig. What a scene file
// would hold for them; the game's scene and the world's tests build it the same way.
#include "engine/core/core.h"

namespace game {
class FP_CameraPos;
class FP_Player;
}  // namespace game

namespace game::scene {

struct PlayerRig {
    FP_CameraPos* rig = nullptr;
    FP_Player* player = nullptr;
};

/// Builds the rig and the player at the world origin, the camera following the rig's current
/// point. The player is the level controller's m_Player_Obj when one exists.
PlayerRig BuildPlayerRig(engine::GameObject* cameraObj);

}  // namespace game::scene
