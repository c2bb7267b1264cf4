// The level world on the packaged content and the game's own scene, headless:
//   BM_CreatLevel     OnCreatLevel for each target: with its city already in place (a restart,
//                     or the next level in the same city) and with another city in place (the
//                     city is built from the template again). Aim: <= 4 ms with the city kept.
//   BM_BulletHitTest  one bullet's frame in flight: its move and the line-of-sight ray from the
//                     camera through the largest crowd.
//   BM_FrameWithBullets a whole frame of that crowd with 0, 1 and 5 bullets in flight (each has
//                     a trigger, which makes the physics step a full one).
// Each reports the median and the worst of its samples (milliseconds or microseconds) as
// counters; the first build of each city (nothing cached yet) is printed once.
//   build/release/bench/world/bench_world [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "game/boot/boot.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/world/fp_bullet.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace engine;
using namespace game;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(benchmark::State& state, std::vector<double> samples, const char* unit, double scale) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters[std::string("median_") + unit] = samples[samples.size() / 2] * scale;
    state.counters[std::string("p99_") + unit] =
        samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * scale;
    state.counters[std::string("worst_") + unit] = samples.back() * scale;
}

/// One booted game for every benchmark of the run.
struct World {
    std::unique_ptr<Session> session;
    std::filesystem::path data;
    std::vector<int> targets;

    static std::unique_ptr<World>& Slot() {
        static std::unique_ptr<World> w;
        return w;
    }
    static World& Get() {
        if (!Slot()) Slot() = std::make_unique<World>();
        return *Slot();
    }
    /// Ends the game before the program's own statics go.
    static void Release() { Slot().reset(); }
    World() {
        Log::SetStderr(false);
        data = std::filesystem::temp_directory_path() /
               ("ss_bench_world_" + std::to_string(::getpid()));
        BootResult booted = Boot({.dataDir = data,
                                  .assetsDir = SS_SOURCE_ASSETS,
                                  .seed = 1,
                                  .useControllers = false,
                                  .logFile = false,
                                  .render = false,
                                  .audio = false,
                                  .analytics = false,
                                  .ads = false,
                                  .physics = true,
                                  .scene = BootScene::Game});
        if (!booted) {
            std::fprintf(stderr, "bench_world: %s\n", booted.message.c_str());
            return;
        }
        session = std::move(booted.session);
        // Past the loading panel: the title screen clears the holders and builds its backdrop
        // when it opens, which must not fall inside a measurement.
        session->Frames(200);
        // A generated level, so that the target chosen is the one built.
        UserData::SetRecentLevel(1000);
        for (const TargetData& t : UI_Config::targetConfig->targets) targets.push_back(t.id);
    }
    ~World() {
        session.reset();
        std::filesystem::remove_all(data);
    }
    FP_Game& game() { return *FP_Game::instance; }
    /// Assigns and builds target `id` (the drawing panel the assignment opens is closed again
    /// by the frame that follows, if there is one).
    void Build(int id) {
        game().SetTargetID(id);
        game().OnCreatLevel(1, 1000);
        session->Frames(1);
    }
    /// The target with the most persons.
    int Largest() {
        int best = targets.front();
        size_t most = 0;
        for (int id : targets) {
            const TargetData* t = UI_Config::GetTargetData(id);
            const size_t n = std::count(t->enemyPosIDs.begin(), t->enemyPosIDs.end(), '/') + 1;
            if (n > most) most = n, best = id;
        }
        return best;
    }
};

void BM_CreatLevel(benchmark::State& state) {
    World& w = World::Get();
    if (!w.session) return state.SkipWithError("the game did not boot");
    const int id = int(state.range(0));
    const bool cityKept = state.range(1) != 0;
    const TargetData* target = UI_Config::GetTargetData(id);
    // Another target whose city differs, to put in place before each uncached build.
    int other = -1;
    for (int t : w.targets)
        if (UI_Config::GetTargetData(t)->cityUrl != target->cityUrl) other = t;
    static std::set<std::string> built;
    if (!built.count(target->cityUrl)) {
        // The first build of this city in the run: nothing of it is cached yet.
        if (other >= 0) w.Build(other);
        const auto start = Clock::now();
        w.Build(id);
        std::printf("first build of %s (target %d): %.2f ms\n", target->cityUrl.c_str(), id,
                    Ms(Clock::now() - start));
        built.insert(target->cityUrl);
    }
    w.game().SetTargetID(id);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        if (cityKept)
            w.game().OnCreatLevel(1, 1000);  // this target's city is in place
        else if (other >= 0)
            w.Build(other);
        w.game().SetTargetID(id);
        w.session->Frames(1);  // the previous crowd is freed
        state.ResumeTiming();
        const auto start = Clock::now();
        w.game().OnCreatLevel(1, 1000);
        ms.push_back(Ms(Clock::now() - start));
    }
    state.counters["persons"] = double(FP_GameTra::instance->m_Enemy_Tra->childCount() +
                                       FP_GameTra::instance->m_Person_Tra->childCount());
    Report(state, ms, "ms", 1);
}

void CreatLevelArgs(benchmark::internal::Benchmark* b) {
    for (int id = 0; id < 15; ++id)
        for (int kept : {1, 0}) b->Args({id, kept});
    b->ArgNames({"target", "cityKept"});
}
BENCHMARK(BM_CreatLevel)->Apply(CreatLevelArgs)->Iterations(30)->Unit(benchmark::kMillisecond);

/// A bullet fired from the muzzle at a target person's chest in the largest crowd.
FP_Bullet* FireAtCrowd(World& w, int k) {
    Transform* targets = FP_GameTra::instance->m_Person_Tra.Get();
    if (!targets || targets->childCount() == 0) return nullptr;
    Transform* person = targets->GetChild(k % targets->childCount());
    FP_Player::instance->OnLaunch(person->position() + Vec3(0, 1.3f, 0), false);
    Transform* bullets = FP_GameTra::instance->m_PlayerBullet_Tra.Get();
    (void)w;
    return bullets->GetChild(bullets->childCount() - 1)->gameObject()->GetComponent<FP_Bullet>();
}

void BM_BulletHitTest(benchmark::State& state) {
    World& w = World::Get();
    if (!w.session) return state.SkipWithError("the game did not boot");
    w.Build(w.Largest());
    // Harmless: the crowd stays standing for every sample.
    FP_Player::instance->attack = 0;
    FP_Bullet* b = FireAtCrowd(w, 0);
    if (!b) return state.SkipWithError("no crowd");
    w.session->Frames(1);  // past the first test's age
    const Vec3 start = b->transform()->position();
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        b->transform()->SetPosition(start);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        b->Update();
        us.push_back(Ms(Clock::now() - t0));
    }
    Report(state, us, "us", 1000);
}
BENCHMARK(BM_BulletHitTest)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBullets(benchmark::State& state) {
    World& w = World::Get();
    if (!w.session) return state.SkipWithError("the game did not boot");
    const int flying = int(state.range(0));
    w.Build(w.Largest());
    FP_Player::instance->attack = 0;
    int fired = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        while (FP_GameTra::instance->m_PlayerBullet_Tra->childCount() < flying)
            FireAtCrowd(w, fired++);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        w.session->scene().RunFrame(1.0f / 60);
        ms.push_back(Ms(Clock::now() - t0));
    }
    state.counters["persons"] = double(FP_GameTra::instance->m_Enemy_Tra->childCount() +
                                       FP_GameTra::instance->m_Person_Tra->childCount());
    Report(state, ms, "ms", 1);
}
BENCHMARK(BM_FrameWithBullets)
    ->ArgName("bullets")
    ->Arg(0)
    ->Arg(1)
    ->Arg(5)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    World::Release();
    benchmark::Shutdown();
    return 0;
}
