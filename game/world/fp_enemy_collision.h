#pragma once
// FP_EnemyCollision: on every body part of a person that carries a rigid body; passes the hits
// of bullets on to the person.
#include "engine/core/core.h"

namespace game {

class FP_EnemyCollision : public engine::Component {
public:
    /// The person's object (carries FP_Enemy).
    engine::Ref<engine::GameObject> parent;

    /// A bullet struck this part with `harm` at world point `collisPos`.
    void OnCollision(float harm, engine::Vec3 collisPos);
};

}  // namespace game
