#pragma once
// Scene-configured eased animations of scale, position, rotation and transparency, and a spinner.
// Each runs a timed sequence of its own; screens never call them.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ui/ease_action.h"

namespace game::EasyAnimation {

enum PlayActionType { On_Start = 0, On_End = 1 };

/// Evaluates an easing between two numbers or two vectors over a time span.
struct EaseAinmationDrive {
    float maxTime = 1, startNum = 0, overNum = 1;
    engine::Vec3 startVector{0}, overVector{1};
    EaseActionMethod easeType = Linear;

    EaseAinmationDrive() = default;
    EaseAinmationDrive(float maxTime, float startNum, float overNum, EaseActionMethod easeType);
    EaseAinmationDrive(float maxTime, float sx, float sy, float sz, float ox, float oy, float oz,
                       EaseActionMethod easeType);
    float getProgress(float time) const;
    engine::Vec3 GetValueForVector3(float time) const;
};

/// The shared play loop; derived components give the per-frame evaluation.
class EasyAnimationTemplateMethod : public engine::Component {
public:
    using Action = std::function<void()>;

    // Scene settings.
    bool isAutoPlay = false;
    bool isReverse = false;  ///< evaluate from 1 down to 0
    bool isBack = false;     ///< play forward, then back to the start
    bool isLoop = false;
    EaseActionMethod easetype = InOutBack;  ///< = InOutBack
    float animationTime = 0.5f;             ///< seconds. = 0.5

    // Run state.
    float animationNowTime = 0;
    EaseAinmationDrive ead;
    engine::Vec3 initPostion{0};
    engine::Quat initRotation{1, 0, 0, 0};
    engine::Vec3 initScale{1};
    float playSpeed = 1;  ///< = 1
    bool isInit = false;
    bool isPlaying = false;

    void Play();
    void rPlay();
    void Stop();
    /// Adds a callback to the start or end list; returns an id for removeListener.
    int addListener(Action e, PlayActionType type);
    /// Removes every listener added under `id` (the value addListener returned).
    void removeListener(int id, PlayActionType type);
    void initAction();

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Easy_Animation_Awake() {}
    /// Applies the pose of eased time `time`; false when there is nothing to animate.
    virtual bool PrimitiveOperation_UpDate(float time) {
        (void)time;
        return false;
    }
    virtual void PrimitiveOperation_Start() {}
    /// Restores the captured local scale, rotation and position.
    virtual void Rese();

    void TemplateMethod();
    void play_start();
    void play_end();
    float getPlayValue(float value, float max) const { return isReverse ? max - value : value; }
    bool isPlay() const { return true; }

private:
    engine::Sequence animationDrive();
    struct Listener {
        int id;
        Action fn;
    };
    std::vector<Listener> start_Actions, end_Actions;
    int nextListener_ = 1;
    engine::SequenceId drive_ = 0;
};

class EasyAnimation_Enlarge : public EasyAnimationTemplateMethod {
public:
    engine::Vec3 rectSize{1, 1, 1};  ///< the full-size scale, taken at set-up. = (1, 1, 1)

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void Rese() override;
};

class EasyAnimation_Fade : public EasyAnimationTemplateMethod {
public:
    float startAlpha = 0, endAlpha = 1;  ///< alpha at e = 0 and e = 1
    engine::Ref<engine::Image> image;    ///< the object's image, found at set-up
    bool isImage = false;

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void Rese() override;
};

class EasyAnimation_Move : public EasyAnimationTemplateMethod {
public:
    enum Animation_MoveType { MoveLeftIn = 0, MoveRightIn = 1, MoveTopIn = 2, MoveBottomIn = 3 };
    engine::Vec3 vector_To{0};                   ///< the travel
    Animation_MoveType moveType = MoveBottomIn;  ///< = MoveBottomIn
    engine::Vec3 nowPos{0};                      ///< the start position

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void Rese() override;
};

class EasyAnimation_Rotate : public EasyAnimationTemplateMethod {
public:
    engine::Vec3 incrementRotate{0};  ///< Euler degrees added at the end. = (0, 0, 0)
    engine::Vec3 lastRotation{0};

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void Rese() override;
};

/// A constant spin of 100 degrees per second about the vertical axis.
class Rotate : public engine::Component {
public:
    engine::Vec3 angle{0};  ///< world Euler degrees
    void Start() override;
    void Update() override;
};

}  // namespace game::EasyAnimation
