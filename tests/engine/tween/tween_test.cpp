/*
 * Drives tweens and tween sequences through a real Scene and checks the values they write, when
 * their callbacks fire and which of them stay active. The fixture resets the clock, attaches
 * TweenSystem to its scene and creates one target object; the tests then build tweens and advance
 * in fixed steps. A tween made between frames counts the next frame in full, so n frames mean n /
 * 8 s of progress, while one started inside Update first counts in the frame after.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Frames of 1/8 s keep every time exact in binary floating point.
constexpr float kFrame = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        TweenSystem::Setup(scene);
        object = GameObject::Create("Target");
    }
    // TearDown runs before the fixture's members are destroyed, so the tween system shuts down
    // while its scene still exists.
    void TearDown() override {
        TweenSystem::Shutdown();
        Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
    Transform* t() { return object->transform(); }

    Scene scene;
    GameObject* object = nullptr;
};

void ExpectVec(const Vec3& got, const Vec3& want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(TweenTest, MoveFollowsItsEasingAndEndsExactly) {
    struct Case {
        Ease ease;
        int frames;  // elapsed = frames / 8 of a 1 s tween
    };
    for (Case c : {Case{Ease::Linear, 2}, Case{Ease::OutQuad, 3}, Case{Ease::InOutCubic, 5},
                   Case{Ease::OutBounce, 6}}) {
        // Move takes an absolute target, so each case must begin at the origin for the expected
        // position to be the target times the eased fraction.
        t()->SetPosition({0, 0, 0});
        bool done = false;
        Tween tw =
            Tween::Move(t(), {8, 0, -4}, 1.0f).SetEase(c.ease).OnComplete([&] { done = true; });
        Frames(c.frames);
        float e = EaseValue(c.ease, float(c.frames) * kFrame);
        ExpectVec(t()->position(), Vec3(8, 0, -4) * e);
        EXPECT_FALSE(done);
        Frames(8 - c.frames);
        // A tolerance of zero demands the target itself, not a value that is merely close after
        // easing.
        ExpectVec(t()->position(), {8, 0, -4}, 0);
        EXPECT_TRUE(done);
        EXPECT_FALSE(tw.IsActive());
    }
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    Tween::Move(t(), {1, 0, 0}, 1.0f);
    Frames(4);
    EXPECT_NEAR(t()->position().x, 0.75f, 1e-5f);  // 1 - (1 - 0.5)^2
}

TEST_F(TweenTest, TransformKindsAndFloatValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({100, 0, 0});
    t()->SetParent(parent->transform(), false);
    // From 350 to 10 degrees is +20 the short way, so halfway is 360, read back as 0. The long way
    // round would be at 180.
    t()->SetLocalEulerAngles({0, 350, 0});
    float slider = 0.2f;

    Tween::MoveLocal(t(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::RotateLocal(t(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);  // the short way, through 0
    Tween::Scale(t(), 3.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return slider; }, [&](float v) { slider = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Frames(4);
    ExpectVec(t()->localPosition(), {2, 0, 0});
    // Only the local position is tweened; the parent's 100 is added on top of the 2 reached at
    // half time.
    ExpectVec(t()->position(), {102, 0, 0});
    EXPECT_NEAR(t()->localEulerAngles().y, 0.0f, 1e-3f);
    ExpectVec(t()->localScale(), {2, 2, 2});
    EXPECT_NEAR(slider, 0.6f, 1e-5f);
    Frames(4);
    EXPECT_NEAR(t()->localEulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(slider, 1.0f, 1e-6f);
}

TEST_F(TweenTest, RelativeMoveStartsFromWhereTheObjectIsWhenItStarts) {
    t()->SetPosition({1, 1, 1});
    Tween::MoveBy(t(), {0, 2, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(1);
    t()->SetPosition({5, 0, 0});  // moved by someone else during the delay
    // Six frames in all make 0.75 s: 0.25 s of delay, then 0.5 s of movement. Had the start been
    // read at creation, the object would end at (1, 3, 1).
    Frames(5);
    ExpectVec(t()->position(), {5, 2, 0});
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroUnlessUnscaled) {
    float scaled = 0, unscaled = 0;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Frames(2);
    Time::setTimeScale(0);
    Frames(2);
    // The scaled tween has counted only the two frames before the freeze, 0.25 s, while the
    // unscaled one has counted all four.
    EXPECT_NEAR(scaled, 0.25f, 1e-6f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6f);
    Time::setTimeScale(1);
    Frames(2);
    EXPECT_NEAR(scaled, 0.5f, 1e-6f);
}

// A component that starts a tween and a timed wait of the same length in one Update.
struct Starter : Component {
    std::vector<std::string>* log = nullptr;
    bool started = false;
    void Update() override {
        // Update runs every frame, so the flag keeps the tween and the wait from being started
        // again.
        if (started) return;
        started = true;
        Tween::MoveBy(transform(), {1, 0, 0}, 0.5f).OnComplete([this] {
            log->push_back("tween " + std::to_string(Time::frameCount()));
        });
        StartSequence(Wait());
    }
    Sequence Wait() {
        co_await WaitForSeconds(0.5f);
        log->push_back("wait " + std::to_string(Time::frameCount()));
    }
};

TEST_F(TweenTest, TweenStartedInUpdateEndsWithAWaitOfTheSameLength) {
    std::vector<std::string> log;
    object->SetActive(false);
    object->AddComponent<Starter>()->log = &log;
    object->SetActive(true);
    Frames(4);
    EXPECT_TRUE(log.empty());
    // Of the four frames the first only starts the tween, so three count: 0.375 s of 0.5 s is 3/4.
    EXPECT_NEAR(t()->position().x, 1 - 0.25f * 0.25f, 1e-5f);  // OutQuad at 3/4
    // The order of the two entries matters as well: within one frame, waits resume before tweens
    // complete.
    Frames(1);
    // Frame 1 started both; each counts 4 frames of 1/8 s from frame 2 and ends in frame 5.
    EXPECT_EQ(log, (std::vector<std::string>{"wait 5", "tween 5"}));
}

TEST_F(TweenTest, SequenceRunsAppendJoinIntervalAndCallbacksInOrder) {
    std::vector<std::string> log;
    // The returned callback runs long after mark has returned, so it copies the what pointer,
    // while the log is a local of the test and can be held by reference.
    auto mark = [&](const char* what) {
        return
            [&, what] { log.push_back(std::string(what) + " @" + std::to_string(Time::time())); };
    };
    TweenSequence seq = TweenSequence::Create();
    seq.Append(Tween::MoveBy(t(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(mark("move")))
        .Join(Tween::Scale(t(), 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete(mark("scale")))
        .AppendInterval(0.25f)
        .AppendCallback(mark("callback"))
        .Append(Tween::MoveBy(t(), {0, 4, 0}, 0.5f).SetEase(Ease::Linear));
    seq.OnComplete(mark("sequence"));
    // The joined scale shares the move's start and ends sooner, so it adds nothing: 0.5 for the
    // move, 0.25 for the interval and 0.5 for the last move make 1.25.
    EXPECT_FLOAT_EQ(seq.FullDuration(), 1.25f);

    Frames(2);  // 0.25 s: both the move and the join run from the start
    ExpectVec(t()->position(), {2, 0, 0});
    ExpectVec(t()->localScale(), {2, 2, 2});
    Frames(4);  // 0.75 s: the move is done, the interval is over, the callback fired
    ExpectVec(t()->position(), {4, 0, 0});
    Frames(2);  // 1.0 s: halfway through the last move, which started from (4, 0, 0)
    ExpectVec(t()->position(), {4, 2, 0});
    Frames(2);
    ExpectVec(t()->position(), {4, 4, 0});
    // The times compare as text because steps of 1/8 s add up without rounding. The entries also
    // show that tweens inside a sequence still fire their own OnComplete.
    EXPECT_EQ(log, (std::vector<std::string>{"scale @0.250000", "move @0.500000",
                                             "callback @0.750000", "sequence @1.250000"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTweenWithoutTouchingIt) {
    int sets = 0, completes = 0, callbacks = 0;
    Component* owner = object->AddComponent<Starter>();
    // Starter serves only as an owner here. If enabled, its Update would start a tween and a wait
    // of its own, whose callbacks write through a log pointer that is still null.
    owner->SetEnabled(false);
    Tween move = Tween::Move(t(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tween value = Tween::To(
        owner, [&] { return 0.0f; }, [&](float) { ++sets; }, 1, 1);
    TweenSequence seq = TweenSequence::Create();
    seq.Append(Tween::Scale(t(), 2.0f, 0.5f)).AppendCallback([&] { ++callbacks; });
    // At 0.25 s the sequence is halfway through its scale, so its callback at 0.5 s is still to
    // come when the target goes.
    Frames(2);
    int setsBefore = sets;
    EXPECT_GT(setsBefore, 0);

    Destroy(object);  // freed at the end of this frame; the tweens still hold Refs
    Frames(10);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(seq.IsActive());
    // An unchanged count means that the setter was not called even in the frame at whose end the
    // object is freed.
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    move.Kill(true);  // inert on a dead tween
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillKeepsTheValueOrCompletes) {
    int completes = 0;
    Tween a =
        Tween::MoveBy(t(), {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Frames(2);
    a.Kill();
    Frames(2);
    // Two frames of a linear move by 8 over 1 s reach 2, and a plain Kill leaves the object there
    // without firing OnComplete.
    ExpectVec(t()->position(), {2, 0, 0});
    EXPECT_EQ(completes, 0);

    Tween b = Tween::MoveBy(t(), {0, 8, 0}, 1.0f).OnComplete([&] { ++completes; });
    Frames(1);
    b.Kill(true);
    // Kill(true) jumps to the end value and fires OnComplete. The move is relative, so x keeps the
    // 2 left by the first tween.
    ExpectVec(t()->position(), {2, 8, 0});
    EXPECT_EQ(completes, 1);

    Tween::Scale(t(), 5.0f, 1.0f);
    Tween::Rotate(t(), {0, 90, 0}, 1.0f);
    // Only the scale and the rotation are counted, as the two moves are already dead. Neither has
    // run a frame yet, but completing them still applies their end values.
    EXPECT_EQ(Tween::KillTweensOf(object, true), 2);
    ExpectVec(t()->localScale(), {5, 5, 5});
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    float restart = 0, yoyo = 0;
    int done = 0;
    Tween::To([&] { return restart; }, [&](float v) { restart = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2);
    Tween::To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    Frames(6);  // 0.75 s: a quarter into the second loop
    EXPECT_NEAR(restart, 0.5f, 1e-6f);
    EXPECT_NEAR(yoyo, 0.5f, 1e-6f);
    // At 0.75 s both loop types read 0.5 and cannot be told apart. At 0.875 s the second loop is
    // 3/4 through, so Restart reads 0.75 and Yoyo, on its way back, 0.25.
    Frames(1);
    EXPECT_NEAR(restart, 0.75f, 1e-6f);
    EXPECT_NEAR(yoyo, 0.25f, 1e-6f);
    Frames(5);
    EXPECT_NEAR(restart, 1.0f, 1e-6f);
    EXPECT_NEAR(yoyo, 0.0f, 1e-6f);
    // OnComplete fires once for the whole tween, not once for each loop.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopingSequenceRepeatsTheSamePath) {
    int callbacks = 0;
    TweenSequence seq = TweenSequence::Create();
    seq.Append(Tween::MoveBy(t(), {2, 0, 0}, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .AppendInterval(0.25f);
    seq.SetLoops(3);
    Frames(5);  // 0.625 s: second loop, halfway through the move
    // One loop lasts 0.5 s, trailing interval included. Reading 1 rather than 3 shows that the
    // second loop starts from the original position, although the move is relative.
    ExpectVec(t()->position(), {1, 0, 0});
    Frames(7);
    // Twelve frames make 1.5 s, the end of the third loop; the moves do not add up to 6, and the
    // callback has fired once in each loop.
    ExpectVec(t()->position(), {2, 0, 0});
    EXPECT_EQ(callbacks, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, BadArgumentsAreRefusedWithoutHarm) {
    // A null target yields an empty handle instead of a crash, and calls chained on it do nothing.
    Tween none = Tween::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.Valid());
    none.SetEase(Ease::InBack).Kill(true);  // inert

    Tween zero = Tween::Scale(t(), 4.0f, -3.0f);  // negative duration: done at once
    Frames(1);
    ExpectVec(t()->localScale(), {4, 4, 4});

    Tween running = Tween::MoveBy(t(), {1, 0, 0}, 1);
    Frames(1);
    TweenSequence seq = TweenSequence::Create();
    seq.Append(running);  // already started: refused
    seq.Append(none);     // empty: nothing added
    // Neither append counted, so the sequence has no length. The refused tween is not taken over
    // or killed either; it keeps running on its own.
    EXPECT_FLOAT_EQ(seq.FullDuration(), 0);
    EXPECT_TRUE(running.IsActive());
}

}  // namespace
