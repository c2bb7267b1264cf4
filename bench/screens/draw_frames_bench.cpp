// Frames of the drawing screen while a stroke is drawn, as the player sees them: the game booted
// offscreen at a phone's size, a level of one target group on the drawing screen, and a finger
// that zig-zags over the mannequin (a stroke of 60 frames, lifted, then the next, alternating
// the palette's colours and the eraser). Each frame is the whole loop of the program: input,
// scene (the paint), render and present (offscreen, present waits for the frame before it).
//
// Reports the wall time of the frames in which the finger was down (median, p99, worst), the
// paint's share on the calling thread (the scene's frame), and the same for idle frames.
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
#include "bench/screens/frames_session.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/boot/boot.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_draw.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

using bench::Stats;
using bench::Summarise;
using bench::ThreadCpuMs;

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, width = 1080, height = 1920;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        if (!std::strcmp(argv[i], "--threads")) setenv("LP_NUM_THREADS", argv[i + 1], 1);
    }
    fs::path data;
    std::unique_ptr<Session> session = bench::BootForFrames("bench_draw_frames", width, height, data);
    if (!session) return 1;
    Session& s = *session;
    Renderer* renderer = s.renderer();
    auto frame = [&] {
        s.scene().RunFrame(1.0f / 60.0f);
        renderer->RenderFrame(&s.scene());
        renderer->Present();
    };
    for (int i = 0; i < 200; ++i) frame();  // loading and the title screen

    UserData::SetRecentLevel(7);
    FP_Game::instance->enemyNums = {"1"};
    FP_Game::instance->clueDic = {{0, {101, 201, 301}}};
    UIManager::CloseUIByID(UIID::UI_Main);
    UIManager::OpenUI(UIID::UI_Draw, UIID::UI_None);
    for (int i = 0; i < 90; ++i) frame();  // the mannequin slides in, the first clue arrives

    UI_Draw* draw = UI_Draw::instance;
    Camera* cam = draw->m_Camera_Objs[0]->GetComponent<Camera>();
    Transform* figure = draw->m_Camera_Objs[0]->transform()->GetChild(0);
    auto screen = [&](Vec3 local) { return Vec2(cam->WorldToScreenPoint(figure->TransformPoint(local))); };
    auto swatch = [&](int i) {
        return draw->m_Color_List_Tra->GetChild(i)->gameObject()->rectTransform()->worldRect().center();
    };

    std::vector<double> strokeMs, strokeCpuMs, strokeSceneMs, strokeSceneCpuMs, idleMs;
    constexpr int kStroke = 60, kGap = 12;
    int f = 0, stroke = 0;
    while (f < frames) {
        // Between strokes: a tap on a colour (or the eraser every fourth stroke), then idle.
        const Vec2 tool = stroke % 4 == 3
                              ? draw->m_Eraser_Btn_Obj->rectTransform()->worldRect().center()
                              : swatch((stroke * 5) % 12);
        Input::InjectPointerDown(tool);
        frame();
        Input::InjectPointerUp(tool);
        for (int i = 0; i < kGap; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            frame();
            idleMs.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - t0)
                                 .count());
        }
        // A zig-zag over the chest, belly and legs, about a body width every 15 frames.
        for (int i = 0; i < kStroke && f < frames; ++i, ++f) {
            const float t = float(i) / float(kStroke);
            const float y = 1.42f - t * 1.2f;
            const float x = 0.16f * std::sin(t * 6.2832f * 2);
            const Vec2 at = screen({x, y, -0.12f});
            if (i == 0)
                Input::InjectPointerDown(at);
            else
                Input::InjectPointerMove(at);
            auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadCpuMs();
            s.scene().RunFrame(1.0f / 60.0f);
            strokeSceneCpuMs.push_back(ThreadCpuMs() - c0);
            auto t1 = std::chrono::steady_clock::now();
            renderer->RenderFrame(&s.scene());
            renderer->Present();
            auto t2 = std::chrono::steady_clock::now();
            strokeCpuMs.push_back(ThreadCpuMs() - c0);
            strokeSceneMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (std::getenv("BENCH_TRACE"))
                std::printf("%d %d %.2f cpu %.2f %.2f\n", stroke, i, strokeSceneMs.back(),
                            strokeSceneCpuMs.back(),
                            std::chrono::duration<double, std::milli>(t2 - t1).count());
            strokeMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        }
        Input::InjectPointerUp(screen({0, 0.2f, -0.06f}));
        frame();
        ++stroke;
    }

    const Stats all = Summarise(strokeMs), scene = Summarise(strokeSceneMs),
                sceneCpu = Summarise(strokeSceneCpuMs), cpu = Summarise(strokeCpuMs),
                idle = Summarise(idleMs);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("drawing screen %dx%d, llvmpipe threads %s, %zu stroke frames (%d strokes)\n", width,
                height, threads ? threads : "all", strokeMs.size(), stroke);
    std::printf("  frame while painting: median %.2f ms, p99 %.2f ms, worst %.2f ms (mean %.2f)\n",
                all.median, all.p99, all.worst, all.mean);
    std::printf("  calling thread CPU per painting frame: median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                cpu.median, cpu.p99, cpu.worst);
    std::printf("  scene + paint, wall: median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                scene.median, scene.p99, scene.worst);
    std::printf("  scene + paint, CPU of the calling thread: median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                sceneCpu.median, sceneCpu.p99, sceneCpu.worst);
    std::printf("  frame between strokes:  median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                idle.median, idle.p99, idle.worst);
    std::printf("  frames over 16.7 ms while painting: %zu\n",
                size_t(std::count_if(strokeMs.begin(), strokeMs.end(), [](double v) { return v > 16.7; })));
    session.reset();
    fs::remove_all(data);
    return 0;
}
