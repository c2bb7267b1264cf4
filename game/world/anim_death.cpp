/*
 * Adds up frame time while isStart holds, then destroys its own object once.
 */
#include "game/world/anim_death.h"

namespace game {

void AnimDeath::Update() {
    if (!isStart) return;
    curTime += engine::Time::deltaTime();
    if (LifeTime <= curTime) {
        isStart = false;
        engine::Destroy(gameObject());
    }
}

}  // namespace game
