// Audio on SDL2_mixer: the device (with the dummy-driver fallback), clips and sources.
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/res/res.h"

namespace engine {
namespace fs = std::filesystem;

struct AudioClip::Impl {
    Mix_Chunk* chunk = nullptr;
};

namespace {

// More channels than this means sounds are being started and never stopped.
constexpr int kMaxMixChannels = 1024;

struct AudioState {
    bool open = false;
    std::string driver;
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 2;
    float master = 1;
    // Which play owns each mixing channel: a channel that has finished and been taken by another
    // sound no longer belongs to the source that started it there.
    std::vector<uint64_t> owner;
    uint64_t nextPlayId = 1;
    std::vector<fs::path> extraFolders;
    bool warnedClosed = false;
    // The app's pause: the channels it held, to let go of on resume (and no others).
    bool paused = false;
    std::vector<int> held;
    bool heldMusic = false;
    // A device that Shutdown left running, silent, for the next Setup to close.
    bool lingering = false;
};

AudioState& A() {
    static AudioState a;
    return a;
}

int MixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool OpenDevice(const AudioConfig& c) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(c.frequency, MIX_DEFAULT_FORMAT, c.outputChannels, c.chunkSamples) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// A free mixing channel at volume `vol` playing `chunk`; more channels are added when all are busy.
int StartChannel(Mix_Chunk* chunk, int loops, float vol, uint64_t& playId) {
    AudioState& a = A();
    int free = -1;
    // A paused channel still reports playing, so it is never taken from its source here.
    for (int i = 0; i < int(a.owner.size()) && free < 0; ++i)
        if (!Mix_Playing(i)) free = i;
    if (free < 0) {
        const int have = int(a.owner.size());
        if (have >= kMaxMixChannels) {
            Log::Warning("Audio: all ", have, " mixing channels are busy; the sound is dropped");
            return -1;
        }
        const int want = std::min(kMaxMixChannels, std::max(8, have * 2));
        a.owner.resize(size_t(Mix_AllocateChannels(want)), 0);
        free = have;
    }
    Mix_Volume(free, MixVolume(vol));
    if (Mix_PlayChannel(free, chunk, loops) < 0) {
        Log::Warning("Audio: cannot play a sound: ", Mix_GetError());
        return -1;
    }
    if (a.paused) {  // a sound started while the app is away waits for it too
        Mix_Pause(free);
        a.held.push_back(free);
    }
    playId = a.nextPlayId++;
    a.owner[size_t(free)] = playId;
    return free;
}

// ALSA's library prints its own complaints to stderr (a dozen lines when there is no sound
// card) as SDL probes it. Its error handler is made silent before any probe; our one line says
// what happened instead. The library is the one SDL loads, and our reference keeps it loaded,
// so the handler stays in place.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;  // no ALSA here: nothing to quiet
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(IgnoreAlsaError);
        return true;
    }();
    (void)done;
}

// Closing a device joins SDL's mixing thread, which first sleeps out its current chunk and then
// two more to let the output drain (about 70 ms at the default chunk).
void CloseDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    A().lingering = false;
}

bool CheckOpen(const char* what) {
    if (A().open) return true;
    if (!A().warnedClosed) {
        Log::Warning("Audio: ", what, " while audio is not set up (Audio::Setup); nothing plays");
        A().warnedClosed = true;
    }
    return false;
}

}  // namespace

// ---- Audio ----

bool Audio::Setup(const AudioConfig& config) {
    if (A().open) Shutdown();
    if (A().lingering) CloseDevice();
    AudioState& a = A();
    a.master = std::clamp(config.masterVolume, 0.0f, 1.0f);
    a.extraFolders = config.extraSoundFolders;
    a.warnedClosed = false;
    // The driver choice of an earlier Setup (silence, or the fallback below) does not carry over.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (config.silent)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    else
        QuietAlsa();
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning("Audio: no OGG decoder (", Mix_GetError(), "); WAV sounds still play");

    if (!OpenDevice(config)) {
        // No sound card, or none we may use: the dummy driver consumes the mix in real time, so
        // everything else (lengths, playing state, channels) behaves exactly as with a device.
        Log::Info("Audio: no sound device (", SDL_GetError(),
                  "); playing on the silent dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice(config)) {
            Log::Error("Audio: not even the dummy driver opens (", SDL_GetError(),
                       "); the game runs without sound");
            return false;
        }
    }
    Uint16 format = 0;
    Mix_QuerySpec(&a.frequency, &format, &a.channels);
    a.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    a.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    a.owner.assign(size_t(Mix_AllocateChannels(std::clamp(config.mixChannels, 1, kMaxMixChannels))),
                   0);
    a.open = true;
    Mix_MasterVolume(MixVolume(a.master));
    Resources::SetLoader<AudioClip>(&AudioClip::LoadResource);
    Log::Info("Audio: ", a.driver, " at ", a.frequency, " Hz, ", a.channels, " channel(s)");
    return true;
}

void Audio::Shutdown() {
    AudioState& a = A();
    if (!a.open) return;
    // Nothing sounds any more, but the device stays open, mixing silence: closing it would make
    // quitting wait for SDL's mixing thread (CloseDevice). The next Setup closes it; at the end
    // of the process the operating system does. Clips freed meanwhile still find the mixer.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    a.paused = false;
    a.held.clear();
    a.heldMusic = false;
    a.lingering = true;
    a.open = false;
    a.driver.clear();
    a.owner.clear();
}

bool Audio::IsOpen() {
    return A().open;
}
std::string Audio::DriverName() {
    return A().driver;
}

void Audio::SetMasterVolume(float volume) {
    A().master = std::clamp(volume, 0.0f, 1.0f);
    if (A().open) Mix_MasterVolume(MixVolume(A().master));
}

float Audio::masterVolume() {
    return A().master;
}
int Audio::ChannelCount() {
    return int(A().owner.size());
}

void Audio::SetPaused(bool paused) {
    AudioState& a = A();
    if (paused == a.paused) return;
    a.paused = paused;
    if (!a.open) return;
    if (paused) {
        a.held.clear();
        for (int i = 0; i < int(a.owner.size()); ++i)
            if (Mix_Playing(i) && !Mix_Paused(i)) {
                Mix_Pause(i);
                a.held.push_back(i);
            }
        a.heldMusic = Mix_PlayingMusic() && !Mix_PausedMusic();
        if (a.heldMusic) Mix_PauseMusic();
    } else {
        for (int i : a.held) Mix_Resume(i);
        a.held.clear();
        if (a.heldMusic) Mix_ResumeMusic();
        a.heldMusic = false;
    }
}

bool Audio::isPaused() {
    return A().paused;
}

int Audio::PlayingChannelCount() {
    if (!A().open) return 0;
    int n = 0;
    for (int i = 0; i < int(A().owner.size()); ++i)
        if (Mix_Playing(i) && !Mix_Paused(i)) ++n;
    return n;
}

// ---- AudioClip ----

AudioClip::AudioClip() : impl_(std::make_unique<Impl>()) {}

AudioClip::~AudioClip() {
    // Freeing a chunk halts every channel still playing it.
    if (impl_->chunk) Mix_FreeChunk(impl_->chunk);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const fs::path& file) {
    if (!A().open) {
        Log::Error("AudioClip: cannot load ", file.string(),
                   ": audio is not set up (Audio::Setup)");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        Log::Error("AudioClip: cannot load ", file.string(), ": ", Mix_GetError());
        return nullptr;
    }
    // A sound converted to the device's rate and channels keeps the converter's working buffer,
    // many times the size of the sound (16 times for 22 kHz mono played as 44.1 kHz stereo):
    // the clip keeps only the samples.
    if (chunk->allocated && chunk->alen > 0)
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen))
            chunk->abuf = static_cast<Uint8*>(fitted);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->impl_->chunk = chunk;
    const AudioState& a = A();
    const double bytesPerSecond = double(a.frequency) * a.channels * a.bytesPerSample;
    clip->length_ = bytesPerSecond > 0 ? float(chunk->alen / bytesPerSecond) : 0.0f;
    clip->name_ = file.string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    if (!Resources::IsSafePath(resourcePath)) {
        Log::Error("AudioClip: refused sound path \"", resourcePath,
                   "\" (it must stay inside the assets)");
        return nullptr;
    }
    std::optional<fs::path> file = Resources::ResolveFile(resourcePath, {".wav", ".ogg"});
    for (size_t i = 0; !file && i < A().extraFolders.size(); ++i) {
        std::error_code ec;
        const fs::path folder = fs::weakly_canonical(A().extraFolders[i], ec);
        for (const char* ext : {".wav", ".ogg"}) {
            const fs::path f = fs::weakly_canonical(folder / (resourcePath + ext), ec);
            // The path is checked safe above; a link inside the folder must not lead out of it.
            auto rel = f.lexically_relative(folder);
            if (!ec && fs::is_regular_file(f, ec) && !rel.empty() && *rel.begin() != "..") {
                file = f;
                break;
            }
        }
    }
    if (!file) {
        Log::Error("AudioClip: no sound resource \"", resourcePath,
                   "\" (no .wav or .ogg file of that name)");
        return nullptr;
    }
    auto clip = LoadFile(*file);
    if (clip) clip->name_ = resourcePath;
    return clip;
}

// ---- AudioSource ----

AudioSource::~AudioSource() {
    Halt(main_);
    for (Voice& v : oneShots_) Halt(v);
}

bool AudioSource::Sounding(const Voice& v) {
    const AudioState& a = A();
    if (!a.open || v.channel < 0 || size_t(v.channel) >= a.owner.size()) return false;
    if (a.owner[size_t(v.channel)] != v.playId) return false;
    return Mix_Playing(v.channel) && !Mix_Paused(v.channel);
}

void AudioSource::Halt(Voice& v) {
    AudioState& a = A();
    if (a.open && v.channel >= 0 && size_t(v.channel) < a.owner.size() &&
        a.owner[size_t(v.channel)] == v.playId) {
        Mix_HaltChannel(v.channel);
        a.owner[size_t(v.channel)] = 0;
    }
    v = {};
}

void AudioSource::PruneOneShots() {
    std::erase_if(oneShots_, [](const Voice& v) {
        const AudioState& a = A();
        return !a.open || v.channel < 0 || a.owner[size_t(v.channel)] != v.playId ||
               !Mix_Playing(v.channel);
    });
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Sounding(main_) || paused_) Mix_Volume(main_.channel, MixVolume(volume_));
    PruneOneShots();
    for (const Voice& v : oneShots_) Mix_Volume(v.channel, MixVolume(volume_ * v.scale));
}

void AudioSource::Play() {
    Halt(main_);
    paused_ = false;
    if (!clip_) {
        Log::Warning(DebugName(), ": Play without a clip");
        return;
    }
    if (!isActiveAndEnabled() || !CheckOpen("Play")) return;
    main_.channel = StartChannel(clip_->impl().chunk, loop_ ? -1 : 0, volume_, main_.playId);
    if (main_.channel >= 0) main_.clip = clip_;
}

void AudioSource::Stop() {
    Halt(main_);
    paused_ = false;
    for (Voice& v : oneShots_) Halt(v);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!Sounding(main_)) return;
    Mix_Pause(main_.channel);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    const AudioState& a = A();
    if (a.open && main_.channel >= 0 && a.owner[size_t(main_.channel)] == main_.playId)
        Mix_Resume(main_.channel);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning(DebugName(), ": PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled() || !CheckOpen("PlayOneShot")) return;
    PruneOneShots();
    Voice v;
    v.scale = std::clamp(volumeScale, 0.0f, 1.0f);
    v.channel = StartChannel(clip->impl().chunk, 0, volume_ * v.scale, v.playId);
    if (v.channel < 0) return;
    v.clip = clip;
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    if (Sounding(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const Voice& v) { return Sounding(v); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
