// Preference store costs: a committed int write, a committed ~100-byte string write (each with
// the flush to disk on and off), and a cached int read.
// The store lives in a fresh folder under $SS_BENCH_DIR (default /tmp): put it on the disk the
// game would use, since the write figures are mostly the disk's flush time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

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

void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    int value = 0;
    for (auto _ : state)
        if (!engine::Prefs::SetInt("coins", ++value)) return state.SkipWithError("write failed");
}
BENCHMARK(BM_PrefsSetInt)->ArgName("flush")->Arg(1)->Arg(0)->UseRealTime();

void BM_PrefsSetString100(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    // Two different values taken in turn, so that every call really writes.
    const std::string values[2] = {std::string(100, 'a'), std::string(100, 'b')};
    int turn = 0;
    for (auto _ : state)
        if (!engine::Prefs::SetString("name", values[++turn & 1]))
            return state.SkipWithError("write failed");
}
BENCHMARK(BM_PrefsSetString100)->ArgName("flush")->Arg(1)->Arg(0)->UseRealTime();

void BM_PrefsGetIntCached(benchmark::State& state) {
    BenchStore store(true);
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("key42"));
}
BENCHMARK(BM_PrefsGetIntCached);

}  // namespace
