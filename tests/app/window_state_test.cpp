/*
 * Checks how a window's place is kept between runs and how it shapes the next window. The first
 * tests write a placement file in a scratch directory and read it back, where a missing or damaged
 * file must give no placement. The last test uses no file: it passes options and an optional
 * placement to WindowConfig and checks which of them decides the size and position.
 */
#include "app/window_state.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using app::LoadWindowPlacement;
using app::Options;
using app::SaveWindowPlacement;
using app::WindowConfig;
using engine::WindowPlacement;

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so the tests of this fixture do not share a
        // directory.
        dir = fs::temp_directory_path() /
              ("ss-window-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / app::kWindowStateFile;
        // The stderr switch is not tied to this fixture object, so TearDown has to turn it back on
        // for whatever test runs next.
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        engine::Log::SetStderr(true);
        fs::remove_all(dir);
    }
    fs::path dir, file;
};

TEST_F(WindowStateTest, APlacementComesBackAsItWasSaved) {
    // Has to come before the save, while the fresh directory is still empty.
    EXPECT_FALSE(LoadWindowPlacement(file)) << "no file yet";
    ASSERT_TRUE(SaveWindowPlacement(file, {-20, 35, 480, 854, true}));
    auto p = LoadWindowPlacement(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(std::tie(p->x, p->y, p->width, p->height, p->fullscreen),
              std::make_tuple(-20, 35, 480, 854, true));
    EXPECT_FALSE(fs::exists(dir / "window.json.tmp"));
}

TEST_F(WindowStateTest, ADamagedFileIsIgnored) {
    for (const char* text : {"", "not json", "[1, 2]", R"({"x": 1, "y": 2, "width": 400})",
                             R"({"x": 1, "y": 2, "width": "400", "height": 700})",
                             R"({"x": 1, "y": 2, "width": 10, "height": 700})",
                             R"({"x": 1.5, "y": 2, "width": 400, "height": 700})",
                             R"({"x": 1, "y": 2, "width": 400, "height": 700, "fullscreen": 1})"}) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the load; opening it also drops the previous row's text.
        std::ofstream(file) << text;
        EXPECT_FALSE(LoadWindowPlacement(file)) << text;
    }
}

TEST_F(WindowStateTest, AGivenSizeWinsThenTheRememberedPlaceElseTheDisplayIsFitted) {
    const WindowPlacement remembered{100, 50, 450, 800, true};
    Options given;
    given.windowGiven = true;
    given.windowWidth = 720;
    given.windowHeight = 1280;
    auto c = WindowConfig(given, remembered);
    EXPECT_EQ(std::tie(c.width, c.height), std::make_tuple(720, 1280));
    EXPECT_FALSE(c.fitToDisplay);
    // The remembered x of 100 is not mixed with a given size; the window is centred instead.
    EXPECT_EQ(c.x, engine::kWindowCentred);

    c = WindowConfig(Options{}, remembered);
    EXPECT_EQ(std::tie(c.x, c.y, c.width, c.height, c.fullscreen),
              std::make_tuple(100, 50, 450, 800, true));
    EXPECT_FALSE(c.fitToDisplay);

    c = WindowConfig(Options{}, std::nullopt);
    EXPECT_TRUE(c.fitToDisplay);
    EXPECT_FLOAT_EQ(float(c.width) / float(c.height), 9.0f / 16.0f);
    // Every window: the title, an icon, the minimum size and the portrait canvas.
    EXPECT_EQ(c.title, "Sketch Shot");
    EXPECT_EQ(c.iconRgba.size(), size_t(c.iconSize * c.iconSize * 4));
    EXPECT_GT(c.minWidth, 0);
    EXPECT_FLOAT_EQ(c.canvasAspect, 9.0f / 16.0f);
}

}  // namespace
