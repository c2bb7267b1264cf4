// What the automated player sees, as it looks every frame of play: LookAround over a crowd
// walking a city, from the city's first player position, with the scope closed (the widest
// view, the most persons in it) and fully zoomed. One JSON line per view with the persons in
// view, the features seen and the median, p99 and worst milliseconds of one look.
//
//   taskset -c 1 build/release/bench/autoplay/bench_sight [--persons 60] [--frames 1200]
//       [--city Downtown]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/sight.h"
#include "bench/common/frame_stats.h"
#include "engine/render/render.h"
#include "game/boot/boot.h"
#include "game/scene/templates/crowd_scene.h"
#include "game/tables/content_tables.h"
#include "game/world/fp_player_pos.h"

namespace {

using namespace engine;
using namespace game;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Boots a session without rendering or sound, builds the crowd and measures both views on it.
// Returns the program's exit code: 0, or 1 when the boot or the city fails. The session is a
// local, so it has ended, and is done with the data folder, by the time the caller deletes that
// folder.
int Run(const std::string& city, int persons, int frames, const fs::path& data) {
    BootConfig config{.dataDir = data,
                      .assetsDir = SS_SOURCE_ASSETS,
                      .seed = 7,
                      .width = 1080,
                      .height = 1920,
                      .useControllers = false,
                      .logFile = false,
                      .render = false,
                      .audio = false,
                      .analytics = false,
                      .ads = false,
                      .scene = BootScene::None};
    BootResult booted = Boot(config);
    if (!booted) {
        std::fprintf(stderr, "bench_sight: %s\n", booted.message.c_str());
        return 1;
    }
    std::unique_ptr<Session> session = std::move(booted.session);
    ContentTables::Install(ContentTables::ReadAll());
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 400;
    std::string error;
    // A failed build shows as an empty city, with the reason in error.
    scene::CrowdScene crowd = scene::BuildCrowd(city, persons, &error);
    if (!crowd.city) {
        std::fprintf(stderr, "bench_sight: %s\n", error.c_str());
        return 1;
    }
    auto* pp = crowd.city->m_Player_Pos_List[0]->GetComponent<FP_PlayerPos>();
    camera->transform()->SetPosition(pp->m_Camera_Tra->position());
    camera->transform()->LookAt(pp->m_CameraLook_Tra->position());
    session->Frames(120);  // everyone on the way

    // Both views run on the same crowd, one after the other: with 1200 frames the zoomed view
    // starts after the crowd has walked another 20 seconds, so the two see different moments of
    // the walk.
    for (const auto& [view, fov] :
         {std::pair{"open", pp->cameraStartView}, std::pair{"zoomed", pp->cameraEndView}}) {
        camera->fieldOfView = fov;
        std::vector<double> ms;
        double inView = 0, features = 0;
        for (int f = 0; f < frames; ++f) {
            // The crowd moves on before the clock is read, so the frame's own cost stays out of
            // the figure.
            session->scene().RunFrame(1.0f / 60);
            const auto t0 = Clock::now();
            // The result is kept in a variable that outlives the second clock reading: building
            // the list is timed, freeing it is not.
            const std::vector<app::autoplay::SeenPerson> seen = app::autoplay::LookAround();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            // Both sums run over all frames of the view and are divided by the frame count when
            // printed, so the output holds averages per look.
            inView += double(seen.size());
            for (const auto& p : seen)
                for (const auto& feature : p.seen) features += feature ? 1 : 0;
        }
        // Summarise sorts a copy. Of 1200 samples the median is the one at index 600 and the p99
        // the one at index 1188.
        const bench::Stats s = bench::Summarise(ms);
        // The persons figure is the number in the crowd that was built, not the number asked for.
        std::printf("{\"bench\":\"look_around\",\"city\":\"%s\",\"persons\":%zu,\"view\":\"%s\","
                    "\"fov\":%.0f,\"frames\":%d,\"in_view\":%.1f,\"features_seen\":%.1f,"
                    "\"p50_ms\":%.4f,\"p99_ms\":%.4f,\"max_ms\":%.4f,\"mean_ms\":%.4f}\n",
                    city.c_str(), crowd.persons.size(), view, fov, frames,
                    inView / frames, features / frames, s.median, s.p99, s.worst, s.mean);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string city = "Downtown";
    int persons = 60, frames = 1200;
    // Options come as a name and its value, hence the step of two; the loop condition makes sure
    // that argv[i + 1] is there to read.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--persons")) persons = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--city")) city = argv[i + 1];
        else {
            std::fprintf(stderr, "bench_sight: unknown option %s\n", argv[i]);
            // Exit code 2 marks a wrong command line, apart from the 1 of a run that could not
            // start.
            return 2;
        }
    }
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("bench-sight-" + std::to_string(::getpid()));
    const int rc = Run(city, persons, frames, data);
    // Reached after a failed run as well, so its folder goes too.
    fs::remove_all(data);
    return rc;
}
