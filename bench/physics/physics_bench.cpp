// Ray casts against a crowd of rag-doll figures, physics steps with falling rag dolls, and a
// frame of a walking crowd (animation, kinematic parts following it, one physics step).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/anim.h"

namespace engine {
namespace {

struct Crowd {
    Scene scene;
    std::vector<GameObject*> figures;
    std::vector<RagDoll*> ragDolls;
    std::vector<Animator*> animators;

    /// `count` figures on a grid `spacing` metres apart, on a 200 m ground slab.
    Crowd(int count, float spacing, int columns) {
        Time::Reset();
        Physics::Setup();
        GameObject* ground = GameObject::Create("ground", nullptr, false);
        ground->SetLayer(layers::City);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        ground->SetActive(true);
        for (int i = 0; i < count; ++i) {
            GameObject* root = GameObject::Create("person", nullptr, false);
            root->transform()->SetPosition({(i % columns) * spacing, 0, (i / columns) * spacing});
            root->transform()->SetEulerAngles({0, float(i * 37 % 360), 0});
            HumanoidRig rig = BuildHumanoidRig(root->transform());
            animators.push_back(root->AddComponent<Animator>());
            ragDolls.push_back(root->AddComponent<RagDoll>());
            ragDolls.back()->Build(rig, RagDollConfig{.layer = layers::Enemy});
            root->SetActive(true);
            figures.push_back(root);
        }
    }
    ~Crowd() {
        scene.Clear();
        Physics::Shutdown();
    }
};

/// 1,000 rays from a camera high above one edge towards the torsos of random persons of a
/// crowd of 100 figures (11 capsules each), against persons and city together.
void BM_Raycast1000Against100Figures(benchmark::State& state) {
    const bool autoSync = state.range(0) != 0;
    Crowd crowd(100, 3.0f, 10);
    crowd.scene.RunFrame(1.0f / 60);
    PhysicsConfig config;
    config.autoSyncTransforms = autoSync;
    Physics::Setup(config);
    Physics::SyncTransforms();
    const Vec3 camera{13.5f, 20, -40};
    const int mask = LayerMask::GetMask({"Enemy", "City"});
    std::vector<Vec3> targets;
    Random::InitState(5);
    for (int i = 0; i < 1000; ++i) {
        RagDoll* r = crowd.ragDolls[size_t(Random::Range(0, 100))];
        Transform* spine = r->rig().bone(HumanoidBone::Spine);
        targets.push_back(spine->TransformPoint(r->capsule(HumanoidBone::Spine)->center()));
    }
    int64_t hits = 0, onPerson = 0;
    for (auto _ : state) {
        for (const Vec3& t : targets) {
            Vec3 d = t - camera;
            RaycastHit hit;
            if (Physics::Raycast(camera, d, glm::length(d) * 1.05f, mask, hit)) {
                ++hits;
                onPerson += hit.gameObject()->layer() == layers::Enemy;
            }
        }
    }
    state.counters["rays"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
    state.counters["personShare"] = hits ? double(onPerson) / double(hits) : 0;
}
BENCHMARK(BM_Raycast1000Against100Figures)->ArgName("autoSync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

/// One physics step while 30 rag dolls fall and tumble (each stood up again every 1.5 s).
void BM_StepWith30FallingRagDolls(benchmark::State& state) {
    Crowd crowd(30, 1.2f, 6);
    crowd.scene.RunFrame(0.02f);
    for (RagDoll* r : crowd.ragDolls) r->Activate();
    int steps = 0;
    for (auto _ : state) {
        crowd.scene.RunFrame(0.02f);  // one fixed step
        if (++steps % 75 == 0) {
            state.PauseTiming();
            for (RagDoll* r : crowd.ragDolls) r->Deactivate();
            crowd.scene.RunFrame(0.02f);
            for (RagDoll* r : crowd.ragDolls) r->Activate();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StepWith30FallingRagDolls)->Unit(benchmark::kMicrosecond);

/// One 1/60 s frame of 100 walking figures: animation of every rig, the kinematic parts
/// following it, and the fixed steps that fall in the frame.
void BM_FrameOf100WalkingFigures(benchmark::State& state) {
    Crowd crowd(100, 3.0f, 10);
    for (Animator* a : crowd.animators) {
        a->SetBool(Animator::kIsWalk, true);
        a->SetMoveSpeed(1.4f);
    }
    for (auto _ : state) {
        for (GameObject* f : crowd.figures)
            f->transform()->Translate(Vec3(0, 0, 1.4f / 60), Space::Self);
        crowd.scene.RunFrame(1.0f / 60);
    }
}
BENCHMARK(BM_FrameOf100WalkingFigures)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
