// Frames of a whole level as the player plays it: the game booted offscreen at a phone's size, a
// generated level of the packaged content with its full crowd built by the shooting screen (city,
// every spawn position filled, player), then
//   1. the scope closed, the finger resting, while the persons walk;
//   2. looks through the scope across the crowd: the view dragged roughly onto a person with the
//      scope closed, the scope opened by a press on the start-shooting image and zoomed in, the
//      reticle steered from that person to the next ones, left to right, holding each for a
//      third of a second, without lifting (a release through the scope fires); then the close
//      button and the zoom-out, and the next look, until the scope has been open for N frames;
//   3. the scope closed, the view dragged left and right.
// Each frame is the whole loop of the program, input, scene (persons, animation, physics,
// navigation, the screen), render and present, timed end to end: the frame is waited for until
// the rasteriser's threads have drawn it (Renderer::Finish), as a frame read back would be.
// `--pipelined` times the loop as the game runs it instead: present waits only for the frame
// before, so one frame is shaded while the next is set up.
//
// Reports for the scope-open and the scope-closed frames apart: wall time per frame (median, p99,
// worst, mean), the calling thread's CPU time and the whole process's CPU time (all threads, the
// rasteriser's too: a figure that other load on the machine moves less), and the draw calls and
// triangles of a frame.
//
//   bench_play_frames [--frames N] [--size WxH] [--threads N] [--level N] [--target N]
//                     [--pipelined] [--shots DIR]
//
// `--shots DIR` saves a picture of every hundredth frame (the 50th, 150th, ...) as
// DIR/play_<frame>.png, to compare the look before and after a change of the renderer: a
// seeded run plays the same frames. The frames that save one are not timed.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/frame_stats.h"
#include "bench/screens/frames_session.h"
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

/// CPU time of the whole process (every thread), milliseconds.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Series {
    std::vector<double> wall, cpu, process, draws, triangles;
    void Print(const char* what) const {
        if (wall.empty()) {
            std::printf("  %s: no frames\n", what);
            return;
        }
        const Stats w = Summarise(wall), c = Summarise(cpu), p = Summarise(process);
        const Stats d = Summarise(draws), t = Summarise(triangles);
        std::printf("  %s (%zu frames): median %.2f ms, p99 %.2f ms, worst %.2f ms, mean %.2f ms\n",
                    what, wall.size(), w.median, w.p99, w.worst, w.mean);
        std::printf("    calling thread CPU: median %.2f ms, p99 %.2f ms, mean %.2f ms\n", c.median,
                    c.p99, c.mean);
        std::printf("    process CPU (all threads): median %.2f ms, p99 %.2f ms, mean %.2f ms\n",
                    p.median, p.p99, p.mean);
        std::printf("    draw calls: median %.0f, worst %.0f; triangles: median %.0f, worst %.0f\n",
                    d.median, d.worst, t.median, t.worst);
        const size_t over = size_t(std::count_if(wall.begin(), wall.end(),
                                                 [](double v) { return v > 16.7; }));
        std::printf("    frames over 16.7 ms: %zu of %zu\n", over, wall.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, width = 1080, height = 1920, level = 7, target = 14;
    bool pipelined = false;
    fs::path shots;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--pipelined")) {
            pipelined = true;
        } else if (more && !std::strcmp(argv[i], "--frames")) {
            frames = std::max(60, std::atoi(argv[++i]));
        } else if (more && !std::strcmp(argv[i], "--size")) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else if (more && !std::strcmp(argv[i], "--threads")) {
            setenv("LP_NUM_THREADS", argv[++i], 1);
        } else if (more && !std::strcmp(argv[i], "--level")) {
            level = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--target")) {
            target = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--shots")) {
            shots = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_play_frames [--frames N] [--size WxH] [--threads N] "
                         "[--level N] [--target N] [--pipelined] [--shots DIR]\n");
            return 2;
        }
    }
    if (!shots.empty()) fs::create_directories(shots);
    fs::path data;
    std::unique_ptr<Session> session = bench::BootForFrames("bench_play_frames", width, height, data);
    if (!session) return 1;
    Session& s = *session;
    Renderer* renderer = s.renderer();
    const bool trace = std::getenv("BENCH_TRACE") != nullptr;
    UI_Play* play = nullptr;
    Series open, closed;
    int measured = 0;  // frames played since the level started
    const int closedFrames = frames / 4;
    auto frame = [&](bool measure) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs(), p0 = ProcessCpuMs();
        s.scene().RunFrame(1.0f / 60.0f);
        const bool scope = play && play->IsScopeOpen();
        renderer->RenderFrame(&s.scene());
        renderer->Present();
        if (!pipelined) renderer->Finish();
        if (!measure) return;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        const int index = measured++;
        if (!shots.empty() && index % 100 == 50) {
            const fs::path path = shots / ("play_" + std::to_string(index) + ".png");
            if (!renderer->SaveScreenshotPng(path.string()))
                std::fprintf(stderr, "bench_play_frames: no picture %s\n", path.c_str());
            return;
        }
        Series& into = scope ? open : closed;
        const Renderer::Stats st = renderer->LastFrameStats();
        into.wall.push_back(wall);
        into.cpu.push_back(ThreadCpuMs() - c0);
        into.process.push_back(ProcessCpuMs() - p0);
        into.draws.push_back(st.drawCalls);
        into.triangles.push_back(double(st.triangles));
        if (trace)
            std::printf("frame %d %s wall %.2f cpu %.2f process %.2f draws %d triangles %zu\n",
                        index, scope ? "open" : "closed", wall, into.cpu.back(),
                        into.process.back(), st.drawCalls, st.triangles);
    };
    for (int i = 0; i < 200; ++i) frame(false);  // loading and the title screen

    // A generated level of the target, as the drawing screen hands it over.
    UserData::SetRecentLevel(level);
    UIManager::CloseUIByID(UIID::UI_Main);
    FP_Game::instance->SetTargetID(target);
    frame(false);
    if (UI_Draw::instance) UI_Draw::instance->OnClick_Finish_Btn();
    for (int i = 0; i < 60; ++i) frame(false);
    play = UI_Play::instance;
    if (!play || !play->gameObject()->activeSelf()) {
        std::fprintf(stderr, "bench_play_frames: the shooting screen did not open\n");
        return 1;
    }
    int persons = 0;
    for (auto* holder :
         {FP_GameTra::instance->m_Enemy_Tra.Get(), FP_GameTra::instance->m_Person_Tra.Get()})
        persons += holder->childCount();

    // 1. The scope closed, the finger resting.
    for (int i = 0; i < closedFrames; ++i) frame(true);

    // 2. Through the scope, as a player looks the crowd over: with the scope closed the view is
    // dragged roughly onto a person (lifting and pressing again when the finger nears an edge),
    // then a press on the start-shooting image zooms in and the finger steers the reticle from
    // that person to the next ones, left to right as the view first saw them, holding each for
    // a third of a second and never lifting (a release through the scope fires). A person too
    // far away to reach through the scope ends the look: the close button, the zoom-out, and the
    // next rough aim. The looks go on until the scope has been open for `frames` frames.
    const float w = float(width), h = float(height);
    std::vector<Transform*> crowd;
    for (auto* holder :
         {FP_GameTra::instance->m_Enemy_Tra.Get(), FP_GameTra::instance->m_Person_Tra.Get()})
        for (int i = 0; i < holder->childCount(); ++i) crowd.push_back(holder->GetChild(i));
    auto offCentre = [&](Transform* t) -> std::optional<Vec2> {
        Camera* cam = Camera::main();
        if (!cam || !t) return std::nullopt;
        const Vec3 p = cam->WorldToScreenPoint(t->position() + Vec3(0, 1.25f, 0));
        if (p.z <= 0) return std::nullopt;
        return Vec2(p) - Vec2(cam->pixelWidth() / 2, cam->pixelHeight() / 2);
    };
    {
        // Left to right as seen now (behind the camera last).
        auto key = [&](Transform* t) {
            const std::optional<Vec2> d = offCentre(t);
            return d ? d->x : 1e9f;
        };
        std::stable_sort(crowd.begin(), crowd.end(),
                         [&](Transform* a, Transform* b) { return key(a) < key(b); });
    }
    // One step of the finger towards bringing `d` under the middle of the screen.
    auto steer = [&](Vec2 finger, Vec2 d) {
        return finger + glm::clamp(d * 0.5f, Vec2(-40), Vec2(40));
    };
    auto inside = [&](Vec2 f) { return f.x >= 160 && f.x <= w - 160 && f.y >= 250 && f.y <= h - 450; };
    const Vec2 middle(w / 2, h * 0.55f);
    size_t next = 0;
    int visited = 0, looks = 0;
    const size_t openStart = open.wall.size();
    while (!crowd.empty() && int(open.wall.size() - openStart) < frames && looks < 40) {
        ++looks;
        // The rough aim, scope closed.
        Vec2 finger = middle;
        Input::InjectPointerDown(finger);
        frame(true);
        for (int i = 0; i < 300; ++i) {
            const std::optional<Vec2> d = offCentre(crowd[next]);
            if (!d) break;
            if (glm::length(*d) < 60 && i > 5) break;
            Vec2 to = steer(finger, *d);
            if (!inside(to)) {
                Input::InjectPointerUp(finger);
                frame(true);
                finger = to = middle;
                Input::InjectPointerDown(finger);
            } else {
                Input::InjectPointerMove(to);
            }
            finger = to;
            frame(true);
        }
        Input::InjectPointerUp(finger);
        for (int i = 0; i < 10; ++i) frame(true);
        // Through the scope.
        finger = play->m_StartShooting_Img_Obj->rectTransform()->worldRect().center();
        Input::InjectPointerDown(finger);
        frame(true);
        int held = 0, chasing = 0;
        while (int(open.wall.size() - openStart) < frames) {
            std::optional<Vec2> d = offCentre(crowd[next]);
            if (!d || held > 20 || chasing > 120) {
                next = (next + 1) % crowd.size();
                ++visited;
                held = chasing = 0;
                d = offCentre(crowd[next]);
                if (!d || std::abs(d->x) > w * 1.5f || std::abs(d->y) > h) break;  // too far
            }
            ++chasing;
            if (glm::length(*d) < 40) ++held;
            Vec2 to = steer(finger, *d);
            to = glm::clamp(to, Vec2(play->cameraMoveBorder + 10, 250),
                            Vec2(w - play->cameraMoveBorder - 10, h - 450));
            if (to == finger) break;  // the finger can go no further that way
            finger = to;
            Input::InjectPointerMove(finger);
            frame(true);
        }
        const Vec2 close = play->m_CloseShooting_Btn_Obj->rectTransform()->worldRect().center();
        Input::InjectPointerMove(close);
        frame(true);
        Input::InjectPointerUp(close);
        frame(true);
        for (int i = 0; i < 240 && play->IsScopeOpen(); ++i) frame(true);  // the zoom-out
    }

    // 3. Closed: a drag left and right across the view.
    Input::InjectPointerDown(middle);
    for (int i = 0; i < closedFrames; ++i) {
        const float t = float(i) / float(closedFrames) * 6.2832f;
        Input::InjectPointerMove(middle + Vec2(std::sin(t) * 300, 0));
        frame(true);
    }
    Input::InjectPointerUp(middle);
    frame(false);

    const char* threads = std::getenv("LP_NUM_THREADS");
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) load[0] = load[1] = load[2] = 0;
    std::printf("through the scope: %d persons visited in %d looks\n", visited, looks);
    std::printf("shooting screen %dx%d, level %d, target %d (%d persons), llvmpipe threads %s, "
                "%s, load %.1f %.1f %.1f\n",
                width, height, level, target, persons, threads ? threads : "all",
                pipelined ? "pipelined as the game loop" : "each frame finished", load[0],
                load[1], load[2]);
    open.Print("scope open");
    closed.Print("scope closed");
    if (!shots.empty()) std::printf("  pictures in %s (those frames are not timed)\n", shots.c_str());
    session.reset();
    fs::remove_all(data);
    return 0;
}
