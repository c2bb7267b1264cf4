#pragma once
// FP_Music: the game's sound board. FP_BtnSound: a click sound (and vibration) for a button.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace game {

class FP_Music : public engine::Component {
public:
    /// Set when the component starts.
    static inline FP_Music* instance = nullptr;
    /// Scene setting: the object every sound and piece of music is played on.
    engine::Ref<engine::GameObject> m_PlaySound_Obj;
    /// The current background music, or null.
    engine::Ref<engine::AudioSource> m_BGM;

    void Start() override;
    void OnDestroy() override;

    engine::AudioSource* OnPlay_LottoGift();
    engine::AudioSource* OnPlay_LottoGift_Award();
    engine::AudioSource* OnPlay_OpenEquipGift();
    engine::AudioSource* OnPlay_GameWin();
    engine::AudioSource* OnPlay_GameFail();
    engine::AudioSource* OnPlay_UI_Click();
    engine::AudioSource* OnPlay_UI_Button_2();
    /// The menu music: looping, volume 1.
    engine::AudioSource* OnPlay_BGM_UI();
    /// One of the four play pieces at random: not looping, volume 0.6.
    engine::AudioSource* OnPlay_BGM_Game();
    engine::AudioSource* OnPlay_Sound(const std::shared_ptr<engine::AudioClip>& clip);
    /// Removes the current background music, if any.
    void OnBGMInit();
    void OnCloseAllBGM() { OnBGMInit(); }
    /// Stops the background music without removing it.
    void ShopBGM();
    /// Starts the background music again, or the menu music when there is none.
    void PlayBGM();

private:
    engine::AudioSource* Effect(const char* path, int shakeType);
};

class FP_BtnSound : public engine::Component {
public:
    /// Scene settings.
    std::shared_ptr<engine::AudioClip> audioClip;  ///< the click; = none
    int shakeType = 2;                             ///< vibration kind of the click. = 2
    bool isShake = true;                           ///< = true

    void Start() override;
    void OnClick_PlaySound();
};

}  // namespace game
