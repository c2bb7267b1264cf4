// The player hears, in the game, about a profile kept aside and about progress that cannot be
// saved (once each time saving stops), and play goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/profile/user_data.h"
#include "game/screens/profile_notice.h"
#include "game/screens/ui_prompt.h"
#include "game/tables/game_clock.h"
#include "game/ui/ui_manager.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

class ProfileNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("ss-notice-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
        GameClock::SetNow({2026, 12, 23, 9, 0, 0});
        Log::SetStderr(false);
    }
    void Start() {
        BootConfig boot = game::testing::QuietBoot(data);
        boot.systemLanguage = "English";
        boot.scene = BootScene::Game;
        session = game::testing::BootOrFail(boot);
        ASSERT_TRUE(session);
    }
    void TearDown() override {
        Prefs::SimulateFullDiskForTesting(false);
        session.reset();
        GameClock::UseSystemClock();
        Time::Reset();
        Log::SetStderr(true);
        fs::remove_all(data);
    }
    void Frames(int n) { session->Frames(n); }
    /// The notice the prompt panel shows, with its text, or "" when it is closed.
    std::string Shown() {
        GameObject* panel = UIManager::GetUi(UIID::UI_Prompt);
        if (!panel || !panel->activeSelf()) return "";
        for (Transform* c : panel->GetComponent<UI_Prompt>()->m_PromptText_Tra->children())
            if (c->gameObject()->activeSelf())
                return c->gameObject()->name() + ": " + c->gameObject()->GetComponent<Text>()->text;
        return "?";
    }

    fs::path data;
    std::unique_ptr<Session> session;
};

TEST_F(ProfileNoticeTest, ADamagedProfileKeptAsideIsToldInTheGame) {
    std::ofstream(data / "profile.db") << std::string(5000, '\x5a');
    Start();
    EXPECT_EQ(session->prefsStatus(), PrefsStatus::Recovered);
    Frames(2);
    EXPECT_EQ(Shown(), std::string(ProfileNotice::kRecovered) +
                           ": Your saved game could not be read.\nA new game has started.");
    Frames(4 * 60 + 5);  // it stays a few seconds, then closes itself
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(UserData::GetFirstLoginGame(), 2);  // and a new game has started
}

TEST_F(ProfileNoticeTest, ProgressThatCannotBeSavedIsToldOnceEachTimeAndSavedWhenItCanBe) {
    const std::string notSaving = std::string(ProfileNotice::kNotSaving) +
                                  ": Progress cannot be saved right now.\nFree some storage to keep it.";
    Prefs::SimulateFullDiskForTesting(true);  // a full disk from the first start on
    Start();
    Frames(2);
    EXPECT_EQ(Shown(), notSaving);
    EXPECT_FALSE(Prefs::IsSaving());
    Frames(4 * 60 + 5);
    for (int i = 0; i < 20; ++i) UserData::AddGold(10);  // play goes on: nothing told again
    Frames(2);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(UserData::GetGold(), 1200);

    Prefs::SimulateFullDiskForTesting(false);  // room again: the next write saves it all
    UserData::AddGold(10);
    EXPECT_TRUE(Prefs::IsSaving());
    Prefs::SimulateFullDiskForTesting(true);   // and a later outage is told again
    UserData::AddGold(10);
    Frames(2);
    EXPECT_EQ(Shown(), notSaving);

    Prefs::SimulateFullDiskForTesting(false);
    session.reset();  // quitting saves what it can
    ASSERT_EQ(Prefs::Setup({data}), PrefsStatus::Ok);
    EXPECT_EQ(UserData::GetGold(), 1220);
    EXPECT_EQ(UserData::GetFirstLoginGame(), 2);
    EXPECT_GT(UserData::GetGiftItemAwardOdds(8), 0);  // the first start, saved late
    Prefs::Shutdown();
}

}  // namespace
