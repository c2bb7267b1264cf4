#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using app::FramePacer;
using Clock = FramePacer::Clock;

// A clock that only moves when a frame "works" or the pacer sleeps.
struct FakeTime {
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;
    FramePacer::Hooks Hooks() {
        return {[this] { return now; },
                [this](Clock::duration d) {
                    sleeps.push_back(d);
                    now += d;
                }};
    }
};

TEST(FramePacerTest, QuickFramesAreHeldToTheCapAndLateOnesAreNotMadeUpFor) {
    FakeTime t;
    FramePacer pacer(50, t.Hooks());  // 20 ms a frame
    // frame work before each Wait → the sleep that follows it
    const std::vector<std::pair<Clock::duration, Clock::duration>> frames = {
        {5ms, 0ms},   // the first frame sets the beat
        {5ms, 15ms},  // quick: sleeps the rest of its 20 ms
        {20ms, 0ms},  // exactly a frame: no sleep
        {45ms, 0ms},  // late: no sleep, and the beat moves
        {5ms, 15ms},  // the next quick frame is not hurried to catch up
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        t.sleeps.clear();
        t.now += frames[i].first;
        pacer.Wait();
        const Clock::duration slept = t.sleeps.empty() ? 0ms : t.sleeps[0];
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(slept),
                  std::chrono::duration_cast<std::chrono::microseconds>(frames[i].second))
            << "frame " << i;
    }
}

TEST(FramePacerTest, NoCapNeverSleepsAndARestartForgetsTheBeat) {
    FakeTime t;
    FramePacer free(0, t.Hooks());
    for (int i = 0; i < 5; ++i) free.Wait();
    EXPECT_TRUE(t.sleeps.empty());

    FramePacer paced(50, t.Hooks());
    paced.Wait();
    t.now += 5s;  // a long pause
    paced.Restart();
    paced.Wait();
    t.now += 1ms;
    paced.Wait();
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(t.sleeps[0]), 19ms);
}

}  // namespace
