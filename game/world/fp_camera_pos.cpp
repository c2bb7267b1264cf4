/*
 * Places and turns the rig that holds the camera and the player. Init puts the rig and its marker
 * points in place, sets camera and player on the current point, then attaches both so that later
 * turns of the rig carry them along. SetCurCamerPos moves only the current point; FP_CameraFollow
 * copies that point's position to the camera afterwards.
 */
#include "game/world/fp_camera_pos.h"

#include "engine/render/render.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"

namespace game {
using namespace engine;

void FP_CameraPos::Awake() {
    instance = this;
}

void FP_CameraPos::OnDestroy() {
    // A rig that has since taken over the instance stays registered.
    if (instance == this) instance = nullptr;
}

void FP_CameraPos::Init(Vec3 startPos, Vec3 endPos) {
    // The rig is placed first: markers parented under it would otherwise be dragged off their
    // positions.
    transform()->SetPosition(startPos);
    transform()->LookAt(endPos);
    limitAngleX = 0;
    limitAngleY = 0;
    if (Transform* start = m_CamerStartPos_Tra.Get()) start->SetPosition(startPos);
    if (Transform* cur = m_CurCamerPos_Tra.Get()) cur->SetPosition(startPos);
    if (Transform* end = m_CamerEndPos_Tra.Get()) end->SetPosition(endPos);
    Transform* cur = m_CurCamerPos_Tra.Get();
    Transform* end = m_CamerEndPos_Tra.Get();
    const Vec3 at = cur ? cur->position() : startPos;
    const Vec3 look = end ? end->position() : endPos;

    GameObject* cameraObj = m_Camer_Obj.Get();
    if (cameraObj) {
        cameraObj->transform()->SetPosition(at);
        cameraObj->transform()->LookAt(look);
        if (auto* camera = cameraObj->GetComponent<Camera>())
            camera->fieldOfView = FP_Game::instance ? FP_Game::instance->cameraStartView : 100;
    }
    GameObject* playerObj = FP_Game::instance ? FP_Game::instance->m_Player_Obj.Get() : nullptr;
    if (playerObj) {
        playerObj->transform()->SetPosition(at);
        playerObj->transform()->LookAt(look);
        if (auto* player = playerObj->GetComponent<FP_Player>()) player->Init();
    }
    // Attached only now, keeping world placement, so the positions and directions set above
    // survive.
    if (cameraObj) cameraObj->transform()->SetParent(transform(), true);
    if (playerObj) playerObj->transform()->SetParent(transform(), true);
    ySpeed = end && end->localPosition().z < 0 ? 1 : -1;
}

void FP_CameraPos::SetCurCamerPos(int type, float speed) {
    Transform* target = type == 1   ? m_CamerEndPos_Tra.Get()
                        : type == 0 ? m_CamerStartPos_Tra.Get()
                                    : nullptr;
    Transform* cur = m_CurCamerPos_Tra.Get();
    if (!target || !cur) return;
    // Towards the target's place in the current point's own parent, never past it.
    const Vec3 goal = cur->parent() ? cur->parent()->InverseTransformPoint(target->position())
                                    : target->position();
    const Vec3 from = cur->localPosition();
    const Vec3 gap = goal - from;
    const float dist = glm::length(gap);
    const float step = speed * Time::deltaTime();
    // Snaps to the goal once the step covers the rest, which also avoids dividing by zero. With a
    // gap of 2 and a step of 0.5, a quarter of the gap is covered.
    cur->SetLocalPosition(dist <= step || dist <= 0 ? goal : from + gap * (step / dist));
}

void FP_CameraPos::OnRotate_X(float x, float speed) {
    // Tested before the turn is added, so the last turn may pass the limit: from 59, a turn of 3
    // gives 62. After that only turning back works.
    if ((x < 0 && limitAngleX <= limitAngle_X.x) || (x > 0 && limitAngleX >= limitAngle_X.y))
        return;
    limitAngleX += x * speed;
    transform()->Rotate({0, x * speed, 0}, Space::World);
}

float FP_CameraPos::SignedTilt() const {
    const float a = transform()->eulerAngles().x;
    // Maps 350 to -10, so that the tilt can be compared with the negative upper limit.
    return a < 180 ? a : a - 360;
}

void FP_CameraPos::OnRotate_Y(float y, float speed) {
    limitAngleY -= y * speed;
    transform()->Rotate({-(y * speed), 0, 0}, Space::Self);
    // Upward tilt is negative: from -48, a further 5 degrees up gives -53, which is set back to
    // -50.
    if (SignedTilt() < kTiltUp)
        transform()->SetEulerAngles({kTiltUp, transform()->eulerAngles().y, 0});
    if (SignedTilt() > kTiltDown)
        transform()->SetEulerAngles({kTiltDown, transform()->eulerAngles().y, 0});
}

void FP_CameraFollow::LateUpdate() {
    // Copies the position only, in LateUpdate, so that a slide made in this frame's Update is
    // already included.
    if (Transform* p = point.Get()) transform()->SetPosition(p->position());
}

}  // namespace game
