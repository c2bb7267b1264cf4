#pragma once
// A small scene that exercises the engine pieces together until the game's own scene exists.
#include "engine/core/core.h"

namespace app {

/// Builds the demo under the current scene; returns its root.
engine::GameObject* BuildDemoScene();

}  // namespace app
