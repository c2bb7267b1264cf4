#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/res/res.h"
#include "tests/engine/audio/wav_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

using Clock = std::chrono::steady_clock;

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        assets = TempFolder("audio-assets");
        generated = TempFolder("audio-generated");
        WriteTone(assets / "SFX/tick.wav", 0.1f);
        WriteTone(generated / "SFX/Music/loop.wav", 0.1f);
        std::ofstream(assets / "SFX/broken.wav") << "RIFF, but not really";
        Resources::Setup({.assetsDir = assets});
        ASSERT_TRUE(Audio::Setup({.extraSoundFolders = {generated}, .silent = true}));
    }
    static void TearDownTestSuite() {
        Audio::Shutdown();
        Resources::ClearAssets();
        std::filesystem::remove_all(assets);
        std::filesystem::remove_all(generated);
    }
    void TearDown() override { scene.Clear(); }

    AudioSource* MakeSource() { return GameObject::Create("Speaker")->AddComponent<AudioSource>(); }
    /// Waits (in real time: the mixer runs in real time) until `done` or `seconds` pass.
    template <typename Fn>
    static float WaitFor(float seconds, Fn&& done) {
        const auto start = Clock::now();
        while (!done() && std::chrono::duration<float>(Clock::now() - start).count() < seconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::chrono::duration<float>(Clock::now() - start).count();
    }

    static inline std::filesystem::path assets, generated;
    Scene scene;
};

TEST_F(AudioTest, AOneShotLastsItsClipsLengthAndThenStops) {
    auto clip = Resources::Load<AudioClip>("SFX/tick");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip, Resources::Load<AudioClip>("SFX/tick"));  // loaded once, then shared
    EXPECT_NEAR(clip->length(), 0.1f, 0.005f);
    EXPECT_EQ(clip->name(), "SFX/tick");

    AudioSource* src = MakeSource();
    src->PlayOneShot(clip);
    EXPECT_TRUE(src->isPlaying());
    const float took = WaitFor(2, [&] { return !src->isPlaying(); });
    EXPECT_FALSE(src->isPlaying());
    EXPECT_GT(took, 0.07f);
    EXPECT_LT(took, 1.0f);
}

// A clip converted to the device's format holds its samples and no more: 2 s of 22 kHz mono is
// 345 KB at 44.1 kHz stereo (the converter's own buffer for it is several times that).
TEST_F(AudioTest, AConvertedClipHoldsOnlyItsSamples) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitiser's allocator keeps no malloc statistics";
#else
    WriteTone(assets / "SFX/long.wav", 2.0f);
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks) + double(m.hblkhd);
    };
    const double before = heap();
    auto clip = Resources::Load<AudioClip>("SFX/long");
    ASSERT_TRUE(clip);
    const double grew = heap() - before;
    const double samples = 2.0 * 44100 * 2 * 2;
    EXPECT_GT(grew, samples * 0.9);
    EXPECT_LT(grew, samples * 1.25) << "the clip holds " << grew / samples << " times its samples";
    EXPECT_NEAR(clip->length(), 2.0f, 0.01f);
#endif
}

TEST_F(AudioTest, ALoopingClipPlaysOnUntilStopped) {
    AudioSource* src = MakeSource();
    src->SetClip(Resources::Load<AudioClip>("SFX/tick"));
    src->SetLoop(true);
    src->Play();
    WaitFor(0.35f, [] { return false; });
    EXPECT_TRUE(src->isPlaying());
    // A paused channel still counts as playing in the mixer; the source reports it paused.
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Audio::PlayingChannelCount(), 0);
}

TEST_F(AudioTest, TheAppsPauseHoldsEverySoundAndResumesOnlyThoseItHeld) {
    auto tick = Resources::Load<AudioClip>("SFX/tick");
    AudioSource* music = MakeSource();
    AudioSource* held = MakeSource();  // paused by the game itself before the app's pause
    for (AudioSource* s : {music, held}) {
        s->SetClip(tick);
        s->SetLoop(true);
        s->Play();
    }
    // The mixer stamps a pause with SDL's milliseconds, and a stamp of 0 reads as not paused:
    // let the clock start first.
    WaitFor(0.02f, [] { return false; });
    held->Pause();
    Audio::SetPaused(true);
    AudioSource* late = MakeSource();
    late->PlayOneShot(tick);  // started while the app is away: it waits too
    EXPECT_TRUE(Audio::isPaused());
    EXPECT_EQ(Audio::PlayingChannelCount(), 0);
    WaitFor(0.25f, [] { return false; });  // longer than the clip: a held one-shot stays
    Audio::SetPaused(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    EXPECT_FALSE(held->isPlaying()) << "the game's own pause outlasts the app's";
    for (AudioSource* s : {music, held, late}) s->Stop();
}

TEST_F(AudioTest, AnyNumberOfOneShotsOverlap) {
    auto clip = Resources::Load<AudioClip>("SFX/tick");
    AudioSource* src = MakeSource();
    const int before = Audio::ChannelCount();
    for (int i = 0; i < before + 10; ++i) src->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(Audio::PlayingChannelCount(), before + 10);
    EXPECT_GE(Audio::ChannelCount(), before + 10);
    src->Stop();
    EXPECT_EQ(Audio::PlayingChannelCount(), 0);
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesStopTheirSounds) {
    auto clip = Resources::Load<AudioClip>("SFX/tick");
    AudioSource* a = MakeSource();
    AudioSource* b = MakeSource();
    for (AudioSource* s : {a, b}) {
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(clip);
    }
    EXPECT_EQ(Audio::PlayingChannelCount(), 4);
    a->SetEnabled(false);
    EXPECT_EQ(Audio::PlayingChannelCount(), 2);
    Destroy(b->gameObject());
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(Audio::PlayingChannelCount(), 0);
}

TEST_F(AudioTest, GeneratedSoundsAreFoundAfterTheAssets) {
    auto clip = Resources::Load<AudioClip>("SFX/Music/loop");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.1f, 0.005f);
}

TEST_F(AudioTest, BadSoundsGiveNoClipAndALogLine) {
    fixtures::LogCapture log(LogLevel::Error);
    EXPECT_FALSE(Resources::Load<AudioClip>("SFX/broken"));
    EXPECT_FALSE(Resources::Load<AudioClip>("SFX/nothing here"));
    EXPECT_FALSE(AudioClip::LoadResource("../outside"));
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("broken.wav"), std::string::npos);
    EXPECT_NE(lines[1].find("SFX/nothing here"), std::string::npos);

    // Playing nothing is harmless.
    AudioSource* src = MakeSource();
    src->Play();
    src->PlayOneShot(nullptr);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, MasterVolumeIsClampedToTheUnitRange) {
    for (auto [set, read] : {std::pair{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}}) {
        Audio::SetMasterVolume(set);
        EXPECT_EQ(Audio::masterVolume(), read);
    }
}

// Shutdown leaves the device running silently (closing it waits for the mixing thread): sounds
// stop at once, nothing plays until the next Setup, a clip that outlives it is freed safely, and
// the next Setup closes the old device and opens a new one.
TEST_F(AudioTest, AfterShutdownNothingPlaysUntilTheNextSetupOpensAfresh) {
    std::shared_ptr<AudioClip> clip = AudioClip::LoadFile(assets / "SFX/tick.wav");
    ASSERT_TRUE(clip);
    AudioSource* src = MakeSource();
    src->SetClip(clip);
    src->SetLoop(true);
    src->Play();
    ASSERT_TRUE(src->isPlaying());

    Audio::Shutdown();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_FALSE(src->isPlaying());
    Log::SetStderr(false);
    EXPECT_FALSE(AudioClip::LoadFile(assets / "SFX/tick.wav"));  // refused, with a log line
    Log::SetStderr(true);
    Destroy(src->gameObject());
    scene.RunFrame(1.0f / 60);
    clip.reset();  // its chunk goes while the old device still mixes

    ASSERT_TRUE(Audio::Setup({.extraSoundFolders = {generated}, .silent = true}));
    EXPECT_EQ(Audio::DriverName(), "dummy");
    EXPECT_EQ(Audio::PlayingChannelCount(), 0);
    clip = AudioClip::LoadFile(assets / "SFX/tick.wav");
    ASSERT_TRUE(clip);
    src = MakeSource();
    src->PlayOneShot(clip);
    EXPECT_TRUE(src->isPlaying());
    WaitFor(2, [&] { return !src->isPlaying(); });
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace engine::test
