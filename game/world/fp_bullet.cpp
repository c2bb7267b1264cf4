/*
 * Moves a launched bullet along its own forward axis and decides what it hits. Init arms it,
 * Update moves it and casts a ray from the camera to it, and FixedUpdate ages it until its
 * lifetime is over. Ray hits and trigger contacts both end in Strike, which acts on the layer of
 * the object struck. The age kept by FixedUpdate also holds back the first ray test in Update.
 */
#include "game/world/fp_bullet.h"

#include "engine/render/render.h"
#include "game/content/ui_config.h"
#include "game/tables/static_data.h"
#include "game/world/fp_enemy_collision.h"
#include "game/world/fp_game_tra.h"

namespace game {
using namespace engine;

void FP_Bullet::Init(int side, Vec3 startPos, Vec3 endPos, float flightSpeed, float harm) {
    isMove = false;
    marked_ = false;
    type = side;
    attack = harm;
    speed = flightSpeed;
    const bool player = type == 0;
    gameObject()->SetLayer(LayerMask::NameToLayer(player ? "PlayerBullet" : "EnemyBullet"));
    if (FP_GameTra* holders = FP_GameTra::instance) {
        Transform* holder =
            player ? holders->m_PlayerBullet_Tra.Get() : holders->m_EnemyBullet_Tra.Get();
        if (holder) transform()->SetParent(holder, false);
    }
    // The position comes after the parenting, which may shift the bullet, and before LookAt, which
    // takes its direction from where the bullet stands.
    transform()->SetPosition(startPos);
    transform()->LookAt(endPos);
    oriPos = transform()->position();
    time = 0;
    isMove = true;
}

void FP_Bullet::Update() {
    if (!isMove) return;
    transform()->Translate(math::Forward * (speed * Time::deltaTime()), Space::Self);
    // Age grows only in FixedUpdate, so frames before the first physics step move the bullet
    // without testing.
    if (time < kFirstTestAge) return;

    // The hit test looks from the camera to the bullet, not along the bullet's own short step:
    // what the player sees under the bullet is what it strikes.
    Camera* camera = UI_Config::Instance ? UI_Config::Instance->MainCamera.Get() : nullptr;
    if (!camera) camera = Camera::main();
    if (!camera) return;
    oriPos = camera->transform()->position();
    direction = transform()->position() - oriPos;
    const float length = glm::length(direction);
    // Guards the division below when the bullet sits exactly at the camera.
    if (!(length > 0)) return;
    // The ray ends at the bullet, so nothing beyond it is struck yet.
    if (!Physics::Raycast(oriPos, direction / length, hitinfo, length)) return;
    if (GameObject* struck = hitinfo.gameObject()) Strike(*struck, hitinfo.point);
}

void FP_Bullet::Strike(GameObject& object, Vec3 point) {
    const std::string layer = LayerMask::LayerToName(object.layer());
    if (layer == StaticData::Enemy) {
        // Bullets of the other side pass through persons.
        if (type != 0) return;
        if (auto* part = object.GetComponent<FP_EnemyCollision>()) {
            ShowHitMark(point);
            part->OnCollision(attack, point);
        }
    } else if (layer == StaticData::City) {
        OnDestroyBullet();
    }
    // "Player" and every other layer: nothing.
}

void FP_Bullet::ShowHitMark(Vec3 point) {
    if (marked_ || hitMarkPrefab.path.empty()) return;
    marked_ = true;
    // A little towards the viewer, so that the figure's own surface does not hide it.
    Vec3 at = point;
    if (Camera* camera = Camera::main()) {
        const Vec3 back = camera->transform()->position() - point;
        const float d = glm::length(back);
        // The mark moves 0.25 towards the camera whatever the distance: at d = 10 the factor is
        // 0.025. Within 0.5 it stays put, so it cannot end up at or behind the camera.
        if (d > 0.5f) at += back * (0.25f / d);
    }
    if (GameObject* mark = hitMarkPrefab.Instantiate(transform()->parent())) {
        mark->transform()->SetPosition(at);
        mark->SetActive(true);
    }
}

void FP_Bullet::FixedUpdate() {
    if (!isMove) return;
    if (time >= lifeTime) {
        time = 0;
        Destroy(gameObject());
    } else {
        time += Time::fixedDeltaTime();
    }
}

void FP_Bullet::OnTriggerEnter(Collider& other) {
    // The trigger call brings no contact point, so the bullet's own position stands in for it.
    Strike(*other.gameObject(), transform()->position());
}

void FP_Bullet::OnDestroyBullet() {
    if (bulletType == BulletType::Bullet || bulletType == BulletType::Rocket) Destroy(gameObject());
}

}  // namespace game
