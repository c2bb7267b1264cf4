#pragma once
// The level world's part of the scene: the holders, the level controller with its templates
// and award art, the camera rig and the player, and the templates they build from.
#include "engine/core/core.h"

namespace game::scene {

struct LevelWorld {
    engine::GameObject* holders = nullptr;     ///< FP_GameTra
    engine::GameObject* controller = nullptr;  ///< FP_Game
};

/// Registers the world's templates and builds the level world in the current scene, the main
/// camera on the rig. Wires the progression panels' world hooks to the level controller.
LevelWorld BuildLevelWorld(engine::GameObject* cameraObj);

}  // namespace game::scene
