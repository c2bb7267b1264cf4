/*
 * Feeds argument lists to ParseCommandLine and checks the result it hands back, which carries both
 * the parsed options and an error text. An empty error means the line was accepted, so the good
 * cases assert that first and only then read the options. The bad cases look at the error alone,
 * which must be present and fit on one line.
 */
#include <gtest/gtest.h>

#include "app/cli.h"

using app::Mode;
using app::ParseCommandLine;

namespace {

TEST(CommandLineTest, GoodLinesParse) {
    // A value may follow its option as the next argument or be joined with an equals sign, as in
    // --seed=9; this line mixes both forms.
    auto r = ParseCommandLine({"--headless", "--frames", "600", "--seed=9", "--window", "720x1280",
                               "--data-dir", "/tmp/x", "--system-language", "Russian", "--offline",
                               "--log-level", "debug", "--max-fps", "30"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, Mode::Headless);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.systemLanguage, "Russian");
    EXPECT_TRUE(r.options.offline);
    EXPECT_EQ(r.options.logLevel, engine::LogLevel::Debug);
    EXPECT_EQ(r.options.maxFps, 30);
    EXPECT_TRUE(r.options.windowGiven);

    // --at-frame belongs to the --screenshot before it: a.png gets frame 5, while b.png has none
    // and keeps -1.
    auto s = ParseCommandLine(
        {"--offscreen", "--screenshot", "a.png", "--at-frame", "5", "--screenshot", "b.png"});
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.options.screenshots.size(), 2u);
    EXPECT_EQ(s.options.screenshots[0].atFrame, 5);
    EXPECT_EQ(s.options.screenshots[1].atFrame, -1) << "no --at-frame: the last frame";
}

TEST(CommandLineTest, BadLinesGiveOneLineErrors) {
    // Some rows are well formed but still refused: 10x10 parses as a size, --at-frame 3 has no
    // screenshot to attach to, and --help takes no value.
    const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                       {"--frames"},
                                                       {"--frames", "0"},
                                                       {"--frames", "ten"},
                                                       {"--seconds", "-1"},
                                                       {"--seed", "-3"},
                                                       {"--window", "100"},
                                                       {"--window", "10x10"},
                                                       {"--at-frame", "3"},
                                                       {"--log-level", "x"},
                                                       {"--headless", "--offscreen"},
                                                       {"--headless", "--screenshot", "a.png"},
                                                       {"--help=yes"},
                                                       {"--data-dir", ""},
                                                       {"--max-fps", "-1"},
                                                       {"--max-fps", "fast"}};
    for (const auto& line : bad) {
        auto r = ParseCommandLine(line);
        EXPECT_FALSE(r.error.empty()) << line[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
