#pragma once
// AnimDeath: removes a short-lived effect object LifeTime seconds after it is enabled.
#include "engine/core/core.h"

namespace game {

class AnimDeath : public engine::Component {
public:
    /// Seconds of game time the object lives once enabled. = 2
    float LifeTime = 2;
    /// Seconds since it was enabled.
    float curTime = 0;
    bool isStart = false;

    void OnEnable() override { Init(); }
    void Update() override;
    /// Starts the clock again, as enabling the object does.
    void Init() {
        curTime = 0;
        isStart = true;
    }
};

}  // namespace game
