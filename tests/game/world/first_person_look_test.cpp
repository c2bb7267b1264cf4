// What the marksman sees of the weapon with the scope closed, drawn offscreen at the opening
// field of view: every rifle low on the right with its pendant, the middle of the view clear.
// Writes <build>/first_person_<id>.png.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render.h"
#include "tests/game/world/player_fixture.h"

using namespace engine;
using namespace game;

namespace {

class FirstPersonLook : public game::testing::PlayerFixture {
protected:
    static constexpr int W = 540, H = 960;
    void SetUp() override {
        PlayerFixture::SetUp();
        Log::SetStderr(false);
        RenderSettings::Reset();
        renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
        if (!renderer) GTEST_SKIP() << "no offscreen rendering here: " << Renderer::LastErrorMessage();
        camera->nearClipPlane = 0.05f;
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetEulerAngles({50, -30, 0});
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>(meshes::Plane(200, 200),
                                           std::make_shared<Material>(Vec4(0.62f, 0.66f, 0.6f, 1)));
        game->cameraStartView = 100;
    }
    void TearDown() override {
        scene.Clear();
        renderer.reset();
        Log::SetStderr(true);
        PlayerFixture::TearDown();
    }
    /// Share of the pixels of a screen region (fractions of the frame) the weapon covers, told
    /// from the sky and the ground by being neither.
    float Covered(const std::vector<uint8_t>& px, const std::vector<uint8_t>& empty, float x0,
                  float y0, float x1, float y1) {
        int n = 0, all = 0;
        for (int y = int(y0 * H); y < int(y1 * H); ++y)
            for (int x = int(x0 * W); x < int(x1 * W); ++x) {
                const size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
                ++all;
                n += std::abs(px[i] - empty[i]) + std::abs(px[i + 1] - empty[i + 1]) +
                         std::abs(px[i + 2] - empty[i + 2]) >
                     30;
            }
        return all ? float(n) / float(all) : 0;
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(FirstPersonLook, EveryRifleShowsLowOnTheRightAndLeavesTheMiddleClear) {
    Stand({0, 1.7f, 0}, {0, 1.2f, 30});
    Frames(1);
    player->OnShow_Weapon_False_2();
    renderer->RenderFrame(&scene);
    const std::vector<uint8_t> empty = renderer->ReadPixels();
    UserData::SetRecentPendant(0);
    for (int id = 0; id < 6; ++id) {
        UserData::SetRecentWeapon(id);
        UserData::SetRecentPendant(id);
        player->OnInit_Weapon();
        player->OnShow_Weapon_True();
        Seconds(1);
        renderer->RenderFrame(&scene);
        const std::vector<uint8_t> px = renderer->ReadPixels();
        if (const char* bin = std::getenv("SS_BINARY_DIR"))
            renderer->SaveScreenshotPng(std::string(bin) + "/first_person_" + std::to_string(id) +
                                        ".png");
        EXPECT_GT(Covered(px, empty, 0.5f, 0, 1, 0.45f), 0.06f) << "rifle " << id << " in view";
        EXPECT_LT(Covered(px, empty, 0.35f, 0.4f, 0.65f, 0.6f), 0.02f)
            << "rifle " << id << " keeps the middle clear";
        EXPECT_LT(Covered(px, empty, 0, 0.5f, 0.5f, 1), 0.01f) << "rifle " << id;
    }
    // Lowered, it leaves the view.
    player->OnShow_Weapon_False();
    Seconds(0.4f);
    renderer->RenderFrame(&scene);
    EXPECT_LT(Covered(renderer->ReadPixels(), empty, 0.5f, 0, 1, 0.45f), 0.03f);
}

}  // namespace
