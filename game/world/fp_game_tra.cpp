/*
 * Empties the bullet and person holders, which OnCreatLevel does before it builds the next level.
 */
#include "game/world/fp_game_tra.h"

namespace game {
using namespace engine;

namespace {
void ClearChildren(Transform* holder) {
    if (!holder) return;
    // Walks a copy, since detaching a child changes the holder's own list during the loop.
    std::vector<Transform*> children = holder->children();
    for (Transform* child : children) {
        child->SetParent(nullptr);
        Destroy(child->gameObject());
    }
}
}  // namespace

void FP_GameTra::Init() {
    ClearChildren(m_PlayerBullet_Tra.Get());
    ClearChildren(m_EnemyBullet_Tra.Get());
    ClearChildren(m_Enemy_Tra.Get());
    ClearChildren(m_DeathEnemy_Tra.Get());
    ClearChildren(m_Person_Tra.Get());
}

}  // namespace game
