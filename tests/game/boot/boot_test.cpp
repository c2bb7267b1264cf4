// The one start-up: what a boot starts, what its session stops, and a boot that fails halfway.
#include "game/boot/boot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ads/ads.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "game/content/ui_config.h"
#include "game/tables/game_clock.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {
namespace fs = std::filesystem;

// Each test works in a folder path of its own, built from the process id and the test name, so
// tests running side by side cannot meet in one profile. The fixed game clock and the muted stderr
// log are static, process-wide settings, which is why TearDown puts both back.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ss-boot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only removes what an earlier run may have left and creates nothing, so Boot has to make
        // the data folder itself.
        fs::remove_all(dir);
        engine::Log::SetStderr(false);
        GameClock::SetNow({2026, 1, 5, 9, 0, 0});
    }
    void TearDown() override {
        GameClock::UseSystemClock();
        engine::Log::SetStderr(true);
        // With an error code, remove_all reports a failed removal through `ec` instead of throwing
        // out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(BootTest, TheGameBootsHeadlessAndItsSessionStopsEveryServiceItStarted) {
    {
        // `booted` owns the session, so the end of this inner block destroys it. The expectations
        // after the block therefore see the state once everything has stopped.
        BootResult booted = Boot({.dataDir = dir / "data", .seed = 4});
        ASSERT_TRUE(booted) << booted.message;
        Session& s = *booted.session;
        EXPECT_EQ(s.seed(), 4u);
        EXPECT_TRUE(engine::Prefs::IsOpen());
        EXPECT_TRUE(engine::Audio::IsOpen());
        EXPECT_EQ(engine::Audio::DriverName(), "dummy");  // no window, no sound
        EXPECT_EQ(engine::Analytics::FilePath(), dir / "data" / "events.jsonl");
        ASSERT_NE(s.renderer(), nullptr);
        ASSERT_TRUE(s.gameScene().startUp.ok);
        // The loading panel is looked up after a few frames, not straight after the boot, because
        // the panel manager opens it while frames run.
        s.Frames(3);
        engine::GameObject* loading = UIManager::GetUi(UIID::UI_Loading);
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_TRUE(fs::exists(dir / "data" / "sketchshot.log"));
    }
    EXPECT_FALSE(engine::Prefs::IsOpen());
    EXPECT_FALSE(engine::Audio::IsOpen());
    EXPECT_TRUE(engine::Analytics::FilePath().empty());
    EXPECT_EQ(engine::Renderer::Current(), nullptr);
    EXPECT_EQ(UI_Config::Instance, nullptr);
    EXPECT_EQ(engine::Scene::Current(), nullptr);
}

TEST_F(BootTest, OptionalServicesStayDownWhenLeftOut) {
    BootResult booted = Boot({.dataDir = dir,
                              .logFile = false,
                              .render = false,
                              .audio = false,
                              .analytics = false,
                              .ads = false,
                              .scene = BootScene::None});
    ASSERT_TRUE(booted) << booted.message;
    EXPECT_EQ(booted.session->renderer(), nullptr);
    EXPECT_FALSE(engine::Audio::IsOpen());
    EXPECT_TRUE(engine::Analytics::FilePath().empty());
    EXPECT_TRUE(booted.session->scene().roots().empty());
    EXPECT_TRUE(engine::Prefs::IsOpen());  // the profile is never optional
    EXPECT_FALSE(fs::exists(dir / "sketchshot.log"));
}

// The three cases fail for different reasons, and each must end with the same empty globals. They
// share one process, so a service left running by one case would also upset the next one.
TEST_F(BootTest, AFailedBootSaysWhyAndLeavesNothingRunning) {
    struct Case {
        const char* name;
        BootConfig config;
        BootError error;
        std::string says;
    };
    fs::create_directories(dir / "assets/Config");  // an assets folder with no content in it
    // A path below a regular file can never become a folder, so the third case fails whatever
    // rights the user running the tests has.
    std::ofstream(dir / "plain-file") << "not a folder";
    const std::vector<Case> cases = {
        {"missing assets",
         {.dataDir = dir / "a", .assetsDir = dir / "none"},
         BootError::NoAssets,
         "the assets folder " + (dir / "none").string() + " does not exist"},
        {"no content",
         {.dataDir = dir / "b", .assetsDir = dir / "assets"},
         BootError::Content,
         "Config/LanguageConfig"},
        {"data folder under a file",
         {.dataDir = dir / "plain-file" / "data"},
         BootError::DataDirUnwritable,
         "cannot create the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootResult booted = Boot(c.config);
        EXPECT_FALSE(booted);
        EXPECT_EQ(booted.error, c.error);
        // Looks for a part of the message only; the rest of its wording is free to change.
        EXPECT_NE(booted.message.find(c.says), std::string::npos) << booted.message;
        EXPECT_FALSE(engine::Prefs::IsOpen());
        EXPECT_FALSE(engine::Audio::IsOpen());
        EXPECT_EQ(engine::Renderer::Current(), nullptr);
        EXPECT_EQ(engine::Scene::Current(), nullptr);
        EXPECT_EQ(UI_Config::Instance, nullptr);
    }
}

}  // namespace
}  // namespace game
