// The title screen's backdrop drawn offscreen on the real game: the city of target 0 seen from
// its player position behind the menu, the weapon out of sight. Writes <build>/main_backdrop.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/render.h"
#include "game/content/ui_config.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

TEST(MainBackdropTest, TheTitleScreenShowsTheCityOfTargetZeroBehindTheMenu) {
    const fs::path data = fs::temp_directory_path() / ("ss-backdrop-" + std::to_string(::getpid()));
    fs::remove_all(data);
    BootConfig boot = game::testing::QuietBoot(data);
    boot.mode = RenderMode::Offscreen;
    boot.render = true;
    boot.physics = true;
    boot.width = 540;
    boot.height = 960;
    boot.systemLanguage = "English";
    boot.scene = BootScene::Game;
    BootResult booted = Boot(boot);
    if (!booted && booted.error == BootError::Renderer) GTEST_SKIP() << booted.message;
    ASSERT_TRUE(booted) << booted.message;
    Session& s = *booted.session;
    s.Frames(200);  // past the loading panel, onto the title screen
    GameObject* main = UIManager::GetUi(UIID::UI_Main);
    ASSERT_TRUE(main && main->activeSelf());
    ASSERT_TRUE(FP_Game::instance && FP_Game::instance->m_City_Obj);
    EXPECT_EQ(FP_Game::instance->m_City_Obj->templatePath(), UI_Config::GetTargetData(0)->cityUrl);
    EXPECT_FALSE(FP_Player::instance->m_Weapon_Obj &&
                 FP_Player::instance->m_Weapon_Obj->activeInHierarchy());

    s.renderer()->RenderFrame(&s.scene());
    const std::vector<uint8_t> px = s.renderer()->ReadPixels();
    if (const char* bin = std::getenv("SS_BINARY_DIR"))
        s.renderer()->SaveScreenshotPng(std::string(bin) + "/main_backdrop.png");
    // Between the title card and the start button the city shows through: most of that band is
    // neither the sky's clear colour nor one flat colour.
    const Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const Vec4 sky = camera->backgroundColor;
    const int w = 540, h = 960;
    int notSky = 0, all = 0;
    std::vector<int> tones(64, 0);
    for (int y = int(h * 0.38f); y < int(h * 0.7f); ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + size_t(x)) * 4;
            ++all;
            const float d = std::abs(px[i] / 255.0f - sky.r) +
                            std::abs(px[i + 1] / 255.0f - sky.g) +
                            std::abs(px[i + 2] / 255.0f - sky.b);
            notSky += d > 0.08f;
            ++tones[size_t((px[i] >> 6) * 16 + (px[i + 1] >> 6) * 4 + (px[i + 2] >> 6))];
        }
    EXPECT_GT(float(notSky) / float(all), 0.5f);
    int used = 0;
    for (int t : tones) used += t > all / 200;
    EXPECT_GE(used, 2) << "ground, water, buildings: more than one flat colour";
    booted.session.reset();
    fs::remove_all(data);
}

}  // namespace
