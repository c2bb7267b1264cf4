// One tween step over 1,000 running transform tweens (moves with an easing), the load of a
// busy screen's award fly-in and panel animations many times over.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/tween/tween.h"

namespace {
using namespace engine;

void BM_StepOf1000Tweens(benchmark::State& state) {
    Scene scene;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("t" + std::to_string(i))->transform();
        Tween::Move(t, {float(i), 1, 0}, 1e6f).SetEase(Ease::InOutQuad);
    }
    uint64_t frame = 1;
    for (auto _ : state) TweenSystem::Step(1 / 60.0f, 1 / 60.0f, ++frame);
    state.counters["tweens"] = double(Tween::ActiveCount());
    TweenSystem::Shutdown();
}
BENCHMARK(BM_StepOf1000Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
