// SDL_AUDIODRIVER names a driver that does not exist, as on a machine whose sound device cannot
// be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "tests/engine/audio/wav_fixture.h"

namespace engine::test {
namespace {

TEST(AudioFallbackTest, WithoutASoundDeviceTheDummyDriverPlays) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(Audio::Setup());
    EXPECT_EQ(Audio::DriverName(), "dummy");
    const auto dir = TempFolder("audio-fallback");
    WriteTone(dir / "tone.wav", 0.05f);
    auto clip = AudioClip::LoadFile(dir / "tone.wav");
    ASSERT_TRUE(clip);
    Scene scene;
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->PlayOneShot(clip);
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 200 && src->isPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(src->isPlaying());
    scene.Clear();
    Audio::Shutdown();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
