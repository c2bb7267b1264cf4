/*
 * Runs the sound board inside a booted game with audio switched on and checks which sources it
 * adds, keeps and removes. Sounds appear as AudioSource components on the board object, so
 * counting them shows what is still held. Time passes only through RunFrame, which the tests call
 * with steps of a sixtieth of a second. Vibration is seen through the device's running count, so
 * the tests note it first and compare against that. The sound and vibration switches live in the
 * user's profile.
 */
#include "game/content/fp_music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/device/device.h"
#include "engine/res/res.h"
#include "engine/ui/button.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

class SoundBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("ss-music-" + std::to_string(::getpid()));
        fs::remove_all(data);
        game::BootConfig boot = game::testing::QuietBoot(data);
        boot.audio = true;  // silent: no window
        session = game::testing::BootOrFail(boot);
        ASSERT_TRUE(session);
        // The board is created inactive and switched on only after its sound object is set, so the
        // component never becomes active without one.
        GameObject* board = GameObject::Create("Music", nullptr, false);
        music = board->AddComponent<FP_Music>();
        music->m_PlaySound_Obj = board;
        board->SetActive(true);
        scene().RunFrame(1.0f / 60);  // Start registers the instance
    }
    void TearDown() override {
        // The session is ended before its data folder is deleted, as its services work in that
        // folder.
        session.reset();
        Time::Reset();
        fs::remove_all(data);
    }
    Scene& scene() { return session->scene(); }
    size_t Sources() { return music->gameObject()->GetComponents<AudioSource>().size(); }
    fs::path data;
    std::unique_ptr<game::Session> session;
    FP_Music* music = nullptr;
};

TEST_F(SoundBoardTest, AOneShotPlaysThenRemovesItsSource) {
    AudioSource* s = music->OnPlay_UI_Button_2();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Sources(), 1u);
    float length = s->clip()->length();
    ASSERT_GT(length, 0);
    // The frame count comes from the clip's length: half a second gives 30 + 5 = 35 frames. The
    // five spare frames cover the fraction that int() cuts off and the removal itself. The length
    // is read beforehand because the source is gone by the end of the loop.
    for (int i = 0; i < int(length * 60) + 5; ++i) scene().RunFrame(1.0f / 60);
    EXPECT_EQ(Sources(), 0u);
}

TEST_F(SoundBoardTest, SoundOffPlaysNothingButVibrationFollowsItsOwnSwitch) {
    UserData::CloseSound();
    int haptics = Device::HapticsPlayed();
    // With sound off the call returns null and adds no source, yet still vibrates once.
    EXPECT_EQ(music->OnPlay_GameWin(), nullptr);
    EXPECT_EQ(Sources(), 0u);
    EXPECT_EQ(Device::HapticsPlayed(), haptics + 1);

    UserData::OpenSound();
    UserData::CloseShake();
    EXPECT_NE(music->OnPlay_GameWin(), nullptr);
    EXPECT_EQ(Device::HapticsPlayed(), haptics + 1) << "vibration off: no vibration";
}

TEST_F(SoundBoardTest, OnlyKindsZeroToEightVibrate) {
    int before = Device::HapticsPlayed();
    for (int k = 0; k <= 8; ++k) UI_Config::PlayShakeType(k);
    EXPECT_EQ(Device::HapticsPlayed(), before + 9);
    UI_Config::PlayShakeType(9);
    UI_Config::PlayShakeType(-1);
    EXPECT_EQ(Device::HapticsPlayed(), before + 9);
}

// Pausing sets both volume and time scale to 0. Resuming brings the time scale back in either
// case, but the volume only while the sound switch is on, as the second round shows.
TEST_F(SoundBoardTest, AnAdvertWithSoundOffLeavesTheVolumeDownAndTheClockRunning) {
    UI_Config::IsPauseSound_True();
    EXPECT_EQ(Audio::masterVolume(), 0);
    EXPECT_EQ(Time::timeScale(), 0);
    UserData::CloseSound();
    UI_Config::IsPauseSound_False();
    EXPECT_EQ(Audio::masterVolume(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
    UserData::OpenSound();
    UI_Config::IsPauseSound_True();
    UI_Config::IsPauseSound_False();
    EXPECT_EQ(Audio::masterVolume(), 1);
}

TEST_F(SoundBoardTest, PlayBgmStartsTheMenuMusicOnceAndThenRestartsIt) {
    music->PlayBGM();
    AudioSource* bgm = music->m_BGM.Get();
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->loop());
    // This stops the music but keeps its source, which the next PlayBGM starts again instead of
    // adding a second one.
    music->ShopBGM();
    EXPECT_FALSE(bgm->isPlaying());
    music->PlayBGM();
    EXPECT_EQ(music->m_BGM.Get(), bgm) << "the same source again";
    EXPECT_TRUE(bgm->isPlaying());
    music->OnPlay_BGM_Game();
    // The old menu source is counted out only after a frame has run; `bgm` must not be used from
    // here on.
    scene().RunFrame(1.0f / 60);
    ASSERT_NE(music->m_BGM.Get(), nullptr);
    EXPECT_FALSE(music->m_BGM->loop());
    EXPECT_FLOAT_EQ(music->m_BGM->volume(), 0.6f);
    EXPECT_EQ(Sources(), 1u) << "the menu music was removed";
}

TEST_F(SoundBoardTest, AButtonWithASoundClicksAndVibrates) {
    GameObject* b = GameObject::CreateUI("Btn", nullptr, false);
    auto* button = b->AddComponent<Button>();
    auto* bs = b->AddComponent<FP_BtnSound>();
    bs->audioClip = Resources::Load<AudioClip>("SFX/ui_button2");
    b->SetActive(true);
    scene().RunFrame(1.0f / 60);
    int haptics = Device::HapticsPlayed();
    button->onClick.Invoke();
    EXPECT_EQ(Device::HapticsPlayed(), haptics + 1);
    // The click's sound plays from the board object, not from the button.
    EXPECT_EQ(Sources(), 1u);

    // Without its sound component the button clicks on, silently.
    Destroy(bs);
    // Destroy takes effect by the end of this frame, and by then the component must have taken its
    // listener off the button.
    scene().RunFrame(1.0f / 60);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    button->onClick.Invoke();
    EXPECT_EQ(Device::HapticsPlayed(), haptics + 1);
}

}  // namespace

namespace {

TEST_F(SoundBoardTest, AOneShotOnAnObjectHiddenMidSoundIsStillRemoved) {
    GameObject* other = GameObject::Create("Other");
    AudioSource* s = UI_Config::PlaySound("SFX/ui_button2", other, 1);
    ASSERT_NE(s, nullptr);
    const float length = s->clip()->length();  // the source is gone once it has played
    // Hiding the owner must not stall the clean-up, or each sound cut off this way would leave a
    // component behind.
    other->SetActive(false);
    for (int i = 0; i < int(length * 60) + 5; ++i) scene().RunFrame(1.0f / 60);
    EXPECT_TRUE(other->GetComponents<AudioSource>().empty());
}

}  // namespace
