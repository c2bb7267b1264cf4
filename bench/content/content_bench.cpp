// Start-up cost on the packaged content: reading and checking every table, and a whole UI_Config
// start-up (tables, every language file, profile reads, language texts).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/res/res.h"
#include "game/tables/content_tables.h"
#include "game/boot/boot.h"
#include "game/content/startup.h"
#include "game/content/ui_config.h"

namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(SS_SOURCE_ASSETS);
}

void BM_ReadAllTables(benchmark::State& state) {
    // Set up once, outside the timed loop, so the figure holds only the reading and the release of
    // the tables read.
    engine::Resources::Setup({Assets()});
    for (auto _ : state) benchmark::DoNotOptimize(game::ContentTables::ReadAll());
}
BENCHMARK(BM_ReadAllTables)->Unit(benchmark::kMicrosecond);

// One booted session serves all the passes. Each pass creates a root, starts up under it and
// destroys it again, so creating and destroying the root are part of the time.
void BM_StartUp(benchmark::State& state) {
    // Log lines written to the terminal would otherwise be timed along with the start-up.
    engine::Log::SetStderr(false);
    auto dir =
        std::filesystem::temp_directory_path() / ("ss_bench_startup_" + std::to_string(::getpid()));
    // The services UI_Config reads (the profile, the device, the resources), nothing else.
    game::BootResult booted = game::Boot({.dataDir = dir,
                                          .assetsDir = Assets(),
                                          .useControllers = false,
                                          .logFile = false,
                                          .render = false,
                                          .audio = false,
                                          .analytics = false,
                                          .ads = false,
                                          .physics = false,
                                          .scene = game::BootScene::None});
    if (!booted) {
        state.SkipWithError(booted.message.c_str());
        // Without a session there is no scene to measure, so the function leaves before the loop.
        return;
    }
    engine::Scene& scene = booted.session->scene();
    for (auto _ : state) {
        auto* root = engine::GameObject::CreateUI("UIRoot", nullptr, false);
        auto r = game::StartUp(root);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        // Destroyed at once because no frame runs in this loop to do it later; the next pass would
        // otherwise start with the old root still in the scene.
        scene.DestroyImmediate(root);
    }
    // The session ends before its data folder is deleted. The scene reference above points into it
    // and must not be used from here on.
    booted.session.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

void BM_GetLevelData_Miss(benchmark::State& state) {
    engine::Resources::Setup({Assets()});
    // The tables are read and installed before the loop, so only the lookup itself is timed.
    game::ContentTables::Install(game::ContentTables::ReadAll());
    for (auto _ : state) benchmark::DoNotOptimize(game::ContentTables::GetLevelData(1, 100000));
}
BENCHMARK(BM_GetLevelData_Miss);

}  // namespace
