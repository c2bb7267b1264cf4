/*
 * Relays a bullet's hit on one body part to the person's FP_Enemy, adding which part was struck.
 */
#include "game/world/fp_enemy_collision.h"

#include "game/world/fp_enemy.h"

namespace game {

void FP_EnemyCollision::OnCollision(float harm, engine::Vec3 collisPos) {
    engine::GameObject* person = parent.Get();
    if (!person) return;
    if (FP_Enemy* enemy = person->GetComponent<FP_Enemy>())
        enemy->OnCollisionCoupleBack(gameObject(), harm, collisPos);
}

}  // namespace game
