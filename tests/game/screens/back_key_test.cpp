// The back key on the game's own panels: it does what each panel's close or return button
// does, and nothing where a panel has none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/input/input.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_gain.h"
#include "game/screens/ui_main.h"
#include "game/tables/game_clock.h"
#include "game/ui/ui_manager.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// Boots the real game scene in a folder of its own and leaves each test on the title screen.
class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        data = fs::temp_directory_path() / ("ss-back-" + std::to_string(::getpid()));
        fs::remove_all(data);
        GameClock::SetNow({2026, 12, 23, 9, 0, 0});
        BootConfig boot = game::testing::QuietBoot(data);
        boot.width = 1080;
        boot.height = 1920;
        boot.systemLanguage = "English";
        boot.scene = BootScene::Game;
        session = game::testing::BootOrFail(boot);
        // Leaves SetUp when the boot failed, so no frame runs on a null session; gtest then skips
        // the test body.
        ASSERT_TRUE(session);
        Frames(200);  // past the loading panel, onto the title screen
    }
    void TearDown() override {
        // The session ends before its folder is removed.
        session.reset();
        GameClock::UseSystemClock();
        Input::Reset();
        fs::remove_all(data);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->scene().RunFrame(1.0f / 60);
    }
    void PressBack() {
        Input::InjectKeyDown(KeyCode::Escape);
        Frames(2);
    }
    // Needs a panel that the scene holds, since the result is used without a null check.
    bool Open(UIID id) { return UIManager::GetUi(id)->activeSelf(); }
    fs::path data;
    std::unique_ptr<Session> session;
};

TEST_F(BackKeyTest, EscClosesThePanelsThatHaveAWayBack) {
    for (UIID id : {UIID::UI_Pause, UIID::UI_Equip, UIID::UI_Gift}) {
        UIManager::OpenUI(id, UIID::UI_None);
        // 90 frames at 1/60 s are 1.5 s.
        Frames(90);  // every opening animation done
        ASSERT_TRUE(Open(id)) << int(id);
        PressBack();
        Frames(60);
        EXPECT_FALSE(Open(id)) << "panel " << int(id) << " is still open";
    }
}

TEST_F(BackKeyTest, EscOnTheTitleScreenDoesNothing) {
    ASSERT_TRUE(Open(UIID::UI_Main));
    PressBack();
    EXPECT_TRUE(Open(UIID::UI_Main));
}

TEST_F(BackKeyTest, EscOnThePrizeTakesItAsItsCloseButtonDoes) {
    const int gold = UserData::GetGold();
    GameObject* g = UIManager::OpenUI(UIID::UI_Gain, UIID::UI_None);
    // Kind 0 with amount 100 pays gold, as the final balance shows. It is read beforehand so the
    // check doesn't depend on the starting sum.
    g->GetComponent<UI_Gain>()->Init(0, 100);
    Frames(30);
    PressBack();
    Frames(120);
    EXPECT_FALSE(Open(UIID::UI_Gain));
    EXPECT_EQ(UserData::GetGold(), gold + 100);
}

}  // namespace
