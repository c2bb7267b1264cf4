#pragma once
// FP_CameraPos: the camera rig, one in the scene (FP_CameraPos::instance). It carries the
// camera and the player; it turns left and right within limits, tilts up and down within fixed
// limits, and slides its camera point towards the point looked at while the scope opens.
#include "engine/core/core.h"

namespace game {

class FP_CameraPos : public engine::Component {
public:
    /// The rig; null when none is alive.
    static inline FP_CameraPos* instance = nullptr;

    /// Steepest tilt either way, degrees of the rig's signed x rotation.
    static constexpr float kTiltUp = -50;
    static constexpr float kTiltDown = 70;

    // ---- Scene settings ----
    /// End point: placed on the point looked at.
    engine::Ref<engine::Transform> m_CamerEndPos_Tra;
    /// Start point: placed on the camera point.
    engine::Ref<engine::Transform> m_CamerStartPos_Tra;
    /// Current camera point, slid between the two.
    engine::Ref<engine::Transform> m_CurCamerPos_Tra;
    /// The camera object.
    engine::Ref<engine::GameObject> m_Camer_Obj;

    // ---- State ----
    /// Lowest and highest accumulated left-right turn, degrees. = (-60, 60)
    engine::Vec2 limitAngle_X{-60, 60};
    /// Not read. = (-60, 60)
    engine::Vec2 limitAngle_Y{-60, 60};
    /// Left-right turn accumulated since the last set-up, degrees. = 0
    float limitAngleX = 0;
    /// Up-down turn accumulated since the last set-up; not read. = 0
    float limitAngleY = 0;
    /// 1 when the end point's local z is below 0, else -1; not read. = 1
    int ySpeed = 1;

    void Awake() override;
    void OnDestroy() override;

    /// Stands the rig at startPos looking at endPos, resets the turn, places the camera and the
    /// player on the current point and re-arms the player.
    void Init(engine::Vec3 startPos, engine::Vec3 endPos);
    /// Slides the current point towards the end point (type 1) or the start point (type 0) by at
    /// most speed × frame time; other types do nothing.
    void SetCurCamerPos(int type, float speed);
    /// Turns left (x < 0) or right by x × speed degrees about the vertical, unless the turn so
    /// far is already at the limit on that side.
    void OnRotate_X(float x, float speed);
    /// Tilts by -(y × speed) degrees about the rig's own x axis, then clamps the tilt to
    /// [kTiltUp, kTiltDown] (clearing any roll).
    void OnRotate_Y(float y, float speed);

    /// The rig's x rotation as a signed angle in (-180, 180].
    float SignedTilt() const;
};

/// On the camera: keeps it on the rig's current camera point as that point slides.
class FP_CameraFollow : public engine::Component {
public:
    /// Scene setting: the point followed.
    engine::Ref<engine::Transform> point;
    void LateUpdate() override;
};

}  // namespace game
