// Navigation costs on the reference city: building its mesh (and the cache hit), and one crowd
// update of 100 walking agents.
#include <benchmark/benchmark.h>

#include "bench/nav/reference_city.h"

namespace {

using namespace engine;

// Loaded at the first call and shared by the benchmarks after that. They call it before their
// timed loops, so reading the file is never measured.
const bench::ReferenceCity& City() {
    static const bench::ReferenceCity city = bench::LoadReferenceCity(bench::DefaultCityPath());
    return city;
}

void BM_NavMeshBuildCity(benchmark::State& state) {
    const NavMeshSource src = City().NavSource();
    for (auto _ : state) {
        // Without this, each pass after the first would find the mesh in the cache and measure
        // only the hit.
        NavMesh::ClearCache();
        benchmark::DoNotOptimize(NavMesh::Build(src));
    }
}
BENCHMARK(BM_NavMeshBuildCity)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildCityCached(benchmark::State& state) {
    const NavMeshSource src = City().NavSource();
    // Fills the cache, so that even the first timed pass is a hit.
    NavMesh::Build(src);
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(src));
}
BENCHMARK(BM_NavMeshBuildCityCached)->Unit(benchmark::kMicrosecond);

// One crowd update of N agents walking between random points; agents that arrive get a new
// destination outside the timed part.
void BM_CrowdUpdate(benchmark::State& state) {
    // The two arguments are the number of agents and the avoidance quality. Each agent takes its
    // own spawn point, so the number must not exceed the spawns in the city file.
    const int n = int(state.range(0));
    const auto quality = ObstacleAvoidance(state.range(1));
    Time::Reset();
    // The same seed for each quality gives the runs the same start, so their times can be
    // compared.
    Random::InitState(City().seed);
    Scene scene;
    auto mesh = NavMesh::Build(City().NavSource());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        // Created inactive, so that the position, speed and radius are set before the agent goes
        // live.
        GameObject* go = GameObject::Create("Agent", nullptr, false);
        // Spawn points are flat: their y is the world's z.
        go->transform()->SetPosition({City().spawns[size_t(i)].x, 0, City().spawns[size_t(i)].y});
        auto* a = go->AddComponent<NavMeshAgent>(mesh);
        a->SetSpeed(1.4f);
        a->SetRadius(0.3f);
        a->SetObstacleAvoidanceType(quality);
        go->SetActive(true);
        agents.push_back(a);
    }
    auto retarget = [&] {
        for (NavMeshAgent* a : agents) {
            // No scene frame runs here, so this step is called by hand, before the path is looked
            // at.
            a->PostCrowdUpdate(1.0f / 60);
            Vec3 p;
            // An agent still on its way keeps its goal; one for which no point is found tries
            // again at the next call.
            if (!a->hasPath() && mesh->RandomReachablePoint(a->transform()->position(), p))
                a->SetDestination(p);
        }
    };
    retarget();
    // Half a second of simulated time.
    for (int i = 0; i < 30; ++i) mesh->UpdateCrowd(1.0f / 60);  // plan every path first
    for (auto _ : state) {
        mesh->UpdateCrowd(1.0f / 60);
        state.PauseTiming();
        retarget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdUpdate)
    ->ArgNames({"agents", "avoidance"})
    ->Args({100, int(ObstacleAvoidance::None)})
    ->Args({100, int(ObstacleAvoidance::Low)})
    ->Args({100, int(ObstacleAvoidance::Medium)})
    ->Args({100, int(ObstacleAvoidance::Good)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
