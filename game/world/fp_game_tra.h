#pragma once
// FP_GameTra: the holders the level is built under, one in the scene (FP_GameTra::instance).
// A level is cleared by destroying the holders' children.
#include "engine/core/core.h"

namespace game {

class FP_GameTra : public engine::Component {
public:
    /// The holders; null when none is alive.
    static inline FP_GameTra* instance = nullptr;

    /// Player bullets in flight.
    engine::Ref<engine::Transform> m_PlayerBullet_Tra;
    /// Bullets of the other side (none are fired).
    engine::Ref<engine::Transform> m_EnemyBullet_Tra;
    /// Living target persons: the level is won when it has no children left.
    engine::Ref<engine::Transform> m_Enemy_Tra;
    /// Dead target persons and escape markers.
    engine::Ref<engine::Transform> m_DeathEnemy_Tra;
    /// Look-alikes, bystanders and plain figures, living or dead.
    engine::Ref<engine::Transform> m_Person_Tra;
    /// The city in place.
    engine::Ref<engine::Transform> m_City_Tra;
    /// The obstacle set in place.
    engine::Ref<engine::Transform> m_Obstacle_Tra;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Destroys every child of the holders of player bullets, enemy bullets, living targets,
    /// dead targets and other persons, in this order. The children leave their holders at once
    /// (so a holder reads empty straight away) and are freed at the end of the frame. The city
    /// and obstacle holders are left alone.
    void Init();
};

}  // namespace game
