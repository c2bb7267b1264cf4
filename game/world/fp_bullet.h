#pragma once
// FP_Bullet: on each bullet template. A bullet flies straight from the muzzle towards the point
// it was aimed at. Every frame it looks along the line from the main camera to where it has got
// to and strikes the first thing on that line: a person's body part takes the harm (the bullet
// flies on, so the part may be struck again on later frames), the city stops it. It ages on
// physics steps and is removed after its lifetime.
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/tables/content_tables.h"
#include "game/world/world_types.h"

namespace game {

class FP_Bullet : public engine::Component {
public:
    // ---- Template settings ----
    /// = Bullet; both kinds behave alike.
    BulletType bulletType = BulletType::Bullet;
    /// Seconds of physics time before the bullet is removed. = 5
    float lifeTime = 5;
    /// Shown where the bullet first strikes a person (once per bullet); empty: none.
    ObjTemplate hitMarkPrefab;

    // ---- Set at launch ----
    /// Harm done to a body part struck. = 100
    float attack = 100;
    /// Flight speed, metres per second. = 100
    float speed = 100;
    /// Side: 0 is a player bullet. = 0
    int type = 0;
    /// The bullet is flying. = false
    bool isMove = false;
    /// Age in seconds of physics time. = 0
    float time = 0;
    /// Origin and vector of the last hit test, and what it struck.
    engine::Vec3 oriPos{0};
    engine::Vec3 direction{0};
    engine::RaycastHit hitinfo;

    /// Age below which the bullet does not look for hits yet, seconds. = 0.005
    static constexpr float kFirstTestAge = 0.005f;

    /// Launches the bullet from startPos towards endPos for side `type` (0: the player's).
    void Init(int type, engine::Vec3 startPos, engine::Vec3 endPos, float speed, float attack);
    /// Removes the bullet (both kinds).
    void OnDestroyBullet();

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// What a strike on `object` at `point` does, by the object's layer.
    void Strike(engine::GameObject& object, engine::Vec3 point);
    void ShowHitMark(engine::Vec3 point);
    bool marked_ = false;
};

}  // namespace game
