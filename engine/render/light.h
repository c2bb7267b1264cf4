#pragma once
// Light: the scene's directional light (the first enabled one lights the scene). It shines
// along its transform's forward axis. RenderSettings: ambient light and linear fog.
#include <vector>

#include "engine/core/core.h"

namespace engine {

class Light : public Component {
public:
    ~Light() override;

    /// RGB in [0, 1] (alpha ignored). = warm white
    Vec4 color{1.0f, 0.96f, 0.88f, 1};
    /// Multiplies the colour. [Limit: >= 0] = 1
    float intensity = 1;

    /// The direction the light travels in world space (the transform's forward).
    Vec3 direction() const;

    /// The light that lights the scene: the first enabled one; null when none.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};

/// Scene-wide lighting and fog. Plain values; Reset() restores the defaults.
struct RenderSettings {
    /// Added to every lit surface (RGB in [0, 1]). = soft blue-grey
    static inline Vec4 ambientLight{0.42f, 0.45f, 0.52f, 1};
    /// Linear fog by distance from the camera. = off
    static inline bool fog = false;
    static inline Vec4 fogColor{0.58f, 0.76f, 0.92f, 1};
    /// Metres where fog starts and where it is complete. = 40, 160
    static inline float fogStartDistance = 40;
    static inline float fogEndDistance = 160;

    static void Reset();
};

}  // namespace engine
