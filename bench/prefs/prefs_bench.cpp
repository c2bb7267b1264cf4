// Preference store costs on the main thread, as the game pays them: 10,000 committed writes one
// after another (an int, a ~100-byte string, a 36-key transaction), each timed on its own, with the
// median, the 99th percentile and the worst reported, with the writes over 1 ms and how many of
// those waited (for the disk or a lock) rather than being preempted on a busy machine; plus a
// cached read. The store commits in WAL
// mode without a flush (synchronous=NORMAL) and checkpoints on its background thread; `flush:1`
// is the flush-every-commit setting for comparison.
//
// The store lives in a fresh folder under $SS_BENCH_DIR (default /tmp): put it on the disk the
// game would use, since the worst figures are mostly the disk's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;


// A fresh store for one benchmark run, removed afterwards.
class BenchStore {
public:
    explicit BenchStore(bool flushEveryWrite) {
        const char* base = std::getenv("SS_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/ss-prefs-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::PrefsConfig config;
        config.dataDir = dir_;
        config.flushEveryWrite = flushEveryWrite;
        std::string error;
        ok_ = engine::Prefs::Setup(config, &error) == engine::PrefsStatus::Ok;
        // A profile of a realistic size: about a hundred keys.
        for (int i = 0; ok_ && i < 100; ++i)
            ok_ = engine::Prefs::SetInt("key" + std::to_string(i), i);
    }
    ~BenchStore() {
        engine::Prefs::Shutdown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    bool ok() const { return ok_; }

private:
    fs::path dir_;
    bool ok_ = false;
};

// Runs `write(i)` kWrites times per iteration, timing each call, and reports the spread.
// The number of writes is the benchmark's second argument.
template <typename Write>
void TimeEachWrite(benchmark::State& state, Write write, int pauseEvery = 0) {
    const int kWrites = int(state.range(1));
    BenchStore store(state.range(0) != 0);
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    std::vector<double> us;
    us.reserve(size_t(kWrites) * 4);
    int n = 0, slowBlocked = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            // Play between bursts of writes: the store checkpoints in the background then.
            if (pauseEvery > 0 && i > 0 && i % pauseEvery == 0) usleep(400 * 1000);
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            auto start = Clock::now();
            bool ok = write(++n);
            double took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            getrusage(RUSAGE_THREAD, &after);
            us.push_back(took);
            if (!ok) return state.SkipWithError("write failed");
            // A slow write that waited (on the disk or a lock) is the store's; one that was only
            // preempted (a busy machine) is not.
            if (took > 1000 && after.ru_nvcsw > before.ru_nvcsw) ++slowBlocked;
        }
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["worst_us"] = us.back();
    state.counters["over_1ms"] = double(us.end() - std::upper_bound(us.begin(), us.end(), 1000.0));
    state.counters["over_1ms_waiting"] = slowBlocked;
    state.SetItemsProcessed(int64_t(us.size()));
}

void BM_PrefsSetInt(benchmark::State& state) {
    TimeEachWrite(state, [](int n) { return engine::Prefs::SetInt("coins", n); });
}
BENCHMARK(BM_PrefsSetInt)
    ->ArgNames({"flush", "writes"})
    ->Args({0, 10000})
    ->Args({1, 1000})  // flushing every commit: for comparison only, and slow
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Bursts of 1,000 writes with 0.4 s of quiet between them, in which the background thread copies
// the log into the file; the next burst starts on a log that begins again.
void BM_PrefsSetIntBursts(benchmark::State& state) {
    TimeEachWrite(state, [](int n) { return engine::Prefs::SetInt("coins", n); }, 1000);
}
BENCHMARK(BM_PrefsSetIntBursts)
    ->ArgNames({"flush", "writes"})
    ->Args({0, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PrefsSetString100(benchmark::State& state) {
    // Two different values taken in turn, so that every call really writes.
    const std::string values[2] = {std::string(100, 'a'), std::string(100, 'b')};
    TimeEachWrite(state, [&](int n) { return engine::Prefs::SetString("name", values[n & 1]); });
}
BENCHMARK(BM_PrefsSetString100)
    ->ArgNames({"flush", "writes"})
    ->Args({0, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The gift refill: nine slots of four keys, one commit.
void BM_PrefsTransaction36(benchmark::State& state) {
    TimeEachWrite(state, [](int n) {
        engine::PrefsTransaction refill;
        for (int slot = 0; slot < 9; ++slot) {
            const std::string s = std::to_string(slot);
            engine::Prefs::SetInt("IsLottoGift_" + s, 0);
            engine::Prefs::SetInt("GiftItemAwardType_" + s, n % 7);
            engine::Prefs::SetInt("GiftItemAwardNum_" + s, n + slot);
            engine::Prefs::SetInt("GiftItemAwardOdds_" + s, slot + 1);
        }
        return refill.Commit();
    });
}
BENCHMARK(BM_PrefsTransaction36)
    ->ArgNames({"flush", "writes"})
    ->Args({0, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PrefsGetIntCached(benchmark::State& state) {
    BenchStore store(false);
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("key42"));
}
BENCHMARK(BM_PrefsGetIntCached);

}  // namespace
