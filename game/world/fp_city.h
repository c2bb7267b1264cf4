#pragma once
// FP_City: a component of every city template. It offers the city's numbered player positions
// (each with FP_PlayerPos) and spawn positions (each with FP_EnemyPos), and while it is enabled
// its walkable ground is the navigation mesh that persons walk.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"

namespace game {

class FP_City : public engine::Component {
public:
    /// Scene setting: its children are the player positions.
    engine::Ref<engine::Transform> m_Player_Pos_Tra;
    /// Scene setting: its children are the spawn positions.
    engine::Ref<engine::Transform> m_Enemy_Pos_Tra;
    /// The player positions in child order: index = a target's playerPosID.
    std::vector<engine::Ref<engine::GameObject>> m_Player_Pos_List;
    /// The spawn positions in child order: index = an entry of a target's enemyPosIDs.
    std::vector<engine::Ref<engine::GameObject>> m_Enemy_Pos_List;
    /// Scene setting: the city's navigation mesh (made current while the city is enabled).
    std::shared_ptr<engine::NavMesh> navMesh;

    /// Empties both lists, then fills them with the children of the two containers in order.
    void Init();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
