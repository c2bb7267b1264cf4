// A phone-sized frame of the game's kind, drawn offscreen: 60 skinned low-poly figures (about
// 2,000 triangles each, two garment sub-meshes) walking in a city of 200 lit, fogged boxes, under
// a full-screen user-interface list of about 300 quads with text-sized textures (one of them
// rewritten every frame, like a timer). Prints frames per second and milliseconds per frame, the
// CPU time of the calling thread and of the whole process (the rasteriser's threads included),
// and counts C++ allocations in the steady frames (there should be none). Triangles are those
// handed to GL, after the renderer has left out the ones that face away or miss every pixel.
//
//   bench_render [--frames N] [--threads N] [--no-city] [--no-figures] [--no-ui]
//   (--threads sets LP_NUM_THREADS for llvmpipe; BENCH_RENDER_SCREENSHOT=path saves the last frame)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/common/allocation_count.h"
#include "engine/render/render.h"

namespace {
using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFigures = 60, kBuildings = 200;

struct Figure {
    std::vector<Transform*> bones;  // rest pose kept in restRotations
    float phase = 0;
};

enum Bone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LUpperArm,
    LForearm,
    RUpperArm,
    RForearm,
    LThigh,
    LShin,
    RThigh,
    RShin,
    kBoneCount
};

// Bone rest positions relative to the parent (metres), and parents.
struct BoneDef {
    int parent;
    Vec3 local;
};
const BoneDef kRig[kBoneCount] = {
    {-1, {0, 0.95f, 0}},        {Hips, {0, 0.12f, 0}},      {Spine, {0, 0.25f, 0}},
    {Chest, {0, 0.25f, 0}},     {Neck, {0, 0.1f, 0}},       {Chest, {-0.22f, 0.18f, 0}},
    {LUpperArm, {0, -0.3f, 0}}, {Chest, {0.22f, 0.18f, 0}}, {RUpperArm, {0, -0.3f, 0}},
    {Hips, {-0.1f, -0.05f, 0}}, {LThigh, {0, -0.43f, 0}},   {Hips, {0.1f, -0.05f, 0}},
    {RThigh, {0, -0.43f, 0}},
};

Vec3 RestWorld(int b) {
    Vec3 p(0);
    for (int i = b; i >= 0; i = kRig[i].parent) p += kRig[i].local;
    return p;
}

// A part weighted fully to one bone, placed in the figure's rest pose.
meshes::MeshPart Part(std::shared_ptr<Mesh> m, int bone, Vec3 offset) {
    m->boneWeights.assign(m->positions.size(), BoneWeight{{uint8_t(bone), 0, 0, 0}, {1, 0, 0, 0}});
    return {m, glm::translate(Mat4(1), RestWorld(bone) + offset)};
}

std::shared_ptr<Mesh> FigureMesh() {
    std::vector<meshes::MeshPart> body{
        Part(meshes::Sphere(0.13f, 16, 10), Head, {0, 0.1f, 0}),
        Part(meshes::Capsule(0.17f, 0.6f, 16, 4), Chest, {0, -0.05f, 0}),
        Part(meshes::Capsule(0.05f, 0.34f, 10, 3), LUpperArm, {0, -0.15f, 0}),
        Part(meshes::Capsule(0.045f, 0.32f, 10, 3), LForearm, {0, -0.15f, 0}),
        Part(meshes::Capsule(0.05f, 0.34f, 10, 3), RUpperArm, {0, -0.15f, 0}),
        Part(meshes::Capsule(0.045f, 0.32f, 10, 3), RForearm, {0, -0.15f, 0}),
    };
    std::vector<meshes::MeshPart> legs{
        Part(meshes::Capsule(0.16f, 0.36f, 16, 4), Hips, {0, 0, 0}),
        Part(meshes::Capsule(0.07f, 0.46f, 12, 3), LThigh, {0, -0.21f, 0}),
        Part(meshes::Capsule(0.06f, 0.46f, 12, 3), LShin, {0, -0.22f, 0}),
        Part(meshes::Capsule(0.07f, 0.46f, 12, 3), RThigh, {0, -0.21f, 0}),
        Part(meshes::Capsule(0.06f, 0.46f, 12, 3), RShin, {0, -0.22f, 0}),
    };
    auto b = meshes::Merge(body), l = meshes::Merge(legs);
    auto figure = meshes::Merge({{b, Mat4(1)}, {l, Mat4(1)}}, true);  // sub-mesh 0 body, 1 legs
    // Flat shading comes from the materials (face normals in the shader), so the mesh keeps its
    // shared vertices: a sixth of the vertex work of one with unwelded triangles.
    figure->name = "Figure";
    return figure;
}

std::shared_ptr<Texture> TextTexture(int seed) {
    auto t = std::make_shared<Texture>(256, 64);
    auto& px = t->mutablePixels();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            bool ink = ((x / 9 + seed) % 3 != 0) && y > 16 && y < 48 && (x % 9) < 6;
            uint8_t* p = &px[size_t(y * 256 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = ink ? 255 : 0;
        }
    t->MarkDirty();
    return t;
}

void BuildUi(UiDrawList& ui, const std::vector<std::shared_ptr<Texture>>& texts) {
    ui.Clear();
    auto quad = [&](const std::shared_ptr<Texture>& tex, float x, float y, float w, float h,
                    uint32_t rgba) {
        Vec2 c[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        ui.AddQuad(tex, c, {0, 0}, {1, 1}, rgba);
    };
    quad(nullptr, 0, 0, kWidth, kHeight, 0x00000030u);  // a light full-screen tint
    // 12 × 25 cells: a button plate and its label, as a dense panel of the interface would be.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 6; ++col) {
            float x = 20 + float(col) * 176, y = 20 + float(row) * 75;
            quad(nullptr, x, y, 160, 62, col % 2 ? 0xF29E38C0u : 0x2BA39BC0u);
            quad(texts[size_t(row * 6 + col) % texts.size()], x + 8, y + 8, 144, 46, 0x1B2440FFu);
        }
}

bool Flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// CPU time in milliseconds of the calling thread, or of the whole process (every llvmpipe
// rasteriser thread included). Less sensitive than wall time to other work on a shared machine.
double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

int Arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = std::max(Arg(argc, argv, "--frames", 300), 10);
    const int threads = Arg(argc, argv, "--threads", 0);
    // Parts can be left out to see what each one costs.
    const bool withCity = !Flag(argc, argv, "--no-city"),
               withFigures = !Flag(argc, argv, "--no-figures"),
               withUi = !Flag(argc, argv, "--no-ui");
    if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);

    Scene scene;
    auto renderer =
        Renderer::Create({.mode = RenderMode::Offscreen, .width = kWidth, .height = kHeight});
    if (!renderer) {
        std::fprintf(stderr, "bench_render: %s\n", Renderer::LastErrorMessage().c_str());
        return 1;
    }

    // Camera, sun, fog.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 28, -62});
    camObj->transform()->LookAt(Vec3(0, 0, 5));
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 45;
    cam->farClipPlane = 300;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 35, 0});
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 50;
    RenderSettings::fogEndDistance = 170;

    // City: ground and 200 boxes, seeded.
    Random::InitState(12345);
    GameObject::Create("Ground")->AddComponent<MeshRenderer>(
        meshes::Plane(120, 120), std::make_shared<Material>(Vec4(0.45f, 0.47f, 0.5f, 1)));
    auto unitBox = meshes::Box();
    std::vector<std::shared_ptr<Material>> walls;
    for (Vec4 c :
         {Vec4(0.93f, 0.85f, 0.72f, 1), Vec4(0.76f, 0.55f, 0.45f, 1), Vec4(0.6f, 0.7f, 0.8f, 1),
          Vec4(0.85f, 0.8f, 0.6f, 1), Vec4(0.7f, 0.7f, 0.72f, 1), Vec4(0.55f, 0.62f, 0.5f, 1)})
        walls.push_back(std::make_shared<Material>(c));
    for (auto& w : walls) w->flatShading = true;
    for (int i = 0; i < (withCity ? kBuildings : 0); ++i) {
        float x = Random::Range(-56.0f, 56.0f), z = Random::Range(-56.0f, 56.0f);
        if (std::abs(x) < 14 && std::abs(z) < 22) x += x < 0 ? -14 : 14;  // leave the square open
        Vec3 size(Random::Range(4.0f, 10.0f), Random::Range(5.0f, 28.0f),
                  Random::Range(4.0f, 10.0f));
        GameObject* b = GameObject::Create("Building");
        b->transform()->SetPosition({x, size.y * 0.5f, z});
        b->transform()->SetLocalScale(size);
        b->AddComponent<MeshRenderer>(unitBox, walls[size_t(i) % walls.size()]);
    }

    // Figures: one shared skinned mesh, a rig of 13 bones each, garments from a palette.
    auto figureMesh = FigureMesh();
    std::vector<std::shared_ptr<Material>> garments;
    for (Vec4 c :
         {Vec4(0.84f, 0.16f, 0.16f, 1), Vec4(0.11f, 0.37f, 0.82f, 1), Vec4(0.16f, 0.62f, 0.29f, 1),
          Vec4(0.99f, 0.75f, 0.29f, 1), Vec4(0.48f, 0.25f, 0.63f, 1), Vec4(0.1f, 0.1f, 0.1f, 1),
          Vec4(0.95f, 0.95f, 0.95f, 1), Vec4(0.48f, 0.29f, 0.16f, 1)})
        garments.push_back(std::make_shared<Material>(c));
    for (auto& g : garments) g->flatShading = true;
    std::vector<Figure> figures(withFigures ? kFigures : 0);
    for (int f = 0; f < int(figures.size()); ++f) {
        GameObject* root = GameObject::Create("Person");
        root->transform()->SetPosition(
            {Random::Range(-12.0f, 12.0f), 0, Random::Range(-20.0f, 20.0f)});
        root->transform()->SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        Figure& fig = figures[size_t(f)];
        fig.phase = Random::Range(0.0f, 6.28f);
        for (int b = 0; b < kBoneCount; ++b) {
            Transform* parent =
                kRig[b].parent < 0 ? root->transform() : fig.bones[size_t(kRig[b].parent)];
            GameObject* bone = GameObject::Create("Bone", parent);
            bone->transform()->SetLocalPosition(kRig[b].local);
            fig.bones.push_back(bone->transform());
        }
        auto* skin = GameObject::Create("Body", root->transform())
                         ->AddComponent<SkinnedMeshRenderer>(
                             figureMesh, std::vector<std::shared_ptr<Material>>{
                                             garments[size_t(f) % garments.size()],
                                             garments[size_t(f * 3 + 1) % garments.size()]});
        skin->SetBonesAtCurrentPose(
            std::vector<Ref<Transform>>(fig.bones.begin(), fig.bones.end()));
    }

    std::vector<std::shared_ptr<Texture>> texts;
    for (int i = 0; i < 8; ++i) texts.push_back(TextTexture(i));
    UiDrawList ui;
    if (withUi) Renderer::SetUiDrawList(&ui);

    std::vector<double> ms;
    ms.reserve(size_t(frames));
    const int warmup = 30;
    int drawCalls = 0;
    size_t triangles = 0;
    double mainCpu0 = 0, processCpu0 = 0;
    long allocations0 = 0;
    for (int frame = 0; frame < warmup + frames; ++frame) {
        if (frame == warmup) {
            allocations0 = bench::AllocationCount();
            mainCpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            processCpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        }
        auto t0 = std::chrono::steady_clock::now();
        renderer->PumpEvents();
        // Walk cycle: legs and arms swing, as the animation module will pose them.
        const float t = float(frame) / 60.0f;
        for (Figure& fig : figures) {
            float s = std::sin(t * 6.0f + fig.phase);
            fig.bones[LThigh]->SetLocalEulerAngles({30 * s, 0, 0});
            fig.bones[RThigh]->SetLocalEulerAngles({-30 * s, 0, 0});
            fig.bones[LShin]->SetLocalEulerAngles({std::max(0.0f, -40 * s), 0, 0});
            fig.bones[RShin]->SetLocalEulerAngles({std::max(0.0f, 40 * s), 0, 0});
            fig.bones[LUpperArm]->SetLocalEulerAngles({-25 * s, 0, 0});
            fig.bones[RUpperArm]->SetLocalEulerAngles({25 * s, 0, 0});
        }
        // The timer label changes every frame and is uploaded again.
        texts[0]->mutablePixels()[size_t(frame % (256 * 64)) * 4 + 3] ^= 0xFF;
        texts[0]->MarkDirty();
        BuildUi(ui, texts);
        scene.RunFrame(1.0f / 60.0f);
        renderer->RenderFrame(&scene);
        renderer->Present();  // offscreen: waits for the frame to finish
        auto t1 = std::chrono::steady_clock::now();
        if (frame >= warmup)
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (frame == warmup) {
            auto s = renderer->LastFrameStats();
            drawCalls = s.drawCalls;
            triangles = s.triangles;
        }
    }
    const long allocations = bench::AllocationCount() - allocations0;
    const double mainCpu = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainCpu0) / frames,
                 processCpu = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpu0) / frames;

    if (const char* shot = std::getenv("BENCH_RENDER_SCREENSHOT"))
        renderer->SaveScreenshotPng(shot);
    Renderer::SetUiDrawList(nullptr);

    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= double(ms.size());
    const double p50 = sorted[sorted.size() / 2],
                 p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf(
        "bench_render: %d x %d, %d figures of %zu triangles, %d boxes, %zu UI quads, "
        "LP_NUM_THREADS=%s\n",
        kWidth, kHeight, kFigures, figureMesh->triangleCount(), kBuildings, ui.indices.size() / 6,
        lp ? lp : "(all cores)");
    std::printf("  %.1f fps, mean %.2f ms, p50 %.2f ms, p99 %.2f ms per frame over %d frames\n",
                1000.0 / mean, mean, p50, p99, frames);
    std::printf("  CPU per frame: %.2f ms on the calling thread, %.2f ms in the whole process\n",
                mainCpu, processCpu);
    std::printf(
        "  %d draw calls, %zu triangles to GL per frame; %ld allocations in %d steady frames\n",
        drawCalls, triangles, allocations, frames);
    std::printf(
        "{\"bench\":\"render\",\"width\":%d,\"height\":%d,\"threads\":\"%s\",\"frames\":%d,\"fps\":"
        "%.1f,"
        "\"mean_ms\":%.2f,\"p50_ms\":%.2f,\"p99_ms\":%.2f,\"main_cpu_ms\":%.2f,\"process_cpu_ms\":%"
        ".2f,"
        "\"draw_calls\":%d,\"triangles\":%zu,\"allocations\":%ld}\n",
        kWidth, kHeight, lp ? lp : "all", frames, 1000.0 / mean, mean, p50, p99, mainCpu,
        processCpu, drawCalls, triangles, allocations);
    return 0;
}
