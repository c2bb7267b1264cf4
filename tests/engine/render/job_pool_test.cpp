// The render module's job pool: every piece runs once, on any number of workers, job after job.
#include "engine/render/job_pool.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine::detail {
namespace {

TEST(JobPoolTest, EveryPieceRunsExactlyOnceForEveryJobWithAndWithoutWorkers) {
    for (int workers : {0, 1, 3}) {
        SCOPED_TRACE(workers);
        JobPool pool(workers);
        EXPECT_EQ(pool.workers(), workers);
        pool.Wait();  // nothing running: returns at once
        std::vector<std::atomic<int>> runs(97);
        // Many short jobs back to back: a worker late from one job must not take pieces of
        // the next.
        for (int job = 0; job < 300; ++job) {
            const size_t count = size_t(job % 97) + 1;
            auto piece = [&](size_t i) { runs[i].fetch_add(1, std::memory_order_relaxed); };
            pool.Start(count, piece);
            pool.Wait();
            for (size_t i = 0; i < runs.size(); ++i) {
                ASSERT_EQ(runs[i].load(), i < count ? 1 : 0) << "job " << job << " piece " << i;
                runs[i].store(0);
            }
        }
        // A job left running is finished by the next Start (and by the pool's end).
        int first = 0, second = 0;
        auto a = [&](size_t) { ++first; };
        auto b = [&](size_t) { ++second; };
        pool.Start(1, a);
        pool.Start(1, b);
        pool.Wait();
        EXPECT_EQ(first + second, 2);
    }
}

TEST(JobPoolTest, WithoutWorkersPiecesRunInOrderOnTheCaller) {
    JobPool pool(0);
    std::vector<size_t> order;
    auto piece = [&](size_t i) { order.push_back(i); };
    pool.Start(4, piece);
    EXPECT_TRUE(order.empty());  // nothing runs before Wait or RunOne
    EXPECT_TRUE(pool.RunOne());
    EXPECT_EQ(order, (std::vector<size_t>{0}));
    pool.Wait();
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_FALSE(pool.RunOne());  // no job
}

TEST(JobPoolTest, ACallerWaitingForOnePieceHelpsUntilItIsDone) {
    JobPool pool(2);
    std::vector<std::atomic<bool>> done(50);
    auto piece = [&](size_t i) { done[i].store(true, std::memory_order_release); };
    pool.Start(done.size(), piece);
    for (size_t want : {size_t(0), size_t(17), size_t(49)})
        while (!done[want].load(std::memory_order_acquire))
            if (!pool.RunOne()) std::this_thread::yield();
    pool.Wait();
    for (const auto& d : done) EXPECT_TRUE(d.load());
}

}  // namespace
}  // namespace engine::detail
