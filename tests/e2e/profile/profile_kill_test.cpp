// The game is killed (SIGKILL, from inside, at a chosen step of the store) during its first start,
// its first day rollover and a gift refill, in turn at every commit and at writes between them.
// After each kill the profile must be exactly as it was before a change or after it, never in
// between; and the next start must finish the work without counting the day twice or reporting
// a day's levels on the first day.
//
// SS_KILL_EVERY_WRITE=1 kills at every single step (about a hundred runs; a minute or so).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "game/content/ui_config.h"
#include "game/tables/game_clock.h"
#include "tests/fixtures/booted_game.h"

namespace fs = std::filesystem;

namespace {

// Every row of the store at `file` as "key kind value" lines in key order ("" for no store).
std::string Rows(const fs::path& file) {
    if (!fs::exists(file)) return "";
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT key, kind, value FROM prefs ORDER BY key",
            [](void* target, int n, char** values, char**) {
                auto& text = *static_cast<std::string*>(target);
                for (int i = 0; i < n; ++i) text += (i ? " " : "") + std::string(values[i] ? values[i] : "NULL");
                text += "\n";
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's first session: boot (the first start), its first frame (the day rollover), then
// a gift refill. Killed at step `killAt` (counting from 0), or, with -1, run whole while each
// committed state is appended to `states`.
[[noreturn]] void Play(const fs::path& data, int killAt, const fs::path& states) {
    int step = 0;
    const fs::path file = data / "profile.db";
    engine::Prefs::SetStepHookForTesting([&](std::string_view what) {
        if (step++ == killAt) raise(SIGKILL);
        if (killAt >= 0) return;
        std::ofstream(states.string() + ".steps", std::ios::app) << what << "\n";
        if (what == "committed") std::ofstream(states, std::ios::app) << Rows(file) << "--\n";
    });
    game::BootConfig boot = game::testing::QuietBoot(data);
    boot.systemLanguage = "English";
    boot.analytics = true;
    boot.scene = game::BootScene::Game;
    game::BootResult booted = game::Boot(boot);
    if (!booted) _exit(3);
    booted.session->Frames(1);
    game::UI_Config::OnRefreshGift();
    engine::Prefs::SetStepHookForTesting(nullptr);
    booted.session.reset();
    _exit(0);
}

// Runs Play in a child; true when it was killed.
bool RunChild(const fs::path& data, int killAt, const fs::path& states = {}) {
    pid_t pid = fork();
    if (pid == 0) Play(data, killAt, states);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session failed: " << status;
    return false;
}

class ProfileKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ss-kill-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        game::GameClock::SetNow({2026, 12, 23, 9, 0, 0});  // inherited by every child
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        game::GameClock::UseSystemClock();
        engine::Log::SetStderr(true);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(ProfileKillTest, EveryKillLeavesTheProfileWhollyBeforeOrAfterAChange) {
    // The whole session once: the states after each commit, and the number of steps.
    const fs::path reference = root / "reference";
    ASSERT_FALSE(RunChild(reference, -1, root / "states"));
    std::vector<std::string> states{""};  // before anything: no rows
    const std::string text = ReadText(root / "states");
    for (size_t at = 0, end; (end = text.find("--\n", at)) != std::string::npos; at = end + 3)
        states.push_back(text.substr(at, end - at));
    std::vector<std::string> steps;
    std::ifstream stepFile(root / "states.steps");
    for (std::string line; std::getline(stepFile, line);) steps.push_back(line);
    // The first start, the rollover and the refill are one commit each, of many writes (the
    // loading panel's first-time mark commits too).
    ASSERT_GE(states.size(), 4u) << text;
    ASSERT_GT(steps.size(), 70u);

    const bool everyStep = std::getenv("SS_KILL_EVERY_WRITE") != nullptr;
    int kills = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        // The short form: just before and just after every commit, the last write before it,
        // and every twentieth write.
        const bool lastWrite = k + 1 < steps.size() && steps[k + 1] == "commit";
        if (!everyStep && steps[k] == "write" && !lastWrite && k % 20 != 0) continue;
        SCOPED_TRACE("killed at step " + std::to_string(k));
        const fs::path data = root / ("k" + std::to_string(k));
        ASSERT_TRUE(RunChild(data, k)) << "the session ran past step " << k;
        ++kills;
        const std::string after = Rows(data / "profile.db");
        bool known = false;
        for (const std::string& s : states) known = known || after == s;
        EXPECT_TRUE(known) << "a profile in between:\n" << after;

        // The next start finishes the work: one day counted, no day's report on day one.
        ASSERT_FALSE(RunChild(data, 1 << 30));
        const std::string rows = Rows(data / "profile.db");
        EXPECT_NE(rows.find("FirstLoginGame int 2\n"), std::string::npos) << rows;
        EXPECT_NE(rows.find("firstGame int 1\n"), std::string::npos) << rows;
        EXPECT_NE(rows.find("LoginDays int 1\n"), std::string::npos) << rows;
        EXPECT_NE(rows.find("today string 2026-12-23\n"), std::string::npos) << rows;
        EXPECT_EQ(ReadText(data / "events.jsonl").find("Everyday"), std::string::npos);
        fs::remove_all(data);
    }
    EXPECT_GE(kills, 10);
}

}  // namespace
