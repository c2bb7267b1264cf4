#pragma once
// Audio: sound clips, sources that play them on objects, and the master volume.
//
//   Audio::Setup({});                                      // once, at start-up
//   auto clip = Resources::Load<AudioClip>("SFX/ui_button2");  // assets/SFX/ui_button2.wav|.ogg
//   auto* src = obj->AddComponent<AudioSource>();
//   src->SetClip(clip); src->Play();                       // or src->PlayOneShot(clip, 0.5f)
//
// Where no sound device opens (a server, CI, a machine without a sound card) the mixer runs on
// SDL's dummy driver: everything plays in real time, silently, so the game never fails to start
// for want of a sound card. The SDL_mixer objects stay inside this module.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {

struct AudioConfig {
    /// Output sample rate in hertz. = 44100
    int frequency = 44100;
    /// Output channels: 1 mono, 2 stereo. = 2
    int outputChannels = 2;
    /// Samples per mixing chunk: smaller answers faster and costs more. = 1024
    int chunkSamples = 1024;
    /// Mixing channels at the start; more are added whenever every one is busy. = 16
    int mixChannels = 16;
    /// Master volume 0..1. = 1
    float masterVolume = 1.0f;
    /// Folders searched for sound resources after the assets folder (generated sounds). = none
    std::vector<std::filesystem::path> extraSoundFolders;
    /// Plays on the silent dummy driver without looking for a sound card (sessions with no
    /// window, tests). A driver named in the process environment still wins. = false
    bool silent = false;
};

class Audio {
public:
    /// Opens the sound device (or the dummy driver when none opens) and registers the AudioClip
    /// loader with Resources. Returns false only when not even the dummy driver opens; sounds then
    /// report lengths of zero and play nothing, with one log line.
    static bool Setup(const AudioConfig& config = {});
    /// Stops every sound; nothing plays or loads until the next Setup. Returns at once: the device
    /// is left open and silent, and closed by the next Setup (or the end of the process), because
    /// closing it waits tens of milliseconds for the mixing thread.
    static void Shutdown();
    static bool IsOpen();
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy"…), empty when closed.
    static std::string DriverName();

    /// Volume of everything, 0..1 (values outside are clamped). = 1
    static void SetMasterVolume(float volume);
    static float masterVolume();
    /// Holds every sound where it is (true) and lets them go on (false): the app's pause while
    /// the player is away. Sounds that a source paused itself stay paused on resume.
    static void SetPaused(bool paused);
    static bool isPaused();
    /// Mixing channels allocated, and how many of them are sounding now (diagnostics, tests).
    static int ChannelCount();
    static int PlayingChannelCount();
};

/// A decoded sound, ready to play. Shared between sources.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Decodes a WAV or OGG file. Null, with a log line naming the file and the reason, when it
    /// cannot be read or decoded, or the audio is not set up.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    /// The clip of a sound resource ("SFX/UI Sounds/reward_001" → assets/SFX/UI
    /// Sounds/reward_001.wav or .ogg, then the extra sound folders). Null with a log line when
    /// there is none.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& resourcePath);

    /// Duration in seconds.
    float length() const { return length_; }
    /// The resource path or file it came from.
    const std::string& name() const { return name_; }

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    AudioClip();
    std::unique_ptr<Impl> impl_;
    float length_ = 0;
    std::string name_;
};

/// Plays clips on its object. Disabling or destroying it stops everything it plays.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The clip that Play starts. = null
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    /// Volume 0..1 (clamped), applied at once to what is playing. = 1
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// Whether Play repeats the clip until stopped. = false
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// Start the clip when the source is first enabled. = false
    bool playOnAwake = false;

    /// Starts the clip from the beginning (restarting it if it plays already).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Holds the clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// Plays `clip` once at volume × volumeScale, alongside anything else this source plays. Any
    /// number of one-shots may overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// The clip or a one-shot is sounding (a paused clip is not).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // One sound in play on one mixing channel; the clip is held while the channel reads it.
    struct Voice {
        int channel = -1;
        uint64_t playId = 0;
        float scale = 1;
        std::shared_ptr<AudioClip> clip;
    };
    static bool Sounding(const Voice& v);
    static void Halt(Voice& v);
    void PruneOneShots();
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
