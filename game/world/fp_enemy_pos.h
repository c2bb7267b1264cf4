#pragma once
// FP_EnemyPos: a spawn position of a city. A person set up here starts at EnemyPos_Tra, patrols
// the patrol points in order (cyclically), and once alerted runs the escape points in order.
#include <vector>

#include "engine/core/core.h"
#include "game/world/world_types.h"

namespace game {

class FP_EnemyPos : public engine::Component {
public:
    /// Behaviour state after set-up. = Patrol
    EnemyState startState = EnemyState::Patrol;
    /// Behaviour state when alerted. = RunAway
    EnemyState combatState = EnemyState::RunAway;
    /// Patrol points, visited in order, cyclically; may be empty (the person then stands).
    std::vector<engine::Ref<engine::Transform>> PatrolTargetPos_Tra;
    /// Escape points, visited in order, cyclically; may be empty.
    std::vector<engine::Ref<engine::Transform>> RunTargetPos_Tra;
    /// Not read at run time.
    engine::Ref<engine::Transform> HostagePos_Tra;
    /// The spawn point; the city keeps it on the first patrol point.
    engine::Ref<engine::Transform> EnemyPos_Tra;
    /// Not read (the person's own standTime is used). = 2
    float standTime = 2;
};

}  // namespace game
