#pragma once
// The level loop's screens on the real game, headless: a boot on a fresh profile at the phone's
// reference size, the simulated advert network with quick adverts and a viewer who watches them
// to the end, and helpers that act as a player does (taps and drags at screen positions).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ads.h"
#include "engine/analytics/analytics.h"
#include "engine/input/input.h"
#include "game/boot/boot.h"
#include "game/screens/level_links.h"
#include "game/tables/game_clock.h"
#include "game/ui/ui_manager.h"

namespace game::testing {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ss-screens-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::Log::SetStderr(false);
        GameClock::SetNow({2026, 3, 2, 9, 0, 0});
        ads.loadLatency = 0.05f;
        ads.initLatency = 0.05f;
        ads.interstitialCountdown = 0.2f;
        ads.rewardedSeconds = 0.3f;
        ads.closeEarlyAfter = 0.1f;
        ads.viewer = engine::AdViewer::WatchToEnd;
        ads.seed = 5;
    }
    void TearDown() override {
        levelLinks = {};
        session.reset();
        GameClock::UseSystemClock();
        engine::Log::SetStderr(true);
        std::filesystem::remove_all(dir);
    }
    /// Boots the game and runs it until the title screen's start button shows.
    void Boot(const std::string& language = "English", bool offline = false) {
        BootResult booted = game::Boot({.dataDir = dir,
                                        .seed = 3,
                                        .width = 1080,
                                        .height = 1920,
                                        .systemLanguage = language,
                                        .offline = offline,
                                        .useControllers = false,
                                        .logFile = false,
                                        .adsConfig = ads});
        ASSERT_TRUE(booted) << booted.message;
        session = std::move(booted.session);
        Frames(200);
        ASSERT_TRUE(Open(UIID::UI_Main));
    }
    void Frames(int n) { session->Frames(n); }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    static bool Open(UIID id) {
        engine::GameObject* g = UIManager::GetUi(id);
        return g && g->activeSelf();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& g) {
        return g && g->activeInHierarchy();
    }
    /// The centre of a user-interface element on the screen, pixels.
    static engine::Vec2 Centre(engine::GameObject* g) {
        return g->rectTransform()->worldRect().center();
    }
    /// A press and release at `at`, two frames each, as a quick tap.
    void Tap(engine::Vec2 at) {
        engine::Input::InjectPointerDown(at);
        Frames(2);
        engine::Input::InjectPointerUp(at);
        Frames(2);
    }
    void Tap(const engine::Ref<engine::GameObject>& g) {
        ASSERT_TRUE(Shown(g)) << (g ? g->name() : "(none)") << " is not on the screen";
        Tap(Centre(g.Get()));
    }
    /// Presses at `from`, moves to `to` in `steps` frames and releases there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        engine::Input::InjectPointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine::Input::InjectPointerMove(glm::mix(from, to, float(i) / float(steps)));
            Frames(1);
        }
        engine::Input::InjectPointerUp(to);
        Frames(1);
    }
    /// The event-log events sent so far whose name starts with `prefix`, each as
    /// "name param=value …", in the order sent.
    static std::vector<std::string> Events(const std::string& prefix) {
        std::vector<std::string> out;
        std::ifstream in(engine::Analytics::FilePath());
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["service"] != "event_log") continue;
            std::string text = j["event"].get<std::string>();
            if (text.rfind(prefix, 0) != 0) continue;
            for (auto& [k, v] : j["params"].items()) text += " " + k + "=" + v.get<std::string>();
            out.push_back(text);
        }
        return out;
    }

    std::filesystem::path dir;
    engine::AdsConfig ads;
    std::unique_ptr<Session> session;
};

}  // namespace game::testing
