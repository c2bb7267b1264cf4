#pragma once
// CityLook: the light, fog and sky of a city, applied to the scene's light and main camera while
// the city is in place.
#include "engine/core/core.h"

namespace game {

class CityLook : public engine::Component {
public:
    engine::Vec4 sky{0.6f, 0.78f, 0.92f, 1};
    engine::Vec4 fog{0.7f, 0.82f, 0.9f, 1};
    /// Metres where fog starts and where it is complete. = 50, 160
    float fogStart = 50, fogEnd = 160;
    engine::Vec4 ambient{0.45f, 0.47f, 0.52f, 1};
    engine::Vec4 sun{1, 0.96f, 0.88f, 1};
    /// The sun's Euler angles, degrees.
    engine::Vec3 sunEuler{50, -30, 0};
    float sunIntensity = 1;

    void OnEnable() override { Apply(); }
    /// Puts the look on the scene's light, fog and main camera.
    void Apply() const;
};

}  // namespace game
