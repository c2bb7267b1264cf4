/*
 * Animates values over time: a factory builds a shared Node whose closures read a start value and
 * write an eased one, and registers it in one manager list. Once a frame TweenSystem::Step walks a
 * copy of that list, kills nodes whose target objects are gone, advances the rest and prunes what
 * has ended. Handles and the list share ownership of a node, so a tween plays on after its handle
 * is dropped. A sequence is a node with timed items; a tween that joins it is marked owned, and
 * from then on the sequence drives it instead of Step. Steps must be added before the sequence
 * starts; later ones are ignored with a warning.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace engine {
namespace tween_detail {

enum class Kind { Value, Sequence };

// One step on a sequence's timeline. When tween is null the step is a callback, which takes no
// time of its own.
struct Item {
    std::shared_ptr<Node> tween;     // a tween, or
    std::function<void()> callback;  // a callback
    float start = 0;                 // seconds from the sequence's start
    // Callbacks only: keeps one from running again on later frames of the same loop; Rewind clears
    // it for the next loop.
    bool fired = false;
};

// State of one tween or sequence. A value node needs apply set, because Evaluate and CompleteNow
// call it without a test.
struct Node {
    Kind kind = Kind::Value;
    // Value tweens: read the start value once, then apply an eased fraction of the way.
    std::function<void()> capture;
    std::function<void(float)> apply;
    // Objects whose death kills the tween (targets, their game objects, links).
    std::vector<Ref<Object>> targets;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // -1 repeats forever; SetLoops keeps every other value at 1 or more.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;

    // Sequences.
    std::vector<Item> items;
    float lastStart = 0;  // start of the item added last (Join starts there)
    bool sorted = false;

    // Seconds played so far, delay included. For a sequence it runs on across loops, and loopsDone
    // tells how much of it is already used up.
    float elapsed = 0;
    int loopsDone = 0;  // sequences: loops fully played
    // The start value has been read (or the sequence has begun). Rewind leaves it set, so a start
    // value is read once in a node's life.
    bool captured = false;
    bool complete = false;
    bool killed = false;
    bool paused = false;
    bool owned = false;  // run by a sequence, not by the system
    uint64_t createdFrame = 0;

    bool Active() const { return !complete && !killed; }
    // Only such a tween may join a sequence: nothing of it has played yet and no other sequence
    // drives it.
    bool Fresh() const { return elapsed == 0 && !captured && Active() && !owned; }
    // A sequence ends where its latest item ends, not its last added one: items at 0 lasting 3 s
    // and at 1 lasting 1 s give 3. A callback counts with its start time, so one inserted beyond
    // the last tween lengthens the loop.
    float Length() const {  // one loop, without delay
        if (kind == Kind::Value) return duration;
        float end = 0;
        for (const Item& it : items)
            end = std::max(end, it.start + (it.tween ? it.tween->FullLength() : 0.0f));
        return end;
    }
    // Delay plus all loops, or -1 when endless. The delay is counted once, not per loop: delay 1,
    // length 2 and 3 loops give 7. Length can add up the children's values because Adopt and
    // SetLoops keep owned tweens from being endless.
    float FullLength() const {
        if (loops < 0) return -1;
        return delay + Length() * float(loops);
    }
};

}  // namespace tween_detail

namespace {
using tween_detail::Item;
using tween_detail::Kind;
using tween_detail::Node;

struct Manager {
    // Also holds tweens that a sequence has adopted until the next Prune, so every walk over the
    // list has to skip owned nodes.
    std::vector<std::shared_ptr<Node>> active;
    uint64_t generation = 0;  // bumped by Setup/Shutdown; an old scene hook checks it
};

Manager& M() {
    static Manager m;
    return m;
}

// Turns negative, NaN and infinite times into 0, so timeline sums and comparisons stay finite. A
// tween given such a duration jumps to its end when first evaluated.
float SafeSeconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.0f;
}

bool Alive(const Ref<Object>& r) {
    Object* o = r.Get();
    return o && !o->IsDestroying();
}

// Recurses into the items, so one dead target anywhere stops the whole sequence, even if the step
// that used it has already finished.
bool TargetsAlive(const Node& n) {
    for (const auto& r : n.targets)
        if (!Alive(r)) return false;
    for (const Item& it : n.items)
        if (it.tween && !TargetsAlive(*it.tween)) return false;
    return true;
}

// Matches nested steps too: killing the tweens of one object takes down the entire sequence that
// animates it.
bool Targets(const Node& n, const Object* target) {
    for (const auto& r : n.targets)
        if (r.Get() == target) return true;
    for (const Item& it : n.items)
        if (it.tween && Targets(*it.tween, target)) return true;
    return false;
}

// The frame is recorded so that Step can leave the tween alone until the next one.
std::shared_ptr<Node> Register(std::shared_ptr<Node> n) {
    n->createdFrame = Time::frameCount();
    M().active.push_back(n);
    return n;
}

void Finish(Node& n) {
    // Set before the callback runs: a callback that kills this tween finds it inactive, and
    // KillNode returns without finishing it a second time.
    n.complete = true;
    if (n.onComplete) {
        auto fn = n.onComplete;  // the callback may drop the last handle to this tween
        fn();
    }
}

void Advance(Node& n, float dt);

void SortItems(Node& seq) {
    if (seq.sorted) return;
    // The sort is stable, so steps with equal start times run in the order they were added; a
    // callback appended before a tween fires before that tween starts.
    std::stable_sort(seq.items.begin(), seq.items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    seq.sorted = true;
}

// Plays a sequence's items up to `local` seconds into one loop, in timeline order.
void RunTimeline(Node& seq, float local) {
    SortItems(seq);
    for (size_t i = 0; i < seq.items.size() && !seq.killed; ++i) {
        Item& it = seq.items[i];
        // Items are sorted by start, so nothing after this one is due either.
        if (local < it.start) break;
        if (it.tween) {
            Node& c = *it.tween;
            // Brings the child's own clock to local - start, whatever it was before. With start 1,
            // local 1.5 and 0.2 s already played, it advances by 0.3. A finished child is skipped
            // until Rewind makes it active again.
            if (c.Active()) Advance(c, (local - it.start) - c.elapsed);
        } else if (!it.fired) {
            // Marked first, so a callback that completes its own sequence with Kill(true) is not
            // run again by CompleteNow.
            it.fired = true;
            if (it.callback) it.callback();
        }
    }
}

// Puts a played sequence back to its start for the next loop: later items first, so that each
// value returns to what it was before the sequence touched it. Start values are kept, so every
// loop repeats the same path (relative moves included).
void Rewind(Node& n) {
    if (n.kind == Kind::Sequence) {
        for (auto it = n.items.rbegin(); it != n.items.rend(); ++it) {
            if (it->tween) Rewind(*it->tween);
            it->fired = false;
        }
    } else if (n.captured && n.apply) {
        // Only a tween that has read its start value is written back; one that never began has
        // nothing to restore.
        n.apply(EaseValue(n.ease, 0));
    }
    n.elapsed = 0;
    n.loopsDone = 0;
    // Makes a finished child active again, so its OnComplete runs once in every loop of the
    // sequence.
    n.complete = false;
}

// Applies the state that belongs to n.elapsed. Nothing is read or written during the delay. A
// value tween computes its position directly from the time, while a sequence plays through each
// loop it has passed, so that no callback is lost on a long frame.
void Evaluate(Node& n) {
    if (n.elapsed < n.delay) return;
    float t = n.elapsed - n.delay;
    if (!n.captured) {
        n.captured = true;
        // Read here and not at creation, so a tween later in a sequence starts from where the
        // earlier ones left the value.
        if (n.capture) n.capture();
    }
    if (n.kind == Kind::Value) {
        float d = n.duration;
        bool done = false;
        float frac = 1;
        int loop = 0;
        // A zero duration finishes at once, even with endless loops, and avoids the division by d
        // below.
        if (d <= 0) {
            done = true;
            loop = std::max(n.loops, 1) - 1;
        } else if (n.loops >= 0 && t >= d * float(n.loops)) {
            // Past the end: frac stays 1 and the last loop decides the direction. Two Yoyo loops
            // give loop 1, which runs backwards, so the value ends at its start.
            done = true;
            loop = n.loops - 1;
        } else {
            // With d 0.5, Yoyo and t 0.8, t / d is 1.6: loop 1, frac 0.6, played backwards as 0.4.
            // The clamp absorbs rounding at the loop borders.
            loop = int(std::floor(t / d));
            frac = std::clamp((t - float(loop) * d) / d, 0.0f, 1.0f);
        }
        bool backwards = n.loopType == LoopType::Yoyo && loop % 2 == 1;
        n.apply(EaseValue(n.ease, backwards ? 1 - frac : frac));
        if (done) Finish(n);
        return;
    }
    float d = n.Length();
    // One pass per loop reached. With d 2, 3 loops and t 5, loops 0 and 1 are played to their end
    // and rewound, then the last one is played up to local 1.
    for (;;) {
        float local = t - float(n.loopsDone) * d;
        bool lastLoop = n.loops >= 0 && n.loopsDone >= n.loops - 1;
        // A sequence of zero length is played once and finished here even when endless; otherwise
        // this would never leave the loop.
        if (d <= 0 || local < d || lastLoop) {
            RunTimeline(n, std::min(local, d));
            // A callback may have killed the sequence during the pass; then OnComplete must not
            // run.
            if (!n.killed && (d <= 0 || local >= d)) Finish(n);
            return;
        }
        RunTimeline(n, d);
        if (n.killed) return;
        ++n.loopsDone;
        // Rewind zeroes both the loop count and the clock, which must carry on across loops, so
        // they are saved and put back.
        int keep = n.loopsDone;
        float elapsed = n.elapsed;
        Rewind(n);
        n.loopsDone = keep;
        n.elapsed = elapsed;
    }
}

void Advance(Node& n, float dt) {
    if (!n.Active()) return;
    // A negative step counts as 0: time never runs backwards here.
    n.elapsed += std::max(dt, 0.0f);
    Evaluate(n);
}

// Jumps to the end: end values, the callbacks still to come, then OnComplete.
void CompleteNow(Node& n) {
    if (!n.Active()) return;
    if (n.kind == Kind::Value) {
        if (!n.captured) {
            n.captured = true;
            if (n.capture) n.capture();
        }
        // Must agree with where Evaluate ends: an even number of Yoyo loops finishes at the start
        // value, an odd number at the end value. An endless tween is completed as a single forward
        // loop.
        int loops = std::max(n.loops, 1);
        bool backwards = n.loopType == LoopType::Yoyo && n.loops > 0 && loops % 2 == 0;
        n.apply(EaseValue(n.ease, backwards ? 0.0f : 1.0f));
    } else {
        SortItems(n);
        // Steps that already finished or fired are passed over, so only the rest of the current
        // loop is played; loops still to come are skipped.
        for (Item& it : n.items) {
            if (n.killed) return;
            if (it.tween)
                CompleteNow(*it.tween);
            else if (!it.fired) {
                it.fired = true;
                if (it.callback) it.callback();
            }
        }
    }
    Finish(n);
}

// Completing writes to the targets, so it is done only while all of them live; otherwise the tween
// is just killed. A failing callback is logged and the tween still ends up killed.
void KillNode(Node& n, bool complete) {
    if (!n.Active()) return;
    if (complete && TargetsAlive(n)) {
        try {
            CompleteNow(n);
        } catch (const std::exception& e) {
            Log::Error("tween: completing a killed tween failed: ", e.what());
        }
    }
    n.killed = true;
}

// Owned nodes can leave the list because their sequence's items keep them alive.
void Prune() {
    auto& a = M().active;
    a.erase(std::remove_if(a.begin(), a.end(),
                           [](const std::shared_ptr<Node>& n) { return n->owned || !n->Active(); }),
            a.end());
}

// A value tween of T between a start read when it starts and an end derived from that start.
template <typename T>
Tween MakeValue(std::vector<Ref<Object>> targets, std::function<T()> get,
                std::function<void(const T&)> set, std::function<T(const T&)> endFrom,
                float duration);

}  // namespace

// Reaches the node behind a handle and wraps a node in one.
struct TweenAccess {
    static Tween Wrap(std::shared_ptr<Node> n) { return Tween(std::move(n)); }
    static const std::shared_ptr<Node>& NodeOf(const Tween& t) { return t.node_; }
};

namespace {

template <typename T>
Tween MakeValue(std::vector<Ref<Object>> targets, std::function<T()> get,
                std::function<void(const T&)> set, std::function<T(const T&)> endFrom,
                float duration) {
    struct Span {
        T start{}, end{};
    };
    // Shared by both closures: capture fills it when the tween starts, apply reads it on every
    // later step.
    auto span = std::make_shared<Span>();
    auto n = std::make_shared<Node>();
    n->targets = std::move(targets);
    n->duration = SafeSeconds(duration);
    n->capture = [span, get, endFrom] {
        span->start = get();
        span->end = endFrom(span->start);
    };
    // The factor is not clamped, so an ease value above 1 carries the value past its end.
    n->apply = [span, set](float e) { set(span->start + (span->end - span->start) * e); };
    return TweenAccess::Wrap(Register(std::move(n)));
}

// Both the component and its game object are listed: either one's death ends the tween, and
// KillTweensOf finds it by either.
std::vector<Ref<Object>> TargetsOf(Component* c) {
    return {Ref<Object>(c), Ref<Object>(c->gameObject())};
}

// The empty handle can still be chained: settings on it do nothing, and Adopt skips it silently.
Tween NullTarget(const char* what) {
    Log::Warning("tween: ", what, " was given no target; nothing is animated");
    return Tween();
}

// Shortest turn per axis, in the range above -180 up to 180. From 350 to 10 the difference is
// -340, which becomes 20, so the tween runs from 350 to 370 instead of turning back almost a full
// circle.
Vec3 WrapDelta(const Vec3& from, const Vec3& to) {
    auto w = [](float d) {
        d = std::fmod(d, 360.0f);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        return d;
    };
    return {w(to.x - from.x), w(to.y - from.y), w(to.z - from.z)};
}

}  // namespace

// ---- Tween factories ----

Tween Tween::Move(Transform* target, const Vec3& end, float duration) {
    if (!target) return NullTarget("Move");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->position(); }, [r](const Vec3& v) { r->SetPosition(v); },
        [end](const Vec3&) { return end; }, duration);
}

Tween Tween::MoveLocal(Transform* target, const Vec3& end, float duration) {
    if (!target) return NullTarget("MoveLocal");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->localPosition(); },
        [r](const Vec3& v) { r->SetLocalPosition(v); }, [end](const Vec3&) { return end; },
        duration);
}

// The offset is added to the position found when the tween starts. Two appended moves by 3 from 0
// therefore go to 3 and then to 6.
Tween Tween::MoveBy(Transform* target, const Vec3& offset, float duration) {
    if (!target) return NullTarget("MoveBy");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->position(); }, [r](const Vec3& v) { r->SetPosition(v); },
        [offset](const Vec3& s) { return s + offset; }, duration);
}

Tween Tween::MoveLocalBy(Transform* target, const Vec3& offset, float duration) {
    if (!target) return NullTarget("MoveLocalBy");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->localPosition(); },
        [r](const Vec3& v) { r->SetLocalPosition(v); },
        [offset](const Vec3& s) { return s + offset; }, duration);
}

Tween Tween::MoveAnchored(RectTransform* target, const Vec2& end, float duration) {
    if (!target) return NullTarget("MoveAnchored");
    Ref<RectTransform> r(target);
    return MakeValue<Vec2>(
        TargetsOf(target), [r] { return r->anchoredPosition(); },
        [r](const Vec2& v) { r->SetAnchoredPosition(v); }, [end](const Vec2&) { return end; },
        duration);
}

Tween Tween::Rotate(Transform* target, const Vec3& eulerDegrees, float duration) {
    if (!target) return NullTarget("Rotate");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->eulerAngles(); },
        [r](const Vec3& v) { r->SetEulerAngles(v); },
        [eulerDegrees](const Vec3& s) { return s + WrapDelta(s, eulerDegrees); }, duration);
}

Tween Tween::RotateLocal(Transform* target, const Vec3& eulerDegrees, float duration) {
    if (!target) return NullTarget("RotateLocal");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->localEulerAngles(); },
        [r](const Vec3& v) { r->SetLocalEulerAngles(v); },
        [eulerDegrees](const Vec3& s) { return s + WrapDelta(s, eulerDegrees); }, duration);
}

Tween Tween::Scale(Transform* target, const Vec3& end, float duration) {
    if (!target) return NullTarget("Scale");
    Ref<Transform> r(target);
    return MakeValue<Vec3>(
        TargetsOf(target), [r] { return r->localScale(); },
        [r](const Vec3& v) { r->SetLocalScale(v); }, [end](const Vec3&) { return end; }, duration);
}

Tween Tween::Scale(Transform* target, float end, float duration) {
    return Scale(target, Vec3(end), duration);
}

// Has no target to watch, so whatever the getter and setter use must outlive the tween, unless
// SetLink ties it to an object.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                float duration) {
    if (!getter || !setter) return NullTarget("To");
    return MakeValue<float>(
        {}, std::move(getter), [setter](const float& v) { setter(v); },
        [end](const float&) { return end; }, duration);
}

Tween Tween::To(Component* owner, std::function<float()> getter, std::function<void(float)> setter,
                float end, float duration) {
    if (!owner || !getter || !setter) return NullTarget("To");
    return MakeValue<float>(
        TargetsOf(owner), std::move(getter), [setter](const float& v) { setter(v); },
        [end](const float&) { return end; }, duration);
}

// ---- Settings and control ----

Tween& Tween::SetEase(Ease ease) {
    if (node_) node_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (node_) node_->delay = SafeSeconds(seconds);
    return *this;
}

// Out-of-range requests are corrected with a warning, never refused: 0 or -5 becomes 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!node_) return *this;
    if (loops == 0 || loops < -1) {
        Log::Warning("tween: SetLoops(", loops, ") is out of range (-1 or >= 1); 1 loop is used");
        loops = 1;
    }
    // An endless step would give the sequence no end to compute, as FullLength returns -1 for it.
    if (node_->owned && loops < 0) {
        Log::Warning("tween: a tween inside a sequence cannot loop forever; 1 loop is used");
        loops = 1;
    }
    if (node_->kind == Kind::Sequence && type == LoopType::Yoyo) {
        Log::Warning("tween: sequences loop by restarting; Yoyo is treated as Restart");
        type = LoopType::Restart;
    }
    node_->loops = loops;
    node_->loopType = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (node_) node_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (node_) node_->unscaled = unscaledTime;
    return *this;
}

// Adds to the watched objects and replaces none: the tween now dies with whichever goes first, and
// KillTweensOf finds it by the linked object too.
Tween& Tween::SetLink(Component* owner) {
    if (node_ && owner) {
        node_->targets.emplace_back(owner);
        node_->targets.emplace_back(owner->gameObject());
    }
    return *this;
}

Tween& Tween::SetLink(GameObject* owner) {
    if (node_ && owner) node_->targets.emplace_back(owner);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!node_) return;
    if (node_->owned) {
        Log::Warning("tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    KillNode(*node_, complete);
}

void Tween::Pause() {
    if (node_) node_->paused = true;
}
void Tween::Play() {
    if (node_) node_->paused = false;
}
bool Tween::IsActive() const {
    return node_ && node_->Active();
}
bool Tween::IsPlaying() const {
    return IsActive() && !node_->paused;
}
// Includes the time spent in the delay.
float Tween::Elapsed() const {
    return node_ ? node_->elapsed : 0.0f;
}
// -1 for an endless tween, 0 for an empty handle.
float Tween::FullDuration() const {
    return node_ ? node_->FullLength() : 0.0f;
}

int Tween::KillTweensOf(Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // A copy, because completing a tween runs callbacks that may register new ones and so
    // reallocate the list. It also keeps each node alive while it is being killed.
    auto snapshot = M().active;
    for (auto& node : snapshot) {
        if (node->owned || !node->Active() || !Targets(*node, target)) continue;
        KillNode(*node, complete);
        ++n;
    }
    return n;
}

int Tween::KillAll(bool complete) {
    int n = 0;
    auto snapshot = M().active;
    for (auto& node : snapshot) {
        if (node->owned || !node->Active()) continue;
        KillNode(*node, complete);
        ++n;
    }
    Prune();
    return n;
}

// Paused tweens count; a sequence counts as one, whatever it holds.
size_t Tween::ActiveCount() {
    size_t n = 0;
    for (auto& node : M().active) n += !node->owned && node->Active();
    return n;
}

// ---- Sequences ----

TweenSequence TweenSequence::Create() {
    auto n = std::make_shared<Node>();
    n->kind = Kind::Sequence;
    n->ease = Ease::Linear;
    return TweenSequence(Register(std::move(n)));
}

namespace {
bool CanChange(const std::shared_ptr<Node>& seq) {
    if (!seq) return false;
    if (!seq->Active() || seq->captured || seq->elapsed > 0) {
        Log::Warning("tween: a sequence cannot change once it has started; the step is ignored");
        return false;
    }
    return true;
}

// Hands a tween over to a sequence. Call it only after CanChange has passed: once marked owned,
// the tween is skipped by Step and plays only if it is really added to the items.
bool Adopt(const std::shared_ptr<Node>& seq, const std::shared_ptr<Node>& child) {
    if (!child) return false;  // an empty handle (its target was missing) adds nothing
    if (child == seq || !child->Fresh()) {
        Log::Warning("tween: only a new tween that has not started can join a sequence");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("tween: a tween inside a sequence cannot loop forever; 1 loop is used");
        child->loops = 1;
    }
    child->owned = true;
    seq->sorted = false;
    return true;
}
}  // namespace

TweenSequence& TweenSequence::Append(Tween tween) {
    auto& child = TweenAccess::NodeOf(tween);
    if (!CanChange(node_) || !Adopt(node_, child)) return *this;
    // Measured before the push, so the step begins at the current end. After steps of 1 s and 2 s,
    // which start at 0 and 1, the next one starts at 3.
    float at = node_->Length();
    node_->items.push_back({child, {}, at});
    node_->lastStart = at;
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    auto& child = TweenAccess::NodeOf(tween);
    if (!CanChange(node_) || !Adopt(node_, child)) return *this;
    // Leaves lastStart as it is, so several joined tweens in a row all start together.
    node_->items.push_back({child, {}, node_->lastStart});
    return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, Tween tween) {
    auto& child = TweenAccess::NodeOf(tween);
    if (!CanChange(node_) || !Adopt(node_, child)) return *this;
    float at = SafeSeconds(atTime);
    node_->items.push_back({child, {}, at});
    node_->lastStart = at;
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (!CanChange(node_)) return *this;
    // An interval is an empty tween of that length, so the timeline's end moves past it.
    auto gap = std::make_shared<Node>();
    gap->duration = SafeSeconds(seconds);
    gap->apply = [](float) {};
    gap->owned = true;
    float at = node_->Length();
    node_->items.push_back({gap, {}, at});
    // A Join after an interval thus starts together with the interval, not after it.
    node_->lastStart = at;
    node_->sorted = false;
    return *this;
}

// Placed at the current end without moving lastStart: a Join that follows still starts with the
// last tween or interval, not with the callback.
TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (!CanChange(node_)) return *this;
    node_->items.push_back({nullptr, std::move(fn), node_->Length()});
    node_->sorted = false;
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (!CanChange(node_)) return *this;
    node_->items.push_back({nullptr, std::move(fn), SafeSeconds(atTime)});
    node_->sorted = false;
    return *this;
}

// ---- The system ----

void TweenSystem::Setup(Scene& scene) {
    uint64_t gen = ++M().generation;
    // The hook carries its own generation, so after another Setup or a Shutdown the hook of an
    // earlier scene does nothing, and tweens are not advanced twice a frame.
    scene.AddSystem(FramePhase::AfterSequences, [gen] {
        if (gen != M().generation) return;
        Step(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount());
    });
}

void TweenSystem::Shutdown() {
    ++M().generation;
    // Handles may outlive the list; marking the nodes makes them report inactive.
    for (auto& n : M().active) n->killed = true;
    M().active.clear();
}

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime, uint64_t frame) {
    auto snapshot = M().active;  // callbacks may create or kill tweens
    for (auto& n : snapshot) {
        // Tested when each node's turn comes, so a tween killed or paused by an earlier callback
        // in this same step is left out.
        if (n->owned || !n->Active() || n->paused) continue;
        if (n->createdFrame == frame) continue;  // made during this frame: starts next frame
        if (!TargetsAlive(*n)) {
            n->killed = true;  // its object is gone: never touch it again
            continue;
        }
        float dt = n->unscaled ? unscaledDeltaTime : deltaTime;
        // While game time stands still, scaled tweens are not evaluated at all, not even
        // zero-length ones; unscaled tweens go on.
        if (dt <= 0) continue;
        try {
            Advance(*n, dt);
        } catch (const std::exception& e) {
            Log::Error("tween: a tween's callback or target failed and the tween is killed: ",
                       e.what());
            // Killed so that it does not fail again every frame; the remaining tweens still get
            // their step.
            n->killed = true;
        }
    }
    Prune();
}

}  // namespace engine
