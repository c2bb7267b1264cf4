#pragma once
// Tweens: values animated over a duration with an easing (positions, rotations, scales, any
// float through a getter and setter), and sequences of them.
//
//   TweenSystem::Setup(scene);                          // once per scene, by the app or a test
//   Tween::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::InOutQuad).OnComplete([] { ... });
//   TweenSequence s = TweenSequence::Create();
//   s.Append(Tween::MoveBy(t, {10, 0, 0}, 0.2f)).AppendInterval(0.2f)
//    .Append(Tween::Move(t, end, 0.5f)).Join(Tween::Scale(t, 1.0f, 0.2f))
//    .AppendCallback([ref] { if (ref) Destroy(ref->gameObject()); });
//
// Timing. Tweens run on game time (they stand still while Time::timeScale is 0) unless
// SetUpdate(true) puts them on real time. They advance in the scene's AfterSequences phase,
// after Update and the timed sequences. A tween created during frame N first advances in frame
// N + 1 (like a timed wait), so "move over 0.5 s" and "wait 0.5 s" started together end in the
// same frame. Start values are read when a tween starts (after its delay, or when its sequence
// reaches it), so a relative move in a sequence starts from wherever the previous step left off.
//
// Lifetimes. A tween on a transform or component holds a Ref to it and is killed, without
// touching it again and without its OnComplete, once that object is destroyed. A sequence dies
// with any of its tweens' targets. Getter/setter tweens should name their owner (the overload of
// To that takes one, or SetLink) for the same guarantee. Finished and killed tweens free
// themselves; a Tween handle to one is inert (every call on it does nothing).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/core.h"

namespace engine {

/// The usual easing curves. In: slow start; Out: slow end; InOut: both.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,  ///< overshoot by about 10 %
    InElastic,
    OutElastic,
    InOutElastic,  ///< spring around the end value
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased fraction for `t` in [0, 1] (t outside is clamped). 0 maps to 0 and 1 to 1; Back and
/// Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

enum class LoopType {
    Restart,  ///< every loop runs from the start value to the end value
    Yoyo,     ///< loops alternate forwards and backwards (value tweens only)
};

namespace tween_detail {
struct Node;
}

/// A handle to a tween or sequence. Copies refer to the same tween. Empty by default.
class Tween {
public:
    Tween() = default;

    // ---- Transform tweens (the default easing is Ease::OutQuad) ----
    /// World position to `end`, over `duration` seconds. [Limit: duration >= 0]
    static Tween Move(Transform* target, const Vec3& end, float duration);
    /// Local position to `end`.
    static Tween MoveLocal(Transform* target, const Vec3& end, float duration);
    /// World position by `offset` from where it is when the tween starts.
    static Tween MoveBy(Transform* target, const Vec3& offset, float duration);
    /// Local position by `offset` from where it is when the tween starts.
    static Tween MoveLocalBy(Transform* target, const Vec3& offset, float duration);
    /// A user-interface element's anchored position to `end` (canvas units).
    static Tween MoveAnchored(RectTransform* target, const Vec2& end, float duration);
    /// World rotation to Euler angles in degrees, each angle the short way round.
    static Tween Rotate(Transform* target, const Vec3& eulerDegrees, float duration);
    /// Local rotation to Euler angles in degrees, each angle the short way round.
    static Tween RotateLocal(Transform* target, const Vec3& eulerDegrees, float duration);
    /// Local scale to `end` (or the same value on every axis).
    static Tween Scale(Transform* target, const Vec3& end, float duration);
    static Tween Scale(Transform* target, float end, float duration);

    // ---- Any float (a slider's value, a colour's alpha, ...) ----
    /// From getter() when the tween starts to `end`. The functions must stay valid for the
    /// tween's life; prefer the form with an owner.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    /// The same, killed without calling getter or setter again once `owner` is destroyed.
    static Tween To(Component* owner, std::function<float()> getter,
                    std::function<void(float)> setter, float end, float duration);

    // ---- Settings (chainable; set them before the first frame of the tween) ----
    /// = Ease::OutQuad
    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts. [Limit: >= 0] = 0
    Tween& SetDelay(float seconds);
    /// Number of loops, -1 for endless (not inside a sequence). [Limit: -1 or >= 1] = 1
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs once when the tween completes (not when it is killed, unless Kill(true)).
    Tween& OnComplete(std::function<void()> fn);
    /// true: real time, whatever Time::timeScale is. = false (game time)
    Tween& SetUpdate(bool unscaledTime);
    /// Also dies with this object (for getter/setter tweens and sequences).
    Tween& SetLink(Component* owner);
    Tween& SetLink(GameObject* owner);

    // ---- Control ----
    /// Stops the tween. With complete, it first jumps to its end (end values, remaining
    /// callbacks of a sequence, then OnComplete).
    void Kill(bool complete = false);
    void Pause();
    void Play();
    /// Still running or waiting (not finished, not killed, not freed).
    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds of the tween played so far, delay included.
    float Elapsed() const;
    /// Delay plus duration times loops; -1 for endless loops.
    float FullDuration() const;
    bool Valid() const { return node_ != nullptr; }

    /// Kills every running tween whose target or link is `target` (or its transform).
    static int KillTweensOf(Object* target, bool complete = false);
    /// Kills every running tween.
    static int KillAll(bool complete = false);
    /// Running top-level tweens and sequences.
    static size_t ActiveCount();

protected:
    friend class TweenSequence;
    friend struct TweenAccess;
    explicit Tween(std::shared_ptr<tween_detail::Node> node) : node_(std::move(node)) {}
    std::shared_ptr<tween_detail::Node> node_;
};

/// A timeline of tweens, intervals and callbacks; a Tween itself (ease is ignored for it).
/// Fill it in the frame it is created: once it has started (a sequence still empty when its
/// first frame comes completes at once) it can no longer change.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    static TweenSequence Create();
    /// Adds `tween` at the end of the timeline. The tween is then run by the sequence only.
    TweenSequence& Append(Tween tween);
    /// Adds `tween` starting together with the previously added tween.
    TweenSequence& Join(Tween tween);
    /// Adds `tween` at `atTime` seconds from the sequence's start.
    TweenSequence& Insert(float atTime, Tween tween);
    /// Adds a pause at the end. [Limit: >= 0]
    TweenSequence& AppendInterval(float seconds);
    /// Runs `fn` when the timeline reaches its end as it is now.
    TweenSequence& AppendCallback(std::function<void()> fn);
    /// Runs `fn` at `atTime` seconds from the sequence's start.
    TweenSequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    explicit TweenSequence(std::shared_ptr<tween_detail::Node> node) : Tween(std::move(node)) {}
};

/// Drives every tween from a scene's AfterSequences phase.
class TweenSystem {
public:
    /// Hooks the tweens into `scene`. A later Setup (on a new scene) replaces the earlier hook.
    static void Setup(Scene& scene);
    /// Kills every tween and unhooks (the old scene's hook becomes a no-op, so this is safe even
    /// after that scene is gone).
    static void Shutdown();
    /// Advances every tween by one frame; the scene hook calls it. `frame` tells tweens created
    /// during this frame to wait for the next.
    static void Step(float deltaTime, float unscaledDeltaTime, uint64_t frame);
};

}  // namespace engine
