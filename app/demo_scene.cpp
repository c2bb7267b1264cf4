#include "app/demo_scene.h"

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
    void Start() override { StartSequence(ISpawn()); }

private:
    Sequence ISpawn() {
        for (;;) {
            co_await WaitForSeconds(0.5f);
            GameObject* marker = GameObject::Create("Marker", transform());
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
    GameObject* root = GameObject::Create("Demo", nullptr, false);
    root->AddComponent<Spinner>();
    root->AddComponent<Spawner>();
    root->SetActive(true);
    return root;
}

}  // namespace app
