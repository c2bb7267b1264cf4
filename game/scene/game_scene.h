#pragma once
// The game's scene: what a scene file would hold. Builds the camera and light, the event system,
// the sound board, the analytics object and the user-interface root with every panel, sets the
// scene settings, and starts the game on it.
#include <string>

#include "engine/core/core.h"
#include "game/content/startup.h"

namespace game::scene {

struct GameSceneResult {
    /// The start-up's outcome; when not ok, `error` is the one line to print.
    StartUpResult startUp;
    engine::GameObject* uiRoot = nullptr;
};

/// Builds everything in the current scene and runs the start-up (content, language, profile).
GameSceneResult BuildGameScene();

}  // namespace game::scene
