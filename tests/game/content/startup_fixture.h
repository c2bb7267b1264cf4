#pragma once
// A scene with a user-interface root, a fresh profile, the fixture content and a device whose
// screen, system language and network a test sets. Launch() starts the game as the app does;
// calling it again is the next launch of the app on the same profile.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/content/startup.h"
#include "game/tables/static_data.h"
#include "game/content/ui_config.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::testing {

class StartUpFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        engine::Time::Reset();
        engine::Random::InitState(7);
        SetDevice("English");
        GameClock::SetNow({2024, 3, 7, 10, 0, 0});
    }
    void TearDown() override {
        DropRoot();
        StaticData::deleteall = 0;
        engine::Device::Shutdown();
        ProfileFixture::TearDown();
    }
    void SetDevice(const std::string& systemLanguage, int width = 1080, int height = 1920,
                   bool offline = false) {
        engine::DeviceConfig config;
        config.screenWidth = width;
        config.screenHeight = height;
        config.systemLanguage = systemLanguage;
        config.offline = offline;
        config.useControllers = false;
        engine::Device::Setup(config);
    }
    /// Builds the UI root (with `build` adding children first) and starts the game on it.
    StartUpResult Launch(const std::function<void(engine::GameObject* root)>& build = {}) {
        DropRoot();
        root = engine::GameObject::CreateUI("UIRoot", nullptr, false);
        if (build) build(root);
        return StartUp(root);
    }
    void DropRoot() {
        if (root) scene.DestroyImmediate(root);
        root = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0f / 60);
    }
    UI_Config& Config() { return *UI_Config::Instance; }

    engine::Scene scene;
    engine::GameObject* root = nullptr;
};

}  // namespace game::testing
