// Every sound the game asks for is synthesised at build time into the generated-assets folder,
// and each one decodes to a clip of a plausible length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/res/res.h"

namespace engine::test {
namespace {

struct Expected {
    const char* path;
    int rate;
    float minSeconds, maxSeconds;
};

// Effects are short; the menu music loops and the pieces for play are short tense pieces.
constexpr Expected kSounds[] = {
    {"SFX/UI Sounds/lottery_move", 44100, 0.02f, 0.3f},
    {"SFX/UI Sounds/reward_001", 44100, 0.3f, 2.0f},
    {"SFX/UI Sounds/Win sound 11", 44100, 0.5f, 3.0f},
    {"SFX/UI Sounds/Lose sound 7", 44100, 0.5f, 3.0f},
    {"SFX/ui_button2", 44100, 0.02f, 0.3f},
    {"SFX/Weapon/shoot", 44100, 0.1f, 1.0f},
    {"SFX/Weapon/reload", 44100, 0.2f, 1.5f},
    {"SFX/bg_ui", 22050, 8, 20.5f},
    {"SFX/bg_game1", 22050, 8, 20.5f},
    {"SFX/bg_game2", 22050, 8, 20.5f},
    {"SFX/bg_game3", 22050, 8, 20.5f},
    {"SFX/bg_game4", 22050, 8, 20.5f},
};

TEST(GeneratedSoundsTest, EverySoundIsGeneratedAsMonoPcmOfAPlausibleLength) {
    const std::filesystem::path folder = SS_GENERATED_ASSETS;
    Resources::Setup({.assetsDir = folder / "no-packaged-assets"});
    ASSERT_TRUE(Audio::Setup({.extraSoundFolders = {folder}, .silent = true}));
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.path);
        const auto file = folder / (std::string(e.path) + ".wav");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        unsigned char h[44] = {};
        in.read(reinterpret_cast<char*>(h), 44);
        auto u16 = [&](int at) { return h[at] | h[at + 1] << 8; };
        auto u32 = [&](int at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
        EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF");
        EXPECT_EQ(u16(20), 1);   // PCM
        EXPECT_EQ(u16(22), 1);   // mono
        EXPECT_EQ(u16(34), 16);  // bits per sample
        EXPECT_EQ(int(u32(24)), e.rate);
        EXPECT_GT(u32(40), 0u);

        auto clip = Resources::Load<AudioClip>(e.path);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
    }
    Audio::Shutdown();
    Resources::ClearAssets();
}

}  // namespace
}  // namespace engine::test
