// Frames of a level seen through the scope, as the player sees them: the game booted offscreen
// at a phone's size, a level of the packaged content built by the shooting screen (city, crowd,
// player), the scope opened by a press on the start-shooting image, and the finger panning slowly
// over the crowd (a figure of eight) while the persons walk. Each frame is the whole loop of the
// program: input, scene (persons, animation, physics, navigation, the screen), render and present
// (offscreen, present waits for the frame before it). The same is measured with the scope closed.
//
// Reports the wall time per frame (mean, median, p99, worst) and the calling thread's CPU time.
//
//   bench_play_frames [--frames N] [--size WxH] [--threads N] [--level N]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/frame_stats.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/boot/boot.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_draw.h"
#include "game/screens/ui_play.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

using bench::Stats;
using bench::Summarise;
using bench::ThreadCpuMs;

void Print(const char* what, const Stats& wall, const Stats& cpu, size_t n) {
    std::printf("  %s (%zu frames): mean %.2f ms, median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                what, n, wall.mean, wall.median, wall.p99, wall.worst);
    std::printf("    calling thread CPU: mean %.2f ms, median %.2f ms, p99 %.2f ms\n", cpu.mean,
                cpu.median, cpu.p99);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, width = 1080, height = 1920, level = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        if (!std::strcmp(argv[i], "--threads")) setenv("LP_NUM_THREADS", argv[i + 1], 1);
        if (!std::strcmp(argv[i], "--level")) level = std::atoi(argv[i + 1]);
    }
    const fs::path data = fs::temp_directory_path() / ("bench-play-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Log::SetStderr(false);
    BootResult booted = Boot({.dataDir = data,
                              .seed = 1,
                              .mode = RenderMode::Offscreen,
                              .width = width,
                              .height = height,
                              .systemLanguage = "English",
                              .offline = true,  // no adverts over the frames
                              .useControllers = false,
                              .logFile = false});
    if (!booted) {
        std::fprintf(stderr, "bench_play_frames: %s\n", booted.message.c_str());
        return 1;
    }
    Session& s = *booted.session;
    Renderer* renderer = s.renderer();
    std::vector<double> wall, cpu;
    auto frame = [&](bool measure) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        s.scene().RunFrame(1.0f / 60.0f);
        renderer->RenderFrame(&s.scene());
        renderer->Present();
        if (!measure) return;
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    };
    for (int i = 0; i < 200; ++i) frame(false);  // loading and the title screen

    // The level as the drawing screen hands it over.
    UserData::SetRecentLevel(level);
    UIManager::CloseUIByID(UIID::UI_Main);
    FP_Game::instance->SetTargetID();
    frame(false);
    if (UI_Draw::instance) UI_Draw::instance->OnClick_Finish_Btn();
    for (int i = 0; i < 60; ++i) frame(false);
    UI_Play* play = UI_Play::instance;
    if (!play || !play->gameObject()->activeSelf()) {
        std::fprintf(stderr, "bench_play_frames: the shooting screen did not open\n");
        return 1;
    }
    int persons = 0;
    for (auto* holder : {FP_GameTra::instance->m_Enemy_Tra.Get(), FP_GameTra::instance->m_Person_Tra.Get()})
        persons += holder->childCount();

    // With the scope closed, the finger resting.
    for (int i = 0; i < frames / 4; ++i) frame(true);
    const Stats closedWall = Summarise(wall), closedCpu = Summarise(cpu);
    const size_t closedFrames = wall.size();
    wall.clear();
    cpu.clear();

    // Through the scope: press on the start-shooting image, zoom in, then pan in a figure of
    // eight of a few degrees, slowly enough to watch the crowd go by.
    const Vec2 start = play->m_StartShooting_Img_Obj->rectTransform()->worldRect().center();
    Input::InjectPointerDown(start);
    for (int i = 0; i < 30; ++i) frame(false);
    if (std::getenv("BENCH_NO_OVERLAY")) play->m_Shooting_Obj->SetActive(false);
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / 240.0f * 6.2832f;
        Input::InjectPointerMove(start + Vec2(std::sin(t) * 160, std::sin(2 * t) * 70));
        frame(true);
    }
    const Stats scopeWall = Summarise(wall), scopeCpu = Summarise(cpu);
    const Vec2 close = play->m_CloseShooting_Btn_Obj->rectTransform()->worldRect().center();
    Input::InjectPointerMove(close);
    frame(false);
    Input::InjectPointerUp(close);
    frame(false);

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("shooting screen %dx%d, level %d (%d persons), llvmpipe threads %s\n", width,
                height, level, persons, threads ? threads : "all");
    Print("through the scope, panning", scopeWall, scopeCpu, wall.size());
    Print("scope closed", closedWall, closedCpu, closedFrames);
    std::printf("  frames over 16.7 ms through the scope: %zu of %zu\n",
                size_t(std::count_if(wall.begin(), wall.end(), [](double v) { return v > 16.7; })),
                wall.size());
    booted.session.reset();
    fs::remove_all(data);
    return 0;
}
