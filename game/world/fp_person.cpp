#include "game/world/fp_person.h"

namespace game {

void FP_Person::SetPersonState(PersonState state) {
    personState = state;
    switch (state) {
    case PersonState::Idle: OnState_Idle(); break;
    case PersonState::Walk: OnState_Walk(); break;
    case PersonState::Run: OnState_Run(); break;
    case PersonState::Death: OnState_Death(); break;
    }
}

void FP_Person::OnHarm(float harm) {
    blood -= harm;
    // A body dies once: later harm only lowers the blood further.
    if (blood <= 0 && personState != PersonState::Death) SetPersonState(PersonState::Death);
}

}  // namespace game
