// The crowd in a city, as the level runs it: navigation, animation and physics together.
//
//   bench_crowd [--persons 20,60,100] [--frames 1800] [--city Downtown]
//       per frame of a crowd walking the city headless (Scene::RunFrame at 1/60 s): after two
//       seconds of warm-up, one JSON line per crowd size with mean, p50, p99 and max ms
//   bench_crowd --render [--persons 60] [--frames 600]
//       a rendered frame of the crowd offscreen at 1080 x 1920, seen from the city's first player
//       position at its open field of view: the scene's frame, the drawing and the present
//   bench_crowd --cities [--runs 20]
//       building each city from its template: cold (its meshes and navigation mesh made anew)
//       and cached (what a level in the same city costs when the city has to be built again)
//
// Run from the release preset, pinned for the headless figures:
//   taskset -c 1 build/release/bench/world/bench_crowd
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nav/nav.h"
#include "engine/render/render.h"
#include "game/boot/boot.h"
#include "game/scene/templates/city_template.h"
#include "game/scene/templates/crowd_scene.h"
#include "game/tables/content_tables.h"
#include "game/world/fp_player_pos.h"

namespace {

using namespace engine;
using namespace game;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Converts through a floating-point duration, so fractions survive: 1,500 microseconds gives 1.5.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds throughout; every field stays 0 when there were no samples.
struct Stats {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

// Takes the samples by value because it sorts them; the caller's vector keeps its frame order.
Stats Summarise(std::vector<double> v) {
    Stats s;
    // Without this return, size() - 1 would wrap round and back() would read from an empty vector.
    if (v.empty()) return s;
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    std::sort(v.begin(), v.end());
    // Picks an actual sample, without interpolation: 1,800 samples give index 900 for p50 and 1782
    // for p99, leaving 17 samples above it. With 20 samples p99 is index 19, the maximum. The
    // clamp keeps q = 1 inside the vector.
    auto rank = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    s.p50 = rank(0.5);
    s.p99 = rank(0.99);
    s.max = v.back();
    return s;
}

// "20,60,100" gives three numbers in that order; an item that doesn't begin with a number becomes
// 0, as atoi has it.
std::vector<int> Ints(const char* list) {
    std::vector<int> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::atoi(item.c_str()));
    return out;
}

// Common start of all three modes. The caller owns the session, which ends with the caller's
// pointer; null means the boot failed and the reason is already on stderr.
std::unique_ptr<Session> Start(RenderMode mode, bool render, const fs::path& data) {
    // No scene is booted, so each mode builds just what it measures, and the fixed seed is the
    // same for every session.
    BootConfig config{.dataDir = data,
                      .assetsDir = SS_SOURCE_ASSETS,
                      .seed = 7,
                      .mode = mode,
                      .width = 1080,
                      .height = 1920,
                      .useControllers = false,
                      .logFile = false,
                      .render = render,
                      .audio = false,
                      .analytics = false,
                      .ads = false,
                      .scene = BootScene::None};
    BootResult booted = Boot(config);
    if (!booted) {
        std::fprintf(stderr, "bench_crowd: %s\n", booted.message.c_str());
        return nullptr;
    }
    ContentTables::Install(ContentTables::ReadAll());
    // The session is a member of a local, so it isn't moved implicitly on return; a unique_ptr
    // needs the explicit move.
    return std::move(booted.session);
}

// Adds the camera and light for the rendered mode, whose session boots without a scene. Render
// places this camera later, once the city is there to give the position.
void Stage(Session& s) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->farClipPlane = 400;
    GameObject::Create("Sun")->AddComponent<Light>();
    (void)s;
}

// Each size gets a session of its own, ended before the next starts, so no persons carry over; the
// data folder is shared. The first failure ends the whole run with 1, after the lines already
// printed.
int Crowd(const std::string& city, const std::vector<int>& sizes, int frames, const fs::path& data) {
    for (int persons : sizes) {
        auto session = Start(RenderMode::Headless, false, data);
        if (!session) return 1;
        std::string error;
        scene::CrowdScene crowd = scene::BuildCrowd(city, persons, &error);
        if (!crowd.city) {
            std::fprintf(stderr, "bench_crowd: %s\n", error.c_str());
            return 1;
        }
        session->Frames(120);  // everyone on the way, the first paths planned
        std::vector<double> ms;
        // main replaces a negative count with 1800 before the call, so the cast can't wrap.
        ms.reserve(size_t(frames));
        for (int f = 0; f < frames; ++f) {
            const auto t0 = Clock::now();
            // The step is fixed, so a slow frame doesn't lengthen the simulated time of the next
            // one.
            session->scene().RunFrame(1.0f / 60);
            ms.push_back(Ms(Clock::now() - t0));
        }
        // Any value of the variable, even an empty one, lists the frames above 1 ms. This waits
        // until the loop is over, so the printing falls in no sample.
        if (std::getenv("BENCH_CROWD_SLOW"))
            for (size_t f = 0; f < ms.size(); ++f)
                if (ms[f] > 1.0) std::fprintf(stderr, "slow frame %zu: %.2f ms\n", f, ms[f]);
        const Stats s = Summarise(ms);
        std::printf("{\"bench\":\"crowd\",\"city\":\"%s\",\"persons\":%zu,\"frames\":%d,"
                    "\"mean_ms\":%.4f,\"p50_ms\":%.4f,\"p99_ms\":%.4f,\"max_ms\":%.4f}\n",
                    city.c_str(), crowd.persons.size(), frames, s.mean, s.p50, s.p99, s.max);
        // Piped output is buffered in blocks; flushing shows each size's line before the next long
        // run.
        std::fflush(stdout);
    }
    return 0;
}

int Render(const std::string& city, int persons, int frames, const fs::path& data) {
    auto session = Start(RenderMode::Offscreen, true, data);
    if (!session) return 1;
    Stage(*session);
    std::string error;
    scene::CrowdScene crowd = scene::BuildCrowd(city, persons, &error);
    if (!crowd.city) {
        std::fprintf(stderr, "bench_crowd: %s\n", error.c_str());
        return 1;
    }
    // Relies on the city having at least one player position, with an FP_PlayerPos on it.
    auto* pp = crowd.city->m_Player_Pos_List[0]->GetComponent<FP_PlayerPos>();
    Camera* camera = Camera::main();
    // The position is set before LookAt, since the direction to the target depends on where the
    // camera stands.
    camera->transform()->SetPosition(pp->m_Camera_Tra->position());
    camera->transform()->LookAt(pp->m_CameraLook_Tra->position());
    camera->fieldOfView = pp->cameraStartView;
    session->Frames(120);
    std::vector<double> ms, cpu;
    for (int f = 0; f < frames; ++f) {
        timespec c0{}, c1{};
        // The CPU readings enclose the wall readings, so their own cost stays out of the wall
        // time. This clock counts the calling thread only: time spent waiting, or work on other
        // threads, shows in ms but not in cpu.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto t0 = Clock::now();
        session->Frames(1);
        ms.push_back(Ms(Clock::now() - t0));
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        // The nanosecond difference may be negative across a second's boundary: from 2 s
        // 999,900,000 ns to 3 s 400,000 ns is 1000 - 999.5 = 0.5 ms.
        cpu.push_back(double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
    const Stats s = Summarise(ms);
    const Stats c = Summarise(cpu);
    // Draw calls and triangles are those of the last frame, not averages over the run.
    const auto stats = session->renderer()->LastFrameStats();
    std::printf("{\"bench\":\"render\",\"city\":\"%s\",\"persons\":%zu,\"frames\":%d,"
                "\"mean_ms\":%.3f,\"p50_ms\":%.3f,\"p99_ms\":%.3f,\"max_ms\":%.3f,"
                "\"main_cpu_mean_ms\":%.3f,\"main_cpu_p99_ms\":%.3f,\"draws\":%d,\"triangles\":%zu}\n",
                city.c_str(), crowd.persons.size(), frames, s.mean, s.p50, s.p99, s.max, c.mean,
                c.p99, stats.drawCalls, stats.triangles);
    return 0;
}

int Cities(int runs, const fs::path& data) {
    auto session = Start(RenderMode::Headless, false, data);
    if (!session) return 1;
    std::string error;
    // Comes before the loop because Instantiate below asks for the cities by template path.
    if (!scene::RegisterWorldTemplates(&error)) {
        std::fprintf(stderr, "bench_crowd: %s\n", error.c_str());
        return 1;
    }
    for (const char* name : {"Harbour", "OldTown", "Downtown"}) {
        std::vector<double> cold, cached;
        for (int r = 0; r < runs; ++r) {
            // The order matters: the cold build follows the clearing and fills the caches that the
            // cached build then uses.
            for (bool fresh : {true, false}) {
                if (fresh) {
                    scene::ClearCityArtCache();
                    NavMesh::ClearCache();
                }
                // The timing covers instantiating and activating; clearing the caches before it
                // and destroying the city after it stay outside.
                const auto t0 = Clock::now();
                GameObject* city = Instantiate(std::string("Prefabs/City/") + name);
                city->SetActive(true);
                (fresh ? cold : cached).push_back(Ms(Clock::now() - t0));
                session->scene().DestroyImmediate(city);
            }
        }
        const Stats c = Summarise(cold), k = Summarise(cached);
        std::printf("{\"bench\":\"city_build\",\"city\":\"%s\",\"runs\":%d,\"cold_p50_ms\":%.3f,"
                    "\"cold_max_ms\":%.3f,\"cached_p50_ms\":%.3f,\"cached_max_ms\":%.3f}\n",
                    name, runs, c.p50, c.max, k.p50, k.max);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> persons{20, 60, 100};
    // -1 means not given: each mode then puts in its own default, 600 rendered or 1800 headless
    // frames.
    int frames = -1, runs = 20;
    std::string city = "Downtown";
    bool render = false, cities = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value falls through to the usage message and exit code 2.
        const bool more = i + 1 < argc;
        if (a == "--persons" && more) persons = Ints(argv[++i]);
        else if (a == "--frames" && more) frames = std::atoi(argv[++i]);
        else if (a == "--runs" && more) runs = std::atoi(argv[++i]);
        else if (a == "--city" && more) city = argv[++i];
        else if (a == "--render") render = true;
        else if (a == "--cities") cities = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_crowd [--persons 20,60,100] [--frames N] [--city NAME] "
                         "[--render] [--cities [--runs N]]\n");
            return 2;
        }
    }
    // The process id keeps the folders of benchmarks running at the same time apart.
    const fs::path data = fs::temp_directory_path() / ("bench_crowd_" + std::to_string(::getpid()));
    // --cities wins over --render. Render takes a single crowd size: 60 for a list of three, as
    // the default is, otherwise the first number, so --persons 100 renders 100.
    int rc = cities ? Cities(runs, data)
             : render ? Render(city, persons.size() == 3 ? 60 : persons.front(), frames < 0 ? 600 : frames, data)
                      : Crowd(city, persons, frames < 0 ? 1800 : frames, data);
    // The mode's session ended when its function returned, so nothing of the game is still using
    // the folder.
    fs::remove_all(data);
    return rc;
}
