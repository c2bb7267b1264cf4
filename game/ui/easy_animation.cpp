/*
 * Plays timed animations on scene objects: scaling, fading, sliding in and rotating. Play runs the
 * start listeners and launches animationDrive, a sequence that each frame turns elapsed time into
 * a fraction and hands it to the component's PrimitiveOperation_UpDate. The component eases that
 * fraction through an EaseAinmationDrive and applies it to its own property. A run that finishes,
 * is stopped or is disabled goes through play_end, which sets the final pose and calls the end
 * listeners. Rotate stands apart and simply spins its object each frame.
 */
#include "game/ui/easy_animation.h"

#include <algorithm>

namespace game::EasyAnimation {
using namespace engine;

EaseAinmationDrive::EaseAinmationDrive(float maxTime_, float startNum_, float overNum_,
                                       EaseActionMethod easeType_)
    : maxTime(maxTime_),
      startNum(startNum_),
      overNum(overNum_),
      startVector(Vec3(1) * startNum_),
      overVector(Vec3(1) * overNum_),
      easeType(easeType_) {}

EaseAinmationDrive::EaseAinmationDrive(float maxTime_, float sx, float sy, float sz, float ox,
                                       float oy, float oz, EaseActionMethod easeType_)
    : maxTime(maxTime_), startVector(sx, sy, sz), overVector(ox, oy, oz), easeType(easeType_) {}

// Interpolates first and eases afterwards, so startNum and overNum bound the curve's input, not
// its output. With maxTime 2, range 0 to 1 and time 0.5, the input is 0.25 and InQuad yields
// 0.0625. maxTime must not be 0, as it divides.
float EaseAinmationDrive::getProgress(float time) const {
    return EaseAction::GetEaseAction(
        easeType, startNum + std::clamp(time, 0.0f, maxTime) / maxTime * (overNum - startNum));
}

// Here the eased fraction scales the range, so a curve that overshoots carries the vector past its
// end points.
Vec3 EaseAinmationDrive::GetValueForVector3(float time) const {
    return startVector +
           (overVector - startVector) *
               EaseAction::GetEaseAction(easeType, std::clamp(time, 0.0f, maxTime) / maxTime);
}

// ---- the shared play loop ----

void EasyAnimationTemplateMethod::OnEnable() {
    // Done once, so that enabling the object again cannot take a half-animated pose for the rest
    // pose. initAction goes first because a component's setup may read its results, as
    // EasyAnimation_Rotate does with initRotation.
    if (!isInit) {
        initAction();
        Easy_Animation_Awake();
        isInit = true;
    }
    if (isAutoPlay) rPlay();
}

void EasyAnimationTemplateMethod::OnDisable() {
    // The engine abandons the sequence with the object; the pose still ends where play_end puts it.
    if (isPlaying) {
        drive_ = 0;
        play_end();
    }
}

void EasyAnimationTemplateMethod::Play() {
    // A call during a run is ignored, so two sequences never drive one object.
    if (!isPlaying && gameObject()->activeInHierarchy()) TemplateMethod();
}

void EasyAnimationTemplateMethod::rPlay() {
    Rese();
    Play();
}

void EasyAnimationTemplateMethod::Stop() {
    if (!isPlaying) return;
    StopSequence(drive_);
    // Cleared before play_end, because an end listener may call Play and store a new handle that
    // must survive.
    drive_ = 0;
    play_end();
}

// Both lists share one counter for ids, yet removal searches only the list of the given type, so
// pass the same type to removeListener.
int EasyAnimationTemplateMethod::addListener(Action e, PlayActionType type) {
    int id = nextListener_++;
    (type == On_End ? end_Actions : start_Actions).push_back({id, std::move(e)});
    return id;
}

void EasyAnimationTemplateMethod::removeListener(int id, PlayActionType type) {
    std::erase_if(type == On_End ? end_Actions : start_Actions,
                  [id](const Listener& l) { return l.id == id; });
}

void EasyAnimationTemplateMethod::initAction() {
    initPostion = transform()->localPosition();
    initRotation = transform()->localRotation();
    initScale = transform()->localScale();
}

// Restores the entire rest pose; the components below put back only the property they animate.
void EasyAnimationTemplateMethod::Rese() {
    transform()->SetLocalScale(initScale);
    transform()->SetLocalRotation(initRotation);
    transform()->SetLocalPosition(initPostion);
}

void EasyAnimationTemplateMethod::TemplateMethod() {
    play_start();
    drive_ = StartSequence(animationDrive());
}

void EasyAnimationTemplateMethod::play_start() {
    // Set before the listeners run, so a listener that calls Play does not start a second run.
    isPlaying = true;
    // Iterates over a copy, since a listener may add or remove listeners; such changes count from
    // the next round.
    auto actions = start_Actions;
    for (auto& a : actions)
        if (a.fn) a.fn();
}

void EasyAnimationTemplateMethod::play_end() {
    // A there-and-back run ends where it began, other runs at the far end. Reversal swaps the two,
    // so isBack with isReverse finishes at 1.
    if (isBack) {
        animationNowTime = isReverse ? animationTime : 0;
        PrimitiveOperation_UpDate(isReverse ? 1 : 0);
    } else {
        animationNowTime = isReverse ? 0 : animationTime;
        PrimitiveOperation_UpDate(isReverse ? 0 : 1);
    }
    isPlaying = false;
    auto actions = end_Actions;
    for (auto& a : actions)
        if (a.fn) a.fn();
}

// The outer loop is one round per pass and the inner loop one frame per pass. isLoop is read after
// each round, so clearing it ends the animation once the current round is over; listeners hear
// nothing between rounds.
Sequence EasyAnimationTemplateMethod::animationDrive() {
    for (;;) {
        // Begin.
        Rese();
        PrimitiveOperation_Start();
        animationNowTime = 0;
        playSpeed = 1;
        PrimitiveOperation_UpDate(0);
        for (;;) {
            // Evaluate.
            // A run of no length shows its end pose rather than dividing by zero.
            float t = animationTime > 0 ? animationNowTime / animationTime : 1;
            if (isReverse) t = 1 - t;
            if (!PrimitiveOperation_UpDate(t)) {
                // The wait matters when isLoop is set: without it, a component that keeps
                // returning false would make the outer loop spin without yielding.
                co_await NextFrame();
                break;
            }
            co_await NextFrame();
            // Advance.
            animationNowTime += Time::deltaTime() * playSpeed;
            if (isBack && gameObject()->activeInHierarchy()) {
                if (playSpeed > 0 && animationNowTime >= animationTime) {
                    // Staying below animationTime also keeps the end test further down from
                    // closing the run. With a time of 1, reaching 1.02 becomes 0.99 and then
                    // counts down.
                    animationNowTime = animationTime - 0.01f;  // turn back just short of the end
                    playSpeed = -1;
                }
                if (playSpeed == -1 && animationNowTime <= 0) {
                    animationNowTime = 0;
                    co_await NextFrame();
                    break;
                }
            } else if (playSpeed <= 0) {
                // If isBack is switched off on the return leg, time must run forward again, or it
                // would fall forever and never meet the end test.
                playSpeed = 1;
            }
            // The frame that reaches the end is not evaluated: play_end gives the end pose.
            if (animationNowTime >= animationTime) {
                co_await NextFrame();
                break;
            }
        }
        // Finish.
        if (!isLoop) break;
    }
    drive_ = 0;
    play_end();
}

// ---- derived components ----

void EasyAnimation_Enlarge::Easy_Animation_Awake() {
    rectSize = transform()->localScale();
}
// The duration is 1 because the play loop already passes a fraction, not seconds.
void EasyAnimation_Enlarge::PrimitiveOperation_Start() {
    ead = EaseAinmationDrive(1, 0, 1, easetype);
}
bool EasyAnimation_Enlarge::PrimitiveOperation_UpDate(float time) {
    transform()->SetLocalScale(rectSize * ead.getProgress(time));
    return true;
}
void EasyAnimation_Enlarge::Rese() {
    transform()->SetLocalScale(initScale);
}

void EasyAnimation_Fade::Easy_Animation_Awake() {
    Image* img = gameObject()->GetComponent<Image>();
    image = img;
    if (img) {
        img->color.a = startAlpha;
        isImage = true;
    }
}
void EasyAnimation_Fade::PrimitiveOperation_Start() {
    ead = EaseAinmationDrive(1, 0, 1, easetype);
}
bool EasyAnimation_Fade::PrimitiveOperation_UpDate(float time) {
    Image* img = image.Get();
    // The image is fetched afresh each frame; without one, returning false ends the round.
    if (!isImage || !img) return false;
    img->color.a = startAlpha + ead.getProgress(time) * (endAlpha - startAlpha);
    return true;
}
void EasyAnimation_Fade::Rese() {
    if (Image* img = image.Get(); isImage && img) img->color.a = startAlpha;
}

void EasyAnimation_Move::Easy_Animation_Awake() {
    // The travel is measured when the object is first set up, so even an automatic first run
    // starts from the right place; it moves along one axis only and ends at the rest position,
    // depth included.
    Vec3 p = transform()->localPosition();
    float w = 0, h = 0;
    // Without a RectTransform the size stays 0, so start and rest coincide and nothing moves.
    if (RectTransform* rt = gameObject()->rectTransform()) {
        Rect r = rt->rect();
        w = r.width;
        h = r.height;
    }
    switch (moveType) {
        // With p.x = 100 and a width of 300, the object starts at -200 and travels +300, back to
        // 100.
        case MoveLeftIn:
            nowPos = {p.x - w, p.y, p.z};
            vector_To = {w, 0, 0};
            break;
        case MoveRightIn:
            nowPos = {p.x + w, p.y, p.z};
            vector_To = {-w, 0, 0};
            break;
        case MoveTopIn:
            nowPos = {p.x, p.y + h, p.z};
            vector_To = {0, -h, 0};
            break;
        case MoveBottomIn:
            nowPos = {p.x, p.y - h, p.z};
            vector_To = {0, h, 0};
            break;
    }
}
void EasyAnimation_Move::PrimitiveOperation_Start() {
    ead = EaseAinmationDrive(1, 0, 1, easetype);
}
bool EasyAnimation_Move::PrimitiveOperation_UpDate(float time) {
    transform()->SetLocalPosition(vector_To * ead.getProgress(time) + nowPos);
    return true;
}
// This shows no flash of the rest position at the start of a run: animationDrive applies fraction
// 0 before its first wait.
void EasyAnimation_Move::Rese() {
    transform()->SetLocalPosition(initPostion);
}

void EasyAnimation_Rotate::Easy_Animation_Awake() {
    lastRotation = math::ToEuler(initRotation);
}
void EasyAnimation_Rotate::PrimitiveOperation_Start() {
    ead = EaseAinmationDrive(1, 0, 1, easetype);
}
bool EasyAnimation_Rotate::PrimitiveOperation_UpDate(float time) {
    // Angles are added before conversion, so an increment of a whole turn really turns, whereas
    // blending two rotations would see no difference.
    transform()->SetLocalRotation(
        math::FromEuler(incrementRotate * ead.getProgress(time) + lastRotation));
    return true;
}
void EasyAnimation_Rotate::Rese() {
    transform()->SetLocalRotation(initRotation);
}

void Rotate::Start() {
    angle = transform()->eulerAngles();
}
void Rotate::Update() {
    // Scaled by frame time, so the speed does not depend on frame rate: a 0.02 second frame adds
    // 2. The angle is kept in the field, not read back from the transform.
    angle.y += 100.0f * Time::deltaTime();
    transform()->SetEulerAngles(angle);
}

}  // namespace game::EasyAnimation
