/*
 * Checks the process-wide clock and random generator. Time tests reset the clock on both sides so
 * that neither a changed scale nor elapsed time leaks into other tests. Random tests set a seed
 * first, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/core.h"

using namespace engine;

namespace {

TEST(TimeTest, TimeScaleZeroStopsGameTimeAndFixedSteps) {
    Time::Reset();
    Scene scene;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    // 60 frames make one second, or 1 / 0.02 = 50 fixed steps; the check allows one step either
    // way for rounding.
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(c->fixed, 50, 1) << "0.02 s fixed steps over one second";
    Time::setTimeScale(0);
    int before = c->fixed;
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4);
    EXPECT_EQ(c->fixed, before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Time::Reset();
}

TEST(TimeTest, OneFrameDeltaIsCapped) {
    Time::Reset();
    // Feeds the clock directly, without a scene: a five second hitch must come out as the maximum
    // delta.
    Time::BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
    Time::Reset();
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundFloatRangesIncludeBoth) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // The four values are 3, 4, 5 and 6; the set shows that each was drawn at least once.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, OneSeedRepeatsExactly) {
    // Takes 100 integers from the generator's current state, so two calls agree only if the state
    // was the same before both.
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 100; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    Random::InitState(7);
    auto a = draw();
    Random::InitState(7);
    EXPECT_EQ(draw(), a);
    Random::InitState(8);
    EXPECT_NE(draw(), a);
}

}  // namespace
