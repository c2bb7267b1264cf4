// The cost of the frame loop itself: one RunFrame over 1,000 active components whose Update
// does next to nothing, so the figure is the scene's own walk (phases, Start bookkeeping,
// fixed steps, Update, LateUpdate, destroy flush).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/core.h"

namespace {

class Counter : public engine::Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

void BM_FrameOf1000Components(benchmark::State& state) {
    engine::Scene scene;
    const int count = static_cast<int>(state.range(0));
    Counter* last = nullptr;
    for (int i = 0; i < count; ++i)
        last = engine::GameObject::Create("object " + std::to_string(i))->AddComponent<Counter>();
    scene.RunFrame(1 / 60.f);  // the first frame runs every Start
    for (auto _ : state) scene.RunFrame(1 / 60.f);
    benchmark::DoNotOptimize(last->updates);
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameOf1000Components)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
