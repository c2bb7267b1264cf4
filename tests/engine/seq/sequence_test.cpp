/*
 * Runs coroutine sequences on components inside a real Scene, advancing 0.1 s per frame, and
 * checks when they resume and when their frames are freed. Runner supplies the sequences, which
 * append to its log as they pass each wait and hold a Probe that counts the frames still alive.
 * The tests start sequences, step the scene, then compare the log, the count and RunningSequences,
 * covering normal completion, stopping, deactivation, destruction and exceptions.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "tests/fixtures/log_capture.h"

using namespace engine;

namespace {

// As a local in a coroutine body, a Probe is destroyed when the body finishes or when a suspended
// frame is destroyed. A count back at zero therefore proves that abandoned frames were freed too.
struct Probe {
    int* alive;
    explicit Probe(int* a) : alive(a) { ++*alive; }
    ~Probe() { --*alive; }
};

struct Runner : Component {
    std::vector<std::string> log;
    int alive = 0;

    // The name is taken by value so that the coroutine frame keeps its own copy; a reference to
    // the caller's temporary would dangle after the first wait.
    Sequence Waits(float seconds, std::string name) {
        Probe p(&alive);
        co_await WaitForSeconds(seconds);
        log.push_back(name);
    }
    Sequence RealWaits(float seconds, std::string name) {
        Probe p(&alive);
        co_await WaitForSecondsRealtime(seconds);
        log.push_back(name);
    }
    Sequence Outer() {
        Probe p(&alive);
        log.push_back("outer begins");
        co_await Waits(0.5f, "inner done");
        log.push_back("outer resumes");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        go = GameObject::Create("R");
        r = go->AddComponent<Runner>();
    }
    void TearDown() override { Time::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(0.1f);
    }
    Scene scene;
    GameObject* go = nullptr;
    Runner* r = nullptr;
};

TEST_F(SequenceTest, WaitForSecondsResumesInTheFirstFrameThatTimeHasPassed) {
    r->StartSequence(r->Waits(0.35f, "done"));
    // Three frames give about 0.3 s, short of 0.35 s; the fourth reaches 0.4 s and resumes the
    // wait.
    Frames(3);
    EXPECT_TRUE(r->log.empty());
    Frames(1);
    EXPECT_EQ(r->log, std::vector<std::string>{"done"});
    EXPECT_EQ(r->RunningSequences(), 0u);
    EXPECT_EQ(r->alive, 0);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealTimeWaits) {
    Time::setTimeScale(0);
    r->StartSequence(r->Waits(0.2f, "game"));
    r->StartSequence(r->RealWaits(0.2f, "real"));
    // One second of real time passes, well over 0.2 s, while game time stands still. The game wait
    // needs its full 0.2 s after the scale returns to 1.
    Frames(10);
    EXPECT_EQ(r->log, std::vector<std::string>{"real"});
    Time::setTimeScale(1);
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SequenceTest, NestedSequencesRunAsOneChain) {
    r->StartSequence(r->Outer());
    EXPECT_EQ(r->log, std::vector<std::string>{"outer begins"})
        << "runs at once up to its first wait";
    // Five frames only just cover the inner 0.5 s wait, so the outer sequence must resume in the
    // same frame in which the inner one ends.
    Frames(5);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begins", "inner done", "outer resumes"}));
    EXPECT_EQ(r->alive, 0);
}

TEST_F(SequenceTest, DeactivationAbandonsSequencesAndFreesTheirFramesMidWait) {
    r->StartSequence(r->Outer());
    r->StartSequence(r->RealWaits(1.0f, "never"));
    EXPECT_EQ(r->alive, 3) << "outer, its nested inner, and the real-time wait";
    go->SetActive(false);
    EXPECT_EQ(r->alive, 0) << "every frame of the nested chain is freed";
    go->SetActive(true);
    // Two seconds would outlast both waits, so an unchanged log shows that reactivation does not
    // revive abandoned sequences.
    Frames(20);
    EXPECT_EQ(r->log, std::vector<std::string>{"outer begins"});
    EXPECT_EQ(r->StartSequence(r->Waits(1, "x")) != 0, true);
    go->SetActive(false);
    Log::SetStderr(false);
    EXPECT_EQ(r->StartSequence(r->Waits(1, "y")), 0u) << "an inactive object starts nothing";
    Log::SetStderr(true);
}

TEST_F(SequenceTest, DestroyingTheOwnerAbandonsItsSequences) {
    r->StartSequence(r->Waits(1.0f, "never"));
    // The counter is a field of the Runner, so this pointer may be read only before the object is
    // destroyed.
    int* alive = &r->alive;
    Ref<Runner> ref(r);
    EXPECT_EQ(*alive, 1);
    Destroy(go);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SequenceTest, StopOneOrAll) {
    SequenceId a = r->StartSequence(r->Waits(0.2f, "a"));
    r->StartSequence(r->Waits(0.2f, "b"));
    r->StopSequence(a);
    Frames(4);
    EXPECT_EQ(r->log, std::vector<std::string>{"b"});
    r->StartSequence(r->Waits(0.2f, "c"));
    r->StartSequence(r->Waits(0.2f, "d"));
    r->StopAllSequences();
    Frames(4);
    EXPECT_EQ(r->log, std::vector<std::string>{"b"});
    EXPECT_EQ(r->alive, 0);
}

TEST_F(SequenceTest, ASequenceMayDeactivateItsOwnObject) {
    struct SelfCloser : Component {
        bool after = false;
        Sequence Close() {
            co_await NextFrame();
            gameObject()->SetActive(false);  // stops this very sequence once it suspends
            co_await NextFrame();
            after = true;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfCloser>();
    s->StartSequence(s->Close());
    Frames(5);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_FALSE(s->after);
    EXPECT_EQ(s->RunningSequences(), 0u);
}

TEST_F(SequenceTest, WaitUntilAndNextFrame) {
    struct W : Component {
        bool flag = false;
        int step = 0;
        Sequence Go() {
            co_await NextFrame();
            step = 1;
            co_await WaitUntil([this] { return flag; });
            step = 2;
        }
    };
    auto* w = GameObject::Create("W")->AddComponent<W>();
    w->StartSequence(w->Go());
    // StartSequence runs the body only up to its first wait, so the step changes in the next
    // frame.
    EXPECT_EQ(w->step, 0);
    Frames(1);
    EXPECT_EQ(w->step, 1);
    Frames(3);
    EXPECT_EQ(w->step, 1);
    w->flag = true;
    Frames(1);
    EXPECT_EQ(w->step, 2);
}

TEST_F(SequenceTest, AThrowingSequenceIsLoggedAndDropped) {
    struct T : Component {
        Sequence Go() {
            co_await NextFrame();
            throw std::runtime_error("bad step");
        }
    };
    auto* t = GameObject::Create("T")->AddComponent<T>();
    fixtures::LogCapture log;
    t->StartSequence(t->Go());
    // The throw comes after the first wait, so it happens inside RunFrame and must not escape from
    // there.
    Frames(2);
    log.Stop();
    const std::string seen = log.Last();
    EXPECT_NE(seen.find("bad step"), std::string::npos);
    EXPECT_EQ(t->RunningSequences(), 0u);
}

}  // namespace
