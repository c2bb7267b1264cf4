/*
 * Plays sound effects and background music on one scene object through UI_Config. The named
 * effects go through Effect, which adds an optional vibration, while both music starters clear the
 * old source first, so m_BGM tracks one piece at a time. Buttons reach the board through the
 * static instance; while that is null, a click can still vibrate but plays no clip.
 */
#include "game/content/fp_music.h"

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"

namespace game {
using namespace engine;

void FP_Music::Start() {
    instance = this;
}

void FP_Music::OnDestroy() {
    // A later component may have replaced this one in Start, and its registration must survive.
    if (instance == this) instance = nullptr;
}

// A negative shakeType means no vibration, as for the two UI clicks; 0 is a real kind.
AudioSource* FP_Music::Effect(const char* path, int shakeType) {
    // The vibration comes first, whatever the sound switch says.
    if (shakeType >= 0) UI_Config::PlayShakeType(shakeType);
    return UI_Config::PlaySound(path, m_PlaySound_Obj.Get(), 1);
}

AudioSource* FP_Music::OnPlay_LottoGift() {
    return Effect("SFX/UI Sounds/lottery_move", 0);
}
AudioSource* FP_Music::OnPlay_LottoGift_Award() {
    return Effect("SFX/UI Sounds/reward_001", 1);
}
AudioSource* FP_Music::OnPlay_OpenEquipGift() {
    return Effect("SFX/UI Sounds/reward_001", 1);
}
AudioSource* FP_Music::OnPlay_GameWin() {
    return Effect("SFX/UI Sounds/Win sound 11", 2);
}
AudioSource* FP_Music::OnPlay_GameFail() {
    return Effect("SFX/UI Sounds/Lose sound 7", 3);
}
AudioSource* FP_Music::OnPlay_UI_Click() {
    return Effect("SFX/UI Sounds/lottery_move", -1);
}
AudioSource* FP_Music::OnPlay_UI_Button_2() {
    return Effect("SFX/ui_button2", -1);
}

AudioSource* FP_Music::OnPlay_BGM_UI() {
    OnBGMInit();
    m_BGM = UI_Config::PlayMusic("SFX/bg_ui", m_PlaySound_Obj.Get(), true, 1);
    return m_BGM.Get();
}

AudioSource* FP_Music::OnPlay_BGM_Game() {
    OnBGMInit();
    // The upper bound is exclusive, so n is 1 to 4 and the last file is bg_game4.
    int n = Random::Range(1, 5);
    m_BGM =
        UI_Config::PlayMusic("SFX/bg_game" + std::to_string(n), m_PlaySound_Obj.Get(), false, 0.6f);
    return m_BGM.Get();
}

AudioSource* FP_Music::OnPlay_Sound(const std::shared_ptr<AudioClip>& clip) {
    return UI_Config::PlaySound(clip, m_PlaySound_Obj.Get(), 1);
}

void FP_Music::OnBGMInit() {
    if (AudioSource* bgm = m_BGM.Get()) Destroy(bgm);
    // With the reference emptied, a later PlayBGM starts the menu music instead of the removed
    // source.
    m_BGM.Reset();
}

void FP_Music::ShopBGM() {
    if (AudioSource* bgm = m_BGM.Get()) bgm->Stop();
}

void FP_Music::PlayBGM() {
    if (AudioSource* bgm = m_BGM.Get())
        bgm->Play();
    else
        OnPlay_BGM_UI();
}

void FP_BtnSound::Start() {
    if (Button* b = gameObject()->GetComponent<Button>())
        b->onClick.AddListener(this, [this] { OnClick_PlaySound(); });
}

void FP_BtnSound::OnClick_PlaySound() {
    if (isShake) UI_Config::PlayShakeType(shakeType);
    if (FP_Music::instance) FP_Music::instance->OnPlay_Sound(audioClip);
}

}  // namespace game
