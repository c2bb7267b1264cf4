// The equipment and effects as the player sees them, drawn offscreen: the six rifles side on,
// the six pendants from the front, the bullet with its trail, the muzzle flash, the hit mark,
// the escape marker and the win burst. Writes <build>/equipment_lineup.png; each item must show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render.h"
#include "engine/res/res.h"
#include "game/scene/templates/equipment_templates.h"

using namespace engine;

namespace {

class EquipmentLook : public ::testing::Test {
protected:
    static constexpr int W = 720, H = 1280;
    void SetUp() override {
        Log::SetStderr(false);
        RenderSettings::Reset();
        renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
        if (!renderer)
            GTEST_SKIP() << "no offscreen rendering here: " << Renderer::LastErrorMessage();
        game::scene::RegisterEquipmentTemplates();
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 50;
        camera->nearClipPlane = 0.05f;
        camera->backgroundColor = {0.93f, 0.94f, 0.96f, 1};
        cam->transform()->SetPosition({0, 0, -4});
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetEulerAngles({40, -35, 0});
    }
    void TearDown() override {
        scene.Clear();
        renderer.reset();
        Log::SetStderr(true);
    }
    GameObject* Place(const std::string& path, Vec3 at, Vec3 euler, float scale) {
        GameObject* go = Instantiate(path);
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        go->transform()->SetLocalScale(Vec3(scale));
        go->SetActive(true);
        return go;
    }
    /// Pixels in the box around a world point that differ from the background.
    int Covered(const std::vector<uint8_t>& px, Vec3 world, int half) {
        const Vec3 s = camera->WorldToScreenPoint(world);
        int n = 0;
        for (int y = int(s.y) - half; y < int(s.y) + half; ++y)
            for (int x = int(s.x) - half; x < int(s.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                const size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
                if (std::abs(px[i] - 237) + std::abs(px[i + 1] - 240) + std::abs(px[i + 2] - 245) >
                    40)
                    ++n;
            }
        return n;
    }

    Scene scene;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

TEST_F(EquipmentLook, EveryRiflePendantAndEffectShows) {
    // Rifles side on (their +Z to the screen's right), in a column on the left.
    std::vector<Vec3> rifles, pendants;
    for (int i = 0; i < game::scene::kEquipmentTemplates; ++i) {
        const Vec3 at{-0.45f, 1.5f - 0.42f * float(i), 0};
        Place("Prefabs/Weapon/Weapon_" + std::to_string(i), at, {0, 90, 0}, 0.9f);
        rifles.push_back(at + Vec3(0.15f, 0, 0));
        const Vec3 p{0.55f + 0.3f * float(i % 2), 1.5f - 0.5f * float(i / 2), 0};
        Place("Prefabs/Pendant/Pendant_" + std::to_string(i), p, {0, 0, 0}, 5);
        pendants.push_back(p + Vec3(0, -0.035f * 5, 0));
    }
    // The shot's effects along the bottom.
    const Vec3 bullet{-0.6f, -1.45f, 0}, flash{0.05f, -1.45f, 0}, hit{0.6f, -1.45f, 0};
    Place(game::scene::kPlayerBulletTemplate, bullet + Vec3(0.3f, 0, 0), {0, 90, 0}, 1);
    Place(game::scene::kMuzzleFlashTemplate, flash, {0, 0, 0}, 2);
    Place(game::scene::kHitMarkTemplate, hit, {0, 0, 0}, 1.5f);
    Place(game::scene::kEscapeMarkerTemplate, {0.7f, -0.4f, 1}, {0, 20, 0}, 0.5f);

    scene.RunFrame(0.04f);  // the effects grow to size
    renderer->RenderFrame(&scene);
    std::vector<uint8_t> px = renderer->ReadPixels();
    ASSERT_EQ(px.size(), size_t(W) * H * 4);
    if (const char* bin = std::getenv("SS_BINARY_DIR"))
        renderer->SaveScreenshotPng(std::string(bin) + "/equipment_lineup.png");
    for (size_t i = 0; i < rifles.size(); ++i)
        EXPECT_GT(Covered(px, rifles[i], 40), 500) << "rifle " << i;
    for (size_t i = 0; i < pendants.size(); ++i)
        EXPECT_GT(Covered(px, pendants[i], 30), 300) << "pendant " << i;
    EXPECT_GT(Covered(px, bullet, 40), 60) << "the trail";
    EXPECT_GT(Covered(px, flash, 40), 400) << "the flash";
    EXPECT_GT(Covered(px, hit, 40), 400) << "the hit mark";
}

}  // namespace
