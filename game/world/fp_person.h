#pragma once
// FP_Person: the base of everyone with a body (the crowd's persons and the player): blood, the
// walking and running speeds, and the person state with its entry and per-frame actions.
#include "engine/core/core.h"
#include "game/world/world_types.h"

namespace game {

class FP_Person : public engine::Component {
public:
    /// Remaining health; death at 0 or less. = 100
    float blood = 100;
    /// Navigation speed while walking, metres per second. = 1
    float walkSpeed = 1;
    /// Navigation speed while running, metres per second. = 2
    float runSpeed = 2;
    /// = Idle
    PersonState personState = PersonState::Idle;
    /// Not read.
    engine::Vec3 targetPos{0, 0, 0};

    // Entry actions of the person states, then their per-frame actions; all empty here.
    virtual void OnState_Idle() {}
    virtual void OnState_Run() {}
    virtual void OnState_Walk() {}
    virtual void OnState_Death() {}
    virtual void OnUpdata_Idle() {}
    virtual void OnUpdata_Walk() {}
    virtual void OnUpdata_Run() {}
    virtual void OnUpdata_Death() {}

    /// personState := state, then the state's entry action.
    void SetPersonState(PersonState state);
    /// Takes `harm` from the blood; at 0 or less the person dies (once).
    void OnHarm(float harm);
};

}  // namespace game
