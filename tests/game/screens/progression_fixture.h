#pragma once
// The game booted headless on the packaged content, over its title screen, for the tests of the
// equipment, gift, gain and pause panels. Start() boots (again: the next launch on the same
// profile); Click() presses and releases the pointer on an element through the real input path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/boot/boot.h"
#include "game/screens/progression_world.h"
#include "game/tables/game_clock.h"
#include "game/ui/ui_manager.h"
#include "game/world/add_award_anim.h"
#include "game/world/fp_game.h"
#include "game/world/play_screen.h"
#include "tests/fixtures/booted_game.h"

namespace game::testing {

/// A shooting screen that only counts its scope refreshes.
struct CountingPlayScreen : PlayScreen {
    int scopes = 0;
    CountingPlayScreen() { instance = this; }
    ~CountingPlayScreen() override {
        if (instance == this) instance = nullptr;
    }
    void OnIsGameWin(int) override {}
    void OnGame_Fail() override {}
    void SetDeathEnemyNum(bool) override {}
    void OnGame_Fail_EnemyRunAwayWin(engine::GameObject*) override {}
    void OnInit_Scope() override { ++scopes; }
};

class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("ss-progression-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(data);
        GameClock::SetNow({2026, 6, 1, 9, 0, 0});
        progression::Reset();
    }
    void TearDown() override {
        session.reset();
        engine::Prefs::SimulateFullDiskForTesting(false);
        progression::Reset();
        GameClock::UseSystemClock();
        engine::Time::Reset();
        std::filesystem::remove_all(data);
    }

    /// Boots the game (ending a session already running) and opens the title screen.
    /// `ads`: the simulated network fills every request and its viewer watches to the end.
    void Start(const std::string& language = "English", bool ads = false, uint64_t seed = 3) {
        session.reset();
        BootConfig boot = QuietBoot(data);
        boot.seed = seed;
        boot.width = 1080;
        boot.height = 1920;
        boot.systemLanguage = language;
        boot.offline = offline;
        boot.scene = BootScene::Game;
        if (ads) {
            engine::AdsConfig net;
            net.initLatency = 0.05f;
            net.loadLatency = 0.05f;
            net.rewardedSeconds = 0.3f;
            net.viewer = engine::AdViewer::WatchToEnd;
            net.seed = 5;
            boot.ads = true;
            boot.adsConfig = net;
        }
        session = BootOrFail(boot);
        ASSERT_TRUE(session);
        Frames(1);
        UIManager::CloseUIByID(UIID::UI_Loading);
        UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->scene().RunFrame(1.0f / 60);
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    /// Opens a panel and returns its component.
    template <typename T>
    T* Open(UIID id) {
        engine::GameObject* g = UIManager::OpenUI(id, UIID::UI_None);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }
    static bool Shown(UIID id) { return Shown(UIManager::GetUi(id)); }

    /// A press and a release on the centre of `target`, a frame each, as a finger would.
    void Click(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        const engine::Vec2 at = target->rectTransform()->worldRect().center();
        engine::Input::InjectPointerDown(at);
        Frames(1);
        engine::Input::InjectPointerUp(at);
        Frames(1);
    }

    /// The scene's level controller, in the state the shooting screen leaves it while playing.
    static FP_Game& Controller(GameState state = GameState::Playing) {
        FP_Game::instance->gameState = state;
        return *FP_Game::instance;
    }
    /// Award icons flying now.
    static std::vector<AddAward_Anim*> FlyingIcons() {
        return FP_Game::instance->gameObject()->GetComponentsInChildren<AddAward_Anim>();
    }

    /// A stand-in shooting panel (or any level-loop panel) at `id`, open or closed.
    engine::GameObject* StandInPanel(UIID id, bool open) {
        engine::Transform* root = UIManager::Instance->transform()->parent();
        auto* panel = engine::GameObject::CreateUI("StandIn", root, false);
        panel->AddComponent<UIParent>();
        UIManager::Instance->Uis[Index(id)] = panel;
        if (open) UIManager::OpenUI(id, UIID::UI_None);
        return panel;
    }

    static inline int runs = 0;
    /// The device has no network (set before Start).
    bool offline = false;
    std::filesystem::path data;
    std::unique_ptr<Session> session;
};

}  // namespace game::testing
