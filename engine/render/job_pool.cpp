/*
 * Begin publishes a job under the mutex and wakes the workers; they and the owner, inside Wait or
 * RunOne, then claim piece indices from one atomic cursor until none is left. An empty cursor only
 * means that every piece has been claimed, so Wait also sleeps until finished_ reaches the count.
 * The thread that completes the last piece wakes it.
 */
#include "engine/render/job_pool.h"

#include <algorithm>

namespace engine::detail {

JobPool::JobPool(int workers) {
    threads_.reserve(size_t(std::max(workers, 0)));
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

JobPool::~JobPool() {
    Wait();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int JobPool::DefaultWorkers(int limit) {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns the resulting
    // -1 into 0 workers. With 8 cores and a limit of 4 the result is 4.
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, std::max(limit, 0));
}

void JobPool::Begin(size_t count, void* object, Call call) {
    Wait();
    if (count == 0) return;
    {
        std::lock_guard lock(mutex_);
        job_ = {job_.generation + 1, object, call, uint32_t(count)};
        finished_.store(0, std::memory_order_relaxed);
        // Stored after finished_ is reset: a thread that claims a piece through this value then
        // counts from zero.
        cursor_.store(uint64_t(job_.generation) << 32, std::memory_order_release);
        running_ = true;
    }
    if (!threads_.empty()) wake_.notify_all();
}

bool JobPool::RunNext(const Job& job) {
    // Pieces are handed out one at a time: they are few and uneven (bodies of any size).
    uint64_t cur = cursor_.load(std::memory_order_acquire);
    for (;;) {
        if (uint32_t(cur >> 32) != job.generation || uint32_t(cur) >= job.count) return false;
        if (cursor_.compare_exchange_weak(cur, cur + 1, std::memory_order_acq_rel)) break;
    }
    job.call(job.object, uint32_t(cur));
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == job.count) {
        // Taking the mutex keeps this signal from falling between Wait's check of finished_ and
        // its going to sleep, which would leave the owner asleep.
        std::lock_guard lock(mutex_);
        done_.notify_all();
    }
    return true;
}

void JobPool::RunPieces(const Job& job) {
    while (RunNext(job)) {
    }
}

bool JobPool::RunOne() {
    return running_ && RunNext(job_);
}

void JobPool::Wait() {
    if (!running_) return;
    RunPieces(job_);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_.load(std::memory_order_acquire) == job_.count; });
    running_ = false;
}

void JobPool::WorkerLoop() {
    uint32_t seen = 0;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || job_.generation != seen; });
            if (stopping_) return;
            job = job_;
            seen = job.generation;
        }
        RunPieces(job);
    }
}

}  // namespace engine::detail
