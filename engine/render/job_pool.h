#pragma once
// Private to the render module: a few worker threads that share out the independent pieces of
// one job (skinning one body per piece, say) with the thread that started it. Each piece writes
// only its own output, so the result does not depend on which thread ran it. With no workers
// every piece runs on the calling thread, in order, inside Wait(). Start and Wait belong to
// one thread, the pool's owner.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

class JobPool {
public:
    /// Starts `workers` threads (0: none, everything runs in Wait on the caller).
    explicit JobPool(int workers);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    /// Workers for this machine: one fewer than its cores, at most `limit`. = up to 4
    static int DefaultWorkers(int limit = 4);
    int workers() const { return int(threads_.size()); }

    /// Runs piece(i) for every i in [0, count) on the workers and returns at once; `piece` must
    /// live until Wait() returns. A job still running is waited for first.
    template <class F>
    void Start(size_t count, F& piece) {
        Begin(count, &piece, [](void* f, size_t i) { (*static_cast<F*>(f))(i); });
    }
    /// Returns once every piece of the job has run; the calling thread runs pieces meanwhile.
    /// Does nothing when no job is running.
    void Wait();
    /// Runs one piece not yet started on the calling thread; false when none is left (pieces
    /// are started in index order). For a caller that waits for one piece to be done.
    bool RunOne();

private:
    using Call = void (*)(void*, size_t);
    struct Job {
        uint32_t generation = 0;
        void* object = nullptr;
        Call call = nullptr;
        uint32_t count = 0;
    };
    void Begin(size_t count, void* object, Call call);
    void RunPieces(const Job& job);
    bool RunNext(const Job& job);
    void WorkerLoop();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job job_;  // generation grows with every job; workers wake when it changes
    bool stopping_ = false;
    bool running_ = false;
    // The job's generation (high half) and its next piece (low half): a worker late from an
    // earlier job cannot take a piece of the next one.
    std::atomic<uint64_t> cursor_{0};
    std::atomic<uint32_t> finished_{0};
};

}  // namespace engine::detail
