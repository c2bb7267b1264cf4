// The start-up cost of the interface art: every picture drawn, on one thread and on the default
// number (up to four), and the repeat registration that scene resets pay.
#include <benchmark/benchmark.h>

#include <string>

#include "game/art/interface_art.h"

namespace {

void BM_DrawInterfaceArt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::art::DrawInterfaceArt(int(state.range(0))));
    state.counters["pictures"] = double(game::art::InterfaceArtPaths().size());
}
BENCHMARK(BM_DrawInterfaceArt)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RegisterAgain(benchmark::State& state) {
    game::art::RegisterInterfaceArt();
    for (auto _ : state) game::art::RegisterInterfaceArt();
}
BENCHMARK(BM_RegisterAgain)->Unit(benchmark::kMicrosecond);

// One benchmark per picture, to see which ones the start-up spends its time on.
[[maybe_unused]] const bool kPictures = [] {
    for (const std::string& path : game::art::InterfaceArtPaths())
        benchmark::RegisterBenchmark(("BM_DrawPicture/" + path).c_str(), [path](benchmark::State&
                                                                                    state) {
            for (auto _ : state) benchmark::DoNotOptimize(game::art::DrawInterfaceArtPicture(path));
        })->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
