// A weapon's shot and reload sounds and its vibration, on a quietly booted game.
#include "game/world/fp_weapon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/device/device.h"
#include "engine/res/res.h"
#include "game/content/fp_music.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// Boots a session with audio on, then sets up a music board and a weapon whose methods the tests
// call directly. Sounds are observed by counting AudioSource components: a shot is expected to add
// one to the board, a reload to put one on the weapon itself.
class WeaponSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // clearing it first drops whatever an earlier run with the same id left behind.
        data = fs::temp_directory_path() / ("ss-weapon-" + std::to_string(::getpid()));
        fs::remove_all(data);
        BootConfig boot = game::testing::QuietBoot(data);
        boot.audio = true;  // silent: no window
        session = game::testing::BootOrFail(boot);
        ASSERT_TRUE(session);
        // The board stays inactive until m_PlaySound_Obj is set, so the component has its sound
        // object by the time it is activated.
        GameObject* board = GameObject::Create("Music", nullptr, false);
        music = board->AddComponent<FP_Music>();
        music->m_PlaySound_Obj = board;
        board->SetActive(true);
        weapon = GameObject::Create("Weapon")->AddComponent<FP_Weapon>();
        session->Frames(1);
    }
    void TearDown() override {
        // The session must end before the data folder it was booted on is deleted.
        session.reset();
        fs::remove_all(data);
    }
    size_t Sounds(GameObject* on) { return on->GetComponents<AudioSource>().size(); }

    fs::path data;
    std::unique_ptr<Session> session;
    FP_Music* music = nullptr;
    FP_Weapon* weapon = nullptr;
};

TEST_F(WeaponSoundTest, AShotSoundsWhenItHasASoundAndVibratesWhenItShakes) {
    auto shot = Resources::Load<AudioClip>("SFX/Weapon/shoot");
    ASSERT_TRUE(shot);
    struct Case {
        bool sound, shake;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        weapon->ShootAudioClip = c.sound ? shot : nullptr;
        weapon->isShake = c.shake;
        weapon->shakeType = 7;
        // Sounds and haptics are compared as differences, because the board and the haptics
        // counter carry over from one case to the next.
        const size_t before = Sounds(music->gameObject());
        const int haptics = Device::HapticsPlayed();
        weapon->OnPlay_Shoot();
        EXPECT_EQ(Sounds(music->gameObject()) - before, c.sound ? 1u : 0u)
            << "sound " << c.sound << ", shake " << c.shake;
        EXPECT_EQ(Device::HapticsPlayed() - haptics, c.shake ? 1 : 0)
            << "sound " << c.sound << ", shake " << c.shake;
    }
}

TEST_F(WeaponSoundTest, TheReloadSoundPlaysOnTheWeaponAndStopsOnRequest) {
    weapon->RefreshAudioClip = Resources::Load<AudioClip>("SFX/Weapon/reload");
    ASSERT_TRUE(weapon->RefreshAudioClip);
    weapon->OnPlay_Refresh();
    ASSERT_TRUE(weapon->RefreshAudioSource);
    EXPECT_EQ(weapon->RefreshAudioSource->gameObject(), weapon->gameObject());
    weapon->OnStop_Refresh();
    // A frame runs before the count, so a removal that takes effect during the frame is seen.
    session->Frames(1);
    EXPECT_EQ(Sounds(weapon->gameObject()), 0u);
    weapon->OnStop_Refresh();  // nothing left to stop
}

}  // namespace
