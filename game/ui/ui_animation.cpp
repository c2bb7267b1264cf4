/*
 * Plays one configured animation on an element, a step per frame. The rest pose and configured
 * speeds are captured once; enabling the element places it in the start pose of its mode, and
 * playback begins there with autoPlay or later through StartPlay. Update then runs the step of the
 * current mode until it reports Ended, and either stops or loops. The steps share the state field
 * and the live speeds, which they accelerate as they go, so each run has to begin with Restart.
 */
#include "game/ui/ui_animation.h"

#include "engine/ui/ui.h"

namespace game {
using namespace engine;

void UIAnimation::Awake() {
    InitData();
}

// Runs once, from whichever of Awake and OnEnable comes first. A second capture could read a start
// pose or a half-played one as the rest pose.
void UIAnimation::InitData() {
    if (_initdata) return;
    RectTransform* rt = gameObject()->rectTransform();
    recttransform = rt;
    if (rt) {
        Rect r = rt->rect();
        srcrectw = r.width;
        srcrecth = r.height;
        srcposx = rt->anchoredPosition().x;
        srcposy = rt->anchoredPosition().y;
    }
    Vec3 s = transform()->localScale();
    srcscalex = s.x, srcscaley = s.y, srcscalez = s.z;
    Vec3 e = transform()->localEulerAngles();
    srcrotatex = e.x, srcrotatey = e.y, srcrotatez = e.z;
    Graphic* g = gameObject()->GetComponent<Image>();
    if (!g) g = gameObject()->GetComponent<Text>();
    colorobj = g;
    if (g) srccolor = g->color;
    // The steps add acceleration to the live speed fields, so the configured values are kept here
    // for Restart. A live speed changed after this point lasts only until the next Restart.
    _mvoespeed = movespeed;
    _rotatespeed = rotatespeed;
    _alphspeed = alphspeed;
    _scalespeed = scalespeed;
    _bouncespeed = bouncespeed;
    _bouncestep = 0;
    // Set before SetEnabled, so that an OnEnable raised by that call finds the capture complete
    // and does not repeat it.
    _initdata = true;
    SetEnabled(true);
}

void UIAnimation::OnEnable() {
    // Must come first: the start poses are computed from the captured rest pose.
    InitData();
    ApplyStartPose();
}

void UIAnimation::SetAnimData(int t) {
    animtype = AnimationType(t);
    ApplyStartPose();
}

void UIAnimation::StartPlay() {
    Restart();
}

// Resets the speeds, the settle phase and the run flags, but not the pose or the pulse and swing
// counters. Those belong to ApplyStartPose, so a replay from the beginning calls that first, as
// the loop in Update does.
void UIAnimation::Restart() {
    _bouncestep = 0;
    isplaydone = false;
    isstart = true;
    movespeed = _mvoespeed;
    rotatespeed = _rotatespeed;
    alphspeed = _alphspeed;
    scalespeed = _scalespeed;
    bouncespeed = _bouncespeed;
    state = Play;
}

// Without a RectTransform the position reads as zero and SetPos does nothing. The captured
// position and size are then zero too, so a slide with a non-negative speed ends on its first
// step.
Vec2 UIAnimation::Pos() const {
    RectTransform* rt = recttransform.Get();
    return rt ? rt->anchoredPosition() : Vec2(0);
}

void UIAnimation::SetPos(Vec2 p) {
    if (RectTransform* rt = recttransform.Get()) rt->SetAnchoredPosition(p);
}

// Slides start one width or height of the element away from rest. With a rest x of 100 and a width
// of 300, MoveLeftIn starts at -200 and MoveRightIn at 400.
void UIAnimation::ApplyStartPose() {
    switch (animtype) {
        case MoveLeftIn:
        case MoveX:
            startposx = srcposx - srcrectw;
            SetPos({startposx, srcposy});
            break;
        case MoveRightIn:
            startposx = srcposx + srcrectw;
            SetPos({startposx, srcposy});
            break;
        case MoveTopIn:
            startposy = srcposy + srcrecth;
            SetPos({srcposx, startposy});
            break;
        case MoveBottomIn:
            startposy = srcposy - srcrecth;
            SetPos({srcposx, startposy});
            break;
        case ZoomIn:
            transform()->SetLocalScale({0, 0, 0});
            break;
        case ZoomOut:
            transform()->SetLocalScale({srcscalex, srcscaley, srcscalez});
            break;
        case Bounce:
            bounncstep = 0;
            bounceiter = 0;
            break;
        case RotateZ:
            transform()->SetLocalEulerAngles({0, 0, 0});
            break;
        case Alpha:
            // Alpha starts from 255, not 1: the element stays fully opaque until the fade has
            // brought the value below 1.
            if (Graphic* g = colorobj.Get()) g->color.a = 255;
            break;
        case RotatePPZ:
            transform()->SetLocalEulerAngles({0, 0, 0});
            rotateppzstep = 0;
            rotateppziter = 0;
            break;
        case RotateIn:
            if (RectTransform* s = swing.Get()) s->gameObject()->SetActive(true);
            if (GameObject* p = panel.Get()) p->transform()->SetLocalEulerAngles({0, 0, -180});
            break;
        default:
            break;
    }
    // Without autoPlay the element holds this pose until StartPlay, unless a run is already in
    // progress.
    if (autoPlay) Restart();
}

void UIAnimation::Update() {
    if (!isstart) return;
    bool done;
    switch (animtype) {
        case MoveLeftIn:
        case MoveRightIn:
        case MoveTopIn:
        case MoveBottomIn:
            // StepSettle is reached only once StepMove reports Ended. On later frames StepMove
            // returns Ended without moving anything, so the settling phases have the position to
            // themselves.
            done = StepMove() == Ended && StepSettle();
            break;
        case ZoomIn:
            done = StepZoomIn() == Ended;
            break;
        case ZoomOut:
            done = StepZoomOut() == Ended;
            break;
        case Bounce:
            done = StepBounce() == Ended;
            break;
        case RotateZ:
            done = StepRotateZ() == Ended;
            break;
        case Alpha:
            done = StepAlpha() == Ended;
            break;
        case MoveX:
            done = StepMoveX() == Ended;
            break;
        case RotatePPZ:
            done = StepRotatePPZ() == Ended;
            break;
        case RotateIn:
            done = StepRotateIn() == Ended;
            break;
        default:
            // Restart clears isplaydone, so a started mode without a case here keeps running
            // without effect and does not report done.
            done = isplaydone;
            break;  // no behaviour: isplaydone keeps its value
    }
    isplaydone = done;
    isstart = !isplaydone;
    if (!isstart && isloop) {
        // The pose has to be reset before the restart, or the next run would begin at the end
        // pose. The explicit Restart covers loops with autoPlay off; with it on, the second reset
        // changes nothing. isplaydone is false again before Update returns, so callers polling
        // between frames do not see a loop finish.
        ApplyStartPose();
        Restart();
    }
}

// Uses the speed from before this frame's acceleration and clamps at rest, so the element cannot
// overshoot. At a constant 50 per frame, a 300-unit slide arrives on the sixth step.
int UIAnimation::StepMove() {
    if (state != Play) return state;
    const float dt = Time::deltaTime();
    Vec2 p = Pos();
    float speed = movespeed;
    movespeed += addspeed * dt;
    switch (animtype) {
        case MoveLeftIn:
            p.x += speed;
            if (p.x >= srcposx) p.x = srcposx, state = Ended;
            break;
        case MoveRightIn:
            p.x -= speed;
            if (p.x <= srcposx) p.x = srcposx, state = Ended;
            break;
        case MoveTopIn:
            p.y -= speed;
            if (p.y <= srcposy) p.y = srcposy, state = Ended;
            break;
        case MoveBottomIn:
            p.y += speed;
            if (p.y >= srcposy) p.y = srcposy, state = Ended;
            break;
        default:
            break;
    }
    SetPos(p);
    return state;
}

bool UIAnimation::StepSettle() {
    // A third of the speed further in the direction of travel, then a third back, each clamped
    // at rest: finished two frames after arrival.
    if (_bouncestep >= 2) return true;
    const float dt = Time::deltaTime();
    Vec2 p = Pos();
    float step = movespeed / 3;
    movespeed += addspeed * dt;
    // Direction of phase 0 along the axis of travel: +1 or -1; phase 1 goes the other way.
    float dir0 = 0;
    bool horizontal = animtype == MoveLeftIn || animtype == MoveRightIn;
    switch (animtype) {
        case MoveLeftIn:
            dir0 = 1;
            break;
        case MoveRightIn:
            dir0 = -1;
            break;
        case MoveTopIn:
            dir0 = -1;
            break;
        case MoveBottomIn:
            dir0 = 1;
            break;
        default:
            break;
    }
    float dir = _bouncestep == 0 ? dir0 : -dir0;
    float rest = horizontal ? srcposx : srcposy;
    float& v = horizontal ? p.x : p.y;
    v += dir * step;
    bool reached = dir > 0 ? v >= rest : v <= rest;
    // The element is already at rest when settling begins, so a non-negative speed completes each
    // phase in one call: phase 0 on the arrival frame, phase 1 on the next, and the frame after
    // that reports done.
    if (reached) {
        v = rest;
        ++_bouncestep;
    }
    SetPos(p);
    return false;
}

int UIAnimation::StepZoomIn() {
    if (state != Play) return state;
    Vec3 s = transform()->localScale() + Vec3(1) * scalespeed;
    scalespeed += scaleaddspeed * Time::deltaTime();
    // The x axis alone decides the end, and all three axes then become exactly 1, whatever scale
    // was captured. At a constant 0.25 per frame this takes four steps.
    if (s.x >= 1) s = Vec3(1), state = Ended;
    transform()->SetLocalScale(s);
    return state;
}

int UIAnimation::StepZoomOut() {
    if (state != Play) return state;
    Vec3 s = transform()->localScale() - Vec3(1) * scalespeed;
    scalespeed += scaleaddspeed * Time::deltaTime();
    // All axes shrink by the same amount but x decides the end; setting them to 0 together keeps a
    // non-uniform scale from leaving a remainder on y or z.
    if (s.x <= 0) s = Vec3(0), state = Ended;
    transform()->SetLocalScale(s);
    return state;
}

// One pulse grows to bouncesize and shrinks back to 1, and is counted on reaching 1. With a peak
// of 1.5 and a constant 0.25 per frame, the scale goes 1.25, 1.5, 1.25, 1: four frames a pulse.
int UIAnimation::StepBounce() {
    if (state != Play) return state;
    Vec3 s = transform()->localScale();
    if (bounncstep == 0) {
        s += Vec3(1) * bouncespeed;
        if (s.x >= bouncesize) s = Vec3(1) * bouncesize, bounncstep = 1;
    } else {
        s -= Vec3(1) * bouncespeed;
        if (s.x <= 1) s = Vec3(1), bounncstep = 0, ++bounceiter;
    }
    bouncespeed += bounceaddspeed * Time::deltaTime();
    transform()->SetLocalScale(s);
    if (bounceiter >= bouncecount) state = Ended;
    return state;
}

int UIAnimation::StepAlpha() {
    if (state != Play) return state;
    Graphic* g = colorobj.Get();
    // With no image or text to fade, the run ends at once instead of staying active.
    if (!g) {
        state = Ended;
        return state;
    }
    float a = g->color.a - alphspeed;
    alphspeed += alphaddspeed * Time::deltaTime();
    if (a <= 0) a = 0, state = Ended;
    g->color.a = a;
    return state;
}

int UIAnimation::StepRotateZ() {
    if (state != Play) return state;
    Vec3 e = transform()->localEulerAngles();
    float z = e.z + rotatespeed;
    // Tested before writing, because an angle read back stays below 360 and the full turn would be
    // missed. At a constant 90 per frame, the fourth step reaches 360 and ends level.
    if (z >= 360) {
        transform()->SetLocalEulerAngles({0, 0, 0});
        state = Ended;
        return state;
    }
    rotatespeed += rotateaddspeed * Time::deltaTime();
    transform()->SetLocalEulerAngles({e.x, e.y, z});
    return state;
}

int UIAnimation::StepRotatePPZ() {
    if (state != Play) return state;
    // The angles here are the engine's read-back Euler angles, in [0, 360).
    Vec3 e = transform()->localEulerAngles();
    float z;
    if (rotateppzstep == 0) {
        z = e.z + rotatespeed;
        if (z >= rotateangle) z = rotateangle, rotateppzstep = 1;
    } else {
        z = e.z - rotatespeed;
        if (z <= 360 - rotateangle) z = 360 - rotateangle, rotateppzstep = 0, ++rotateppziter;
    }
    rotatespeed += rotateaddspeed * Time::deltaTime();
    // The swing that completes the count writes zero angles instead of z, so the element finishes
    // level. A count of 0 ends on the first step.
    if (rotateppziter < rotatecount) {
        transform()->SetLocalEulerAngles({e.x, e.y, z});
    } else {
        transform()->SetLocalEulerAngles({0, 0, 0});
        state = Ended;
    }
    return state;
}

int UIAnimation::StepRotateIn() {
    if (state != Play) return state;
    GameObject* p = panel.Get();
    if (!p) {
        state = Ended;
        return state;
    }
    Vec3 e = p->transform()->localEulerAngles();
    float z = e.z - rotatespeed;  // from the start pose of -180, read back as 180, down to 0
    // Tested before writing: a negative angle would read back just below 360 and the panel would
    // turn on. At a constant 60 per frame, z goes 120, 60, 0, and the third step hides swing and
    // ends.
    if (z <= 0) {
        if (RectTransform* s = swing.Get()) s->gameObject()->SetActive(false);
        p->transform()->SetLocalEulerAngles({0, 0, 0});
        state = Ended;
        return state;
    }
    rotatespeed += rotateaddspeed * Time::deltaTime();
    p->transform()->SetLocalEulerAngles({e.x, e.y, z});
    return state;
}

int UIAnimation::StepMoveX() {
    if (state != Play) return state;
    Vec2 p = Pos();
    p.x += movespeed;
    // Ends at an x equal to the element's width, not at its rest position. With a rest x of 100
    // and a width of 300, it travels from -200 to 300.
    if (p.x >= srcrectw) {
        p.x = srcrectw;
        state = Ended;
        SetPos(p);
        return state;
    }
    movespeed += addspeed * Time::deltaTime();
    SetPos(p);
    return state;
}

}  // namespace game
