// UI_Config's sound and vibration primitives.
#include "engine/audio/audio.h"
#include "engine/device/device.h"
#include "engine/res/res.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"

namespace game {
using namespace engine;

namespace {

// Each call adds a new source, so sounds started on one object overlap instead of cutting each
// other off. obj is dereferenced without a test, so every caller must rule out null first.
AudioSource* StartSource(const std::shared_ptr<AudioClip>& clip, GameObject* obj, bool loop,
                         float volume) {
    AudioSource* source = obj->AddComponent<AudioSource>();
    source->SetVolume(volume);
    source->SetClip(clip);
    source->SetLoop(loop);
    source->Play();
    return source;
}

// A missing sound is logged here once per request and comes back as null, which both callers turn
// into a null source.
std::shared_ptr<AudioClip> ClipAt(const std::string& path) {
    auto clip = Resources::Load<AudioClip>(path);
    if (!clip) Log::Error("sound \"", path, "\" is missing from the assets");
    return clip;
}

}  // namespace

AudioSource* UI_Config::PlaySound(const std::shared_ptr<AudioClip>& clip, GameObject* obj,
                                  float volume) {
    // The null test on clip must come before its length is read below; it also catches a failed
    // load handed over by the path overload.
    if (!UserData::IsOpenSound() || !clip || !obj) return nullptr;
    AudioSource* source = StartSource(clip, obj, false, volume);
    // Removed once the sound has played, even if its object is hidden meanwhile.
    Destroy(source, clip->length());
    return source;
}

AudioSource* UI_Config::PlaySound(const std::string& path, GameObject* obj, float volume) {
    // Tested before the load, so with sound off no asset is read and no missing sound is logged.
    if (!UserData::IsOpenSound() || !obj) return nullptr;
    return PlaySound(ClipAt(path), obj, volume);
}

AudioSource* UI_Config::PlayMusic(const std::string& path, GameObject* obj, bool isLoop,
                                  float volume) {
    if (!UserData::IsOpenSound() || !obj) return nullptr;
    auto clip = ClipAt(path);
    if (!clip) return nullptr;
    // No removal is scheduled here, unlike in PlaySound, so even music that does not loop leaves
    // its source on obj. A caller that wants to stop or remove it must keep the returned pointer.
    return StartSource(clip, obj, isLoop, volume);
}

void UI_Config::IsPauseSound_True() {
    Audio::SetMasterVolume(0);
    Time::setTimeScale(0);
}

void UI_Config::IsPauseSound_False() {
    // With sound off the volume stays where IsPauseSound_True left it, at 0.
    if (UserData::IsOpenSound()) Audio::SetMasterVolume(1);
    // Outside the sound test, so a player with sound off does not stay frozen after the advert.
    // The scale becomes 1, not whatever it was before the pause.
    Time::setTimeScale(1);
}

// The switch is read once, before the dispatch; the PlayShake_ functions do not read it
// themselves. For example, type 3 reaches PlayShake_Success and plays HapticKind::Success.
void UI_Config::PlayShakeType(int type) {
    if (!UserData::IsOpenShake()) return;
    switch (type) {
        case 0:
            // The one kind that uses the device's plain vibration instead of a haptic kind.
            Device::Vibrate();
            break;
        case 1:
            PlayShake_Vibrate();
            break;
        case 2:
            PlayShake_Selection();
            break;
        case 3:
            PlayShake_Success();
            break;
        case 4:
            PlayShake_Warning();
            break;
        case 5:
            PlayShake_Failure();
            break;
        case 6:
            PlayShake_LightImpact();
            break;
        case 7:
            PlayShake_MediumImpact();
            break;
        case 8:
            PlayShake_HeavyImpact();
            break;
        default:
            break;
    }
}

void UI_Config::PlayShake_Vibrate() {
    Device::PlayHaptic(HapticKind::Default);
}
void UI_Config::PlayShake_Selection() {
    Device::PlayHaptic(HapticKind::Selection);
}
void UI_Config::PlayShake_Success() {
    Device::PlayHaptic(HapticKind::Success);
}
void UI_Config::PlayShake_Warning() {
    Device::PlayHaptic(HapticKind::Warning);
}
void UI_Config::PlayShake_Failure() {
    Device::PlayHaptic(HapticKind::Failure);
}
void UI_Config::PlayShake_LightImpact() {
    Device::PlayHaptic(HapticKind::Light);
}
void UI_Config::PlayShake_MediumImpact() {
    Device::PlayHaptic(HapticKind::Medium);
}
void UI_Config::PlayShake_HeavyImpact() {
    Device::PlayHaptic(HapticKind::Heavy);
}

}  // namespace game
