/*
 * Checks what the engine reports about its device: language, network, screen, haptics and pausing.
 * The state is process-wide, so the fixture sets it up before each test and shuts it down after.
 * It also takes the locale variables out of the environment, as they would otherwise decide the
 * language tests. Haptics are checked through a play counter and captured log lines, screen sleep
 * through SDL's own state.
 */
#include "engine/device/device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/core.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* was = std::getenv(v);
            // An optional keeps a variable that was not set apart from one set to nothing.
            saved.emplace_back(v, was ? std::optional<std::string>(was) : std::nullopt);
            unsetenv(v);
        }
        Device::Setup();
    }
    void TearDown() override {
        Device::Shutdown();
        for (auto& [name, value] : saved)
            if (value) setenv(name, value->c_str(), 1);
    }
    // Keeping bare pointers to the names works because they are string literals, which live as
    // long as the program.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(DeviceTest, LocaleCodesMapToEnglishLanguageNames) {
    // The cases cover underscore and hyphen forms, encoding and modifier suffixes, and upper case.
    // For Chinese the script counts for more than the region: zh-Hant-CN is traditional although
    // CN alone gives simplified. A code that is not known gives "Unknown", not an error.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK.Big5", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"pt_BR", "Portuguese"},
        {"pt_PT", "Portuguese"},
        {"fr_CA", "French"},
        {"de_DE@euro", "German"},
        {"es-419", "Spanish"},
        {"ru_RU.KOI8-R", "Russian"},
        {"ja_JP", "Japanese"},
        {"ko_KR", "Korean"},
        {"it_IT", "Italian"},
        {"nb_NO", "Norwegian"},
        {"iw_IL", "Hebrew"},
        {"DE", "German"},
        {"xx_YY", "Unknown"},
        {"", "Unknown"},
    };
    for (auto [code, name] : cases) EXPECT_EQ(Device::LanguageFromLocale(code), name) << code;
}

TEST_F(DeviceTest, SystemLanguageFollowsTheLocaleVariablesInOrderUnlessOverridden) {
    // The variables are set from weakest to strongest and none is removed, so each new answer
    // shows that LC_MESSAGES beats LANG and LC_ALL beats both.
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::systemLanguage(), "French");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::systemLanguage(), "Japanese");
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(Device::systemLanguage(), "ChineseTraditional");
    // A language set explicitly wins over all three variables, and one passed to Setup replaces it
    // in turn.
    Device::SetSystemLanguage("German");
    EXPECT_EQ(Device::systemLanguage(), "German");
    Device::Setup({.systemLanguage = "Korean"});
    EXPECT_EQ(Device::systemLanguage(), "Korean");
    Device::SetSystemLanguage("");
    EXPECT_EQ(Device::systemLanguage(), "ChineseTraditional");
}

TEST_F(DeviceTest, ReachabilityIsOnlineUnlessOffline) {
    // The state after a plain Setup, without any network query made by the test.
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::Setup({.offline = true});
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, ScreenSleepIsRememberedAndAppliedOnceVideoIsUp) {
    // Called before the test starts SDL video, so the wish has to be stored until ApplyToVideo can
    // act on it.
    Device::SetScreenSleepEnabled(false);
    EXPECT_FALSE(Device::screenSleepEnabled());
    // The offscreen driver needs no display, which lets the test run on a machine without one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    // Turned on first, so that finding it off afterwards can only come from ApplyToVideo.
    SDL_EnableScreenSaver();
    Device::ApplyToVideo();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Device::SetScreenSleepEnabled(true);
    // With video running, the setter takes effect at once and needs no further ApplyToVideo.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DeviceTest, HapticKindsFeelDistinctAndAreLogged) {
    std::set<std::pair<float, int>> seen;
    for (int k = 0; k < kHapticKindCount; ++k) {
        const HapticPattern p = Device::Pattern(HapticKind(k));
        EXPECT_GT(p.strength, 0);
        EXPECT_LE(p.strength, 1);
        EXPECT_GT(p.durationMs, 0);
        // insert reports false for a pair already in the set, so two kinds with equal strength and
        // duration fail here.
        EXPECT_TRUE(seen.insert({p.strength, p.durationMs}).second)
            << Device::HapticName(HapticKind(k));
    }
    const auto light = Device::Pattern(HapticKind::Light),
               medium = Device::Pattern(HapticKind::Medium),
               heavy = Device::Pattern(HapticKind::Heavy);
    EXPECT_LT(light.strength, medium.strength);
    EXPECT_LT(medium.strength, heavy.strength);

    // Haptics must show up in the captured lines, so the level is lowered to Debug before the
    // capture and put back to Info after it.
    Log::SetLevel(LogLevel::Debug);
    fixtures::LogCapture log;
    // The counter runs on across calls, so the test compares the difference.
    const int before = Device::HapticsPlayed();
    Device::PlayHaptic(HapticKind::Success);
    Device::Vibrate();
    // A value outside the enum is logged but not played: three lines come out while the counter
    // goes up by two.
    Device::PlayHaptic(HapticKind(42));
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    Log::SetLevel(LogLevel::Info);
    EXPECT_EQ(Device::HapticsPlayed(), before + 2);
    // The lines are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("success (strength 0.55, 120 ms)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("plain"), std::string::npos);
    EXPECT_NE(lines[2].find("unknown haptic kind 42"), std::string::npos);
}

// Keeps every pause notification in order, so both the values and their number can be checked.
struct PauseProbe : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(DeviceTest, PauseNotificationsReachComponentsAndListeners) {
    Scene scene;
    auto* awake = GameObject::Create("Awake")->AddComponent<PauseProbe>();
    // Created inactive, so it must not be told about pausing.
    auto* asleep = GameObject::Create("Asleep", nullptr, false)->AddComponent<PauseProbe>();
    std::vector<bool> heard;
    const int id = Device::AddPauseListener([&](bool p) { heard.push_back(p); });
    Device::NotifyPause(true);
    EXPECT_TRUE(Device::isPaused());
    Device::NotifyPause(false);
    Device::RemovePauseListener(id);
    // Sent after the listener was removed: the component records a third value while the
    // listener's list stays at two.
    Device::NotifyPause(true);
    EXPECT_EQ(awake->seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(asleep->seen.empty());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(DeviceTest, ScreenSizeComesFromTheWindowAndStaysPositive) {
    // The size after Setup when no window has reported one.
    EXPECT_EQ(Device::screenWidth(), 540);
    EXPECT_EQ(Device::screenHeight(), 960);
    Device::SetScreenSize(1080, 1920);
    EXPECT_EQ(Device::screenWidth(), 1080);
    // Zero and negative sizes are raised to 1, so a division by the width or height stays defined.
    Device::SetScreenSize(0, -5);
    EXPECT_EQ(Device::screenWidth(), 1);
    EXPECT_EQ(Device::screenHeight(), 1);
}

}  // namespace
}  // namespace engine::test
