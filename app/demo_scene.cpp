#include "app/demo_scene.h"

#include "engine/render/render.h"

namespace app {
namespace {

using namespace engine;

/// Turns its object about Y at a steady rate.
class Spinner : public Component {
public:
    float degreesPerSecond = 90;  ///< = 90
    void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

/// Spawns a short-lived marker every half second of game time and logs the count now and then.
class Spawner : public Component {
public:
    int spawned = 0;
    std::shared_ptr<Material> markerMaterial =
        std::make_shared<Material>(Vec4(0.95f, 0.62f, 0.22f, 1));
    void Start() override { StartSequence(ISpawn()); }

private:
    Sequence ISpawn() {
        for (;;) {
            co_await WaitForSeconds(0.5f);
            GameObject* marker = GameObject::Create("Marker", transform());
            marker->AddComponent<MeshRenderer>(meshes::Sphere(0.3f), markerMaterial);
            marker->transform()->SetLocalPosition(
                {Random::Range(-5.0f, 5.0f), 0, Random::Range(-5.0f, 5.0f)});
            StartSequence(IExpire(Ref<GameObject>(marker)));
            if (++spawned % 10 == 0) Log::Debug("demo: ", spawned, " markers spawned");
        }
    }
    Sequence IExpire(Ref<GameObject> marker) {
        co_await WaitForSeconds(2.0f);
        if (marker) Destroy(marker.Get());
    }
};

}  // namespace

GameObject* BuildDemoScene() {
    // Something to look at: a camera, the sun, the ground and the spinning block.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 6, -14});
    cam->transform()->LookAt(Vec3(0, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    GameObject::Create("Ground")->AddComponent<MeshRenderer>(
        meshes::Plane(20, 20), std::make_shared<Material>(Vec4(0.55f, 0.7f, 0.45f, 1)));

    GameObject* root = GameObject::Create("Demo", nullptr, false);
    root->transform()->SetPosition({0, 1, 0});
    root->AddComponent<MeshRenderer>(meshes::Box({2, 2, 2}),
                                     std::make_shared<Material>(Vec4(0.17f, 0.64f, 0.61f, 1)));
    root->AddComponent<Spinner>();
    root->AddComponent<Spawner>();
    root->SetActive(true);
    return root;
}

}  // namespace app
