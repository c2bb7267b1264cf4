#pragma once
// FP_PlayerPos: a player position of a city. Where the camera stands, what it looks at, and the
// zoom settings of a level played from here.
#include "engine/core/core.h"

namespace game {

class FP_PlayerPos : public engine::Component {
public:
    // ---- Scene settings ----
    /// Where the camera stands.
    engine::Ref<engine::Transform> m_Camera_Tra;
    /// The point it looks at.
    engine::Ref<engine::Transform> m_CameraLook_Tra;
    /// Slide speed of the camera point, metres per second. = 10
    float cameraPosSpeed = 10;
    /// Field of view with the scope closed, degrees. = 100
    float cameraStartView = 100;
    /// Field of view with the scope fully open, degrees. = 20
    float cameraEndView = 20;
    /// Zoom speed, degrees per second. = 600
    float cameraViewSpeed = 600;
};

}  // namespace game
