/*
 * Checks how the log treats its file across sessions and at a size limit. Each test works in a
 * folder of its own, with stderr muted, and reads the files back as text. A call to SetFile begins
 * a session: with a keep count older files move to numbered names, without one the file is
 * appended to.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::Log;

// Returns the whole file as text, or an empty string if it can't be opened, so a missing file
// fails the text searches that follow.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("ss-log-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "game.log").string();
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::SetFile("");
        Log::SetStderr(true);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
};

TEST_F(LogFileTest, EachSessionStartsAFileAndOnlyTheLastFewAreKept) {
    // Five sessions with three kept leave sessions 5 to 2 on disk; session 1 is dropped.
    for (int session = 1; session <= 5; ++session) {
        ASSERT_TRUE(Log::SetFile(file, {.keepSessions = 3}));
        Log::Info("session ", session);
    }
    Log::SetFile("");
    // The newest in game.log, then one file per earlier session, up to three of them.
    for (auto [name, session] : {std::pair{"game.log", 5}, std::pair{"game.log.1", 4},
                                 std::pair{"game.log.2", 3}, std::pair{"game.log.3", 2}}) {
        const std::string text = Read(dir / name);
        // The newline ends the number, so a longer number that begins with the same digit would
        // not match.
        EXPECT_NE(text.find("session " + std::to_string(session) + "\n"), std::string::npos)
            << name << ": " << text;
        // Searches on from just past the first hit; finding nothing more shows that the sessions
        // were not mixed in one file.
        EXPECT_EQ(text.find("session", text.find("session") + 1), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "game.log.4"));
}

TEST_F(LogFileTest, ASessionStopsWritingAtItsCapWithOneLineSayingSo) {
    ASSERT_TRUE(Log::SetFile(file, {.keepSessions = 1, .maxBytes = 1000}));
    // Each line has over 30 characters, so 200 of them would come to more than 6000 bytes, far
    // beyond the cap.
    for (int i = 0; i < 200; ++i) Log::Info("a line of some length, number ", i);
    const auto size = fs::file_size(file);
    EXPECT_GE(size, 1000u);
    // The size may end a little over the cap, but by less than 200 bytes.
    EXPECT_LT(size, 1200u);
    const std::string text = Read(file);
    EXPECT_NE(text.find("reached 1000 bytes; it stops here"), std::string::npos);
    EXPECT_EQ(text.find("number 199"), std::string::npos);

    // Without a keep count the file is appended to, as it always was.
    Log::SetFile("");
    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("appended");
    EXPECT_NE(Read(file).find("it stops here"), std::string::npos);
    EXPECT_NE(Read(file).find("appended"), std::string::npos);
}

}  // namespace
