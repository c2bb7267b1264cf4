// world_gallery: offscreen pictures of the level world, to look at.
//
//   world_gallery crowd DIR [CITY] the crowd of each city (or one) from each of its player
//                                 positions, at the open and at the zoomed field of view:
//                                 crowd_<City>_<position>_open.png and _zoom.png
//   world_gallery lineup DIR      one picture per clue type (body, legs, face, hair, hands): a
//                                 figure for each part of the catalogue, wearing the first clue
//                                 that uses it; each also as lineup_<type>_deutan.png, as a
//                                 viewer with deuteranopia sees it
//
// Pictures are 1080 × 1920. Run from the build tree: build/dev/tools/world_gallery/world_gallery.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/render/render.h"
#include "game/boot/boot.h"
#include "game/content/ui_config.h"
#include "game/scene/templates/crowd_scene.h"
#include "game/scene/templates/person_template.h"
#include "game/world/fp_player_pos.h"
#include "game/tables/content_tables.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_enemy_parts.h"

namespace {

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

constexpr int kWidth = 1080, kHeight = 1920;

// ---- colour vision --------------------------------------------------------------------------

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToDisplay(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

/// The picture as a viewer with deuteranopia sees it (Machado 2009, full severity).
std::vector<uint8_t> Deuteranopia(std::vector<uint8_t> px) {
    static const float m[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                  {0.280085f, 0.672501f, 0.047413f},
                                  {-0.011820f, 0.042940f, 0.968881f}};
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        float rgb[3];
        for (int k = 0; k < 3; ++k) rgb[k] = ToLinear(px[i + size_t(k)] / 255.0f);
        for (int r = 0; r < 3; ++r) {
            float v = m[r][0] * rgb[0] + m[r][1] * rgb[1] + m[r][2] * rgb[2];
            px[i + size_t(r)] = uint8_t(std::lround(ToDisplay(v) * 255));
        }
    }
    return px;
}

bool SavePng(const fs::path& path, const std::vector<uint8_t>& px) {
    if (px.size() != size_t(kWidth * kHeight * 4)) return false;
    return stbi_write_png(path.string().c_str(), kWidth, kHeight, 4, px.data(), kWidth * 4) != 0;
}

// ---- the stage ------------------------------------------------------------------------------

void Stage(Vec3 cameraPos, Vec3 lookAt, float fov) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = fov;
    camera->farClipPlane = 400;
    camera->backgroundColor = {0.80f, 0.86f, 0.92f, 1};
    cam->transform()->SetPosition(cameraPos);
    cam->transform()->LookAt(lookAt);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 0.85f;
    // From behind the camera's left shoulder, so that the fronts are lit.
    sun->transform()->SetEulerAngles({40, 160, 0});
    RenderSettings::Reset();
    RenderSettings::ambientLight = {0.52f, 0.54f, 0.58f, 1};
}

FP_Enemy* Figure(Vec3 at) {
    GameObject* go = Instantiate(scene::kPersonTemplate, nullptr);
    go->transform()->SetPosition(at);
    go->SetActive(true);
    auto* e = go->GetComponent<FP_Enemy>();
    e->SetWhitePeople();
    e->animator->SetEnabled(true);
    return e;
}

/// The first clue of `type` whose mesh is `mesh`, or a made-up one in grey.
ClueData ClueFor(int type, int mesh, int materialType) {
    for (const ClueData& c : ContentTables::clueConfig->clues)
        if (c.type == type && c.mesh == mesh) return c;
    return {.id = 9999, .type = type, .mesh = mesh, .materialType = materialType, .color = 2};
}

struct Lineup {
    const char* name;
    int type;
    int count;
    bool heads;  // frame the heads only
};

/// Puts `count` figures on a grid of three columns, the rows stepping back from the camera so
/// that an upper row's bodies stand behind the heads of the row below; returns the camera.
void BuildLineup(const Lineup& l) {
    const int cols = 3, rows = (l.count + cols - 1) / cols;
    const float dx = l.heads ? 0.42f : 1.05f, dy = l.heads ? 0.50f : 2.0f;
    const float distance = 40;
    const float top = (rows - 1) * dy;
    for (int i = 0; i < l.count; ++i) {
        const int c = i % cols, r = i / cols;
        Vec3 at((float(c) - 1) * dx, top - float(r) * dy, -float(rows - 1 - r) * 1.0f);
        FP_Enemy* e = Figure(at);
        // A neutral outfit, so that the part shown stands out.
        e->SetClue({.id = 1, .type = 0, .mesh = 1, .materialType = 2, .color = 1});
        e->SetClue({.id = 1, .type = 3, .mesh = 1, .materialType = 0, .color = 2});
        e->SetClue({.id = 1, .type = 2, .mesh = 0, .color = 11});
        if (l.type == 4) {
            e->SetClue({.id = 1, .type = 4, .mesh = i + 1});
        } else {
            ClueData clue = ClueFor(l.type, i, 0);
            // The plain body and legs belong to no clue: the plain figure shows them.
            if (clue.id == 9999 && (l.type == 0 || l.type == 3))
                e->SetWhitePeople();
            else
                e->SetClue(clue);
        }
    }
    const float fy = l.heads ? 1.62f : 0.88f;
    const float half = (rows - 1) * dy * 0.5f + (l.heads ? 0.36f : 1.15f);
    const float width = (cols - 1) * dx * 0.5f + (l.heads ? 0.3f : 0.6f);
    const float aspect = float(kWidth) / float(kHeight);
    const float needed = std::max(half, width / aspect);
    const float fov = 2 * glm::degrees(std::atan(needed / distance));
    const Vec3 centre(0, top * 0.5f + fy - (l.heads ? 0 : 0), 0);
    Stage(centre + Vec3(0, 0, distance), centre, fov);
}

int RunLineup(Session& session, const fs::path& dir, const std::string& only) {
    ContentTables::Install(ContentTables::ReadAll());
    std::string error;
    auto catalog = scene::LoadPartCatalog(&error);
    if (!catalog) {
        std::fprintf(stderr, "world_gallery: %s\n", error.c_str());
        return 1;
    }
    scene::RegisterPersonTemplate();
    scene::RegisterHandItemTemplates(*catalog);
    const Lineup lineups[] = {
        {"body", 0, int(catalog->bodyMeshes.size()), false},
        {"legs", 3, int(catalog->legsMeshes.size()), false},
        {"face", 1, int(catalog->faceMeshes.size()), true},
        {"hair", 2, int(catalog->hairMeshes.size()), true},
        {"hands", 4, int(catalog->handItems.size()) - 1, false},
    };
    fs::create_directories(dir);
    for (const Lineup& l : lineups) {
        if (!only.empty() && only != l.name) continue;
        session.scene().Clear();
        scene::CreateEnemyParts(nullptr, *catalog);
        BuildLineup(l);
        session.Frames(20);
        std::vector<uint8_t> px = session.renderer()->ReadPixels();
        const fs::path plain = dir / (std::string("lineup_") + l.name + ".png");
        const fs::path deutan = dir / (std::string("lineup_") + l.name + "_deutan.png");
        if (!SavePng(plain, px) || !SavePng(deutan, Deuteranopia(px))) {
            std::fprintf(stderr, "world_gallery: cannot write %s\n", plain.string().c_str());
            return 1;
        }
        std::printf("%s\n%s\n", plain.string().c_str(), deutan.string().c_str());
    }
    return 0;
}

int RunCrowd(Session& session, const fs::path& dir, const std::string& only) {
    ContentTables::Install(ContentTables::ReadAll());
    fs::create_directories(dir);
    for (const char* name : {"Harbour", "OldTown", "Downtown"}) {
        if (!only.empty() && only != name) continue;
        session.scene().Clear();
        Stage({0, 10, -20}, {0, 0, 0}, 60);
        std::string error;
        scene::CrowdScene crowd = scene::BuildCrowd(name, 60, &error);
        if (!crowd.city) {
            std::fprintf(stderr, "world_gallery: %s\n", error.c_str());
            return 1;
        }
        session.Frames(300);  // five seconds: the crowd is on its way
        Camera* camera = Camera::main();
        for (size_t i = 0; i < crowd.city->m_Player_Pos_List.size(); ++i) {
            auto* pp = crowd.city->m_Player_Pos_List[i]->GetComponent<FP_PlayerPos>();
            camera->transform()->SetPosition(pp->m_Camera_Tra->position());
            camera->transform()->LookAt(pp->m_CameraLook_Tra->position());
            for (auto [suffix, fov] : {std::pair{"open", pp->cameraStartView}, {"zoom", pp->cameraEndView}}) {
                camera->fieldOfView = fov;
                session.Frames(2);
                const fs::path out = dir / (std::string("crowd_") + name + "_" + std::to_string(i) +
                                            "_" + suffix + ".png");
                if (!SavePng(out, session.renderer()->ReadPixels())) return 1;
                std::printf("%s\n", out.string().c_str());
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool lineup = argc >= 3 && std::strcmp(argv[1], "lineup") == 0;
    const bool crowd = argc >= 3 && std::strcmp(argv[1], "crowd") == 0;
    if (!lineup && !crowd) {
        std::fprintf(stderr, "usage: world_gallery lineup DIR [TYPE] | crowd DIR [CITY]\n");
        return 2;
    }
    const fs::path data = fs::temp_directory_path() / "world_gallery_data";
    BootConfig config{.dataDir = data,
                      .seed = 1,
                      .mode = RenderMode::Offscreen,
                      .width = kWidth,
                      .height = kHeight,
                      .useControllers = false,
                      .logFile = false,
                      .audio = false,
                      .analytics = false,
                      .ads = false,
                      .scene = BootScene::None};
    BootResult booted = Boot(config);
    if (!booted) {
        std::fprintf(stderr, "world_gallery: %s\n", booted.message.c_str());
        return 1;
    }
    const std::string only = argc > 3 ? argv[3] : "";
    return lineup ? RunLineup(*booted.session, argv[2], only)
                  : RunCrowd(*booted.session, argv[2], only);
}
