#pragma once
// UIAnimation: slides, zooms, pulses, fades, spins and swings an element in when it becomes
// visible. Driven by the engine only; its mode and speeds are scene settings.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

class UIAnimation : public engine::Component {
public:
    enum AnimationType : int {
        None = 0,
        MoveLeftIn = 1,
        MoveRightIn = 2,
        MoveTopIn = 3,
        MoveBottomIn = 4,
        ZoomIn = 5,
        ZoomOut = 6,
        Bounce = 7,
        RotateZ = 8,
        Forward = 9,
        Alpha = 10,
        Gravity = 11,
        RotateY = 12,
        MoveX = 13,
        RotatePPZ = 14,
        Bubble = 15,
        RotateIn = 16,
    };
    enum AnimationState : int { Start = 0, Play = 1, Bounce_ = 2, Ended = 3 };

    // Scene settings. Speeds are per frame; accelerations per second.
    AnimationType animtype = MoveLeftIn;  ///< = MoveLeftIn
    float movespeed = 50;                 ///< canvas units per frame. = 50
    float addspeed = 0;
    float rotateangle = 0;  ///< swing amplitude in degrees (RotatePPZ)
    int rotatecount = 0;
    float rotatespeed = 0;  ///< degrees per frame
    float rotateaddspeed = 0;
    int rotateppzstep = 0;
    int rotateppziter = 0;
    float bouncesize = 0;  ///< peak scale of a pulse
    int bouncecount = 0;
    int bounncstep = 0;
    int bounceiter = 0;
    engine::Ref<engine::GameObject> panel;     ///< turned by RotateIn
    engine::Ref<engine::RectTransform> swing;  ///< shown during RotateIn
    float alphspeed = 0;                       ///< colour units per frame
    float alphaddspeed = 0;
    float scalespeed = 0;
    float scaleaddspeed = 0;
    float bouncespeed = 0;
    float bounceaddspeed = 0;
    engine::Ref<engine::Graphic> colorobj;  ///< the image, else the text, that Alpha fades
    bool isloop = false;
    bool isgoandback = false;  ///< has no effect
    bool autoPlay = false;

    // Run state.
    bool isplaydone = false;
    bool isstart = false;
    int state = Start;
    float srcposx = 0, srcposy = 0;
    float startposx = 0, startposy = 0;
    float srcrectw = 0, srcrecth = 0;
    float srcscalex = 1, srcscaley = 1, srcscalez = 1;
    float srcrotatex = 0, srcrotatey = 0, srcrotatez = 0;
    float _mvoespeed = 0, _rotatespeed = 0, _alphspeed = 0, _scalespeed = 0, _bouncespeed = 0;
    int _bouncestep = 0;
    bool _initdata = false;
    engine::Vec4 srccolor{1, 1, 1, 1};
    engine::Ref<engine::RectTransform> recttransform;

    /// Restarts the current mode from the current pose.
    void StartPlay();
    /// Switches to mode `t` and applies its start pose (restarting when autoPlay is set).
    void SetAnimData(int t);
    bool GetAnimIsDone() const { return isplaydone; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void InitData();
    void ApplyStartPose();
    void Restart();
    int StepMove();
    bool StepSettle();
    int StepZoomIn();
    int StepZoomOut();
    int StepBounce();
    int StepAlpha();
    int StepRotateZ();
    int StepRotatePPZ();
    int StepRotateIn();
    int StepMoveX();
    engine::Vec2 Pos() const;
    void SetPos(engine::Vec2 p);
};

}  // namespace game
