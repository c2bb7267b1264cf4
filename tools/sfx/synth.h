#pragma once
// A tiny synthesiser for the game's sounds: oscillators, envelopes, filters, a note renderer and a
// WAV writer. Everything is deterministic: the same program writes the same bytes every time.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sfx {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

/// A mono buffer of samples in [-1, 1] at a sample rate.
struct Buffer {
    int rate = 44100;
    std::vector<float> samples;

    Buffer(int sampleRate, double seconds)
        : rate(sampleRate), samples(size_t(seconds * sampleRate + 0.5), 0.0f) {}
    size_t size() const { return samples.size(); }
    double seconds() const { return double(samples.size()) / rate; }
    /// Adds `fn(t)` for t in seconds from `start` over `duration` (clipped to the buffer); with
    /// `wrap` the part past the end is added at the start instead, for seamless loops.
    void Add(double start, double duration, const std::function<double(double)>& fn,
             bool wrap = false);
    /// Scales so that the loudest sample has magnitude `peak`.
    void Normalize(double peak);
    /// Fades in over `in` seconds and out over `out` seconds.
    void Fade(double in, double out);
    /// A gentle limiter: soft clipping above about `knee`.
    void SoftClip(double knee);
    /// Removes any constant offset and the lowest rumble (one-pole high-pass at `hz`). With
    /// `circular` the filter starts in the state the buffer's end leaves it in (for loops).
    void HighPass(double hz, bool circular = false);
    void LowPass(double hz, bool circular = false);
};

/// A repeatable noise source.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    /// Uniform in [-1, 1].
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }
    /// Uniform integer in [0, n).
    int Below(int n) { return int((Next() * 0.5 + 0.5) * n) % n; }

private:
    uint32_t state_;
};

/// A two-pole resonant band-pass (the RBJ cookbook form), run sample by sample.
class BandPass {
public:
    BandPass(double rate, double hz, double q) { Set(rate, hz, q); }
    void Set(double rate, double hz, double q);
    double Run(double x);

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Frequency in hertz of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

/// Exponential decay envelope with a short linear attack so that no note starts with a click.
inline double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// Attack, hold, release over a note of `length` seconds.
inline double Swell(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double e = 1;
    if (t < attack) e = t / attack;
    if (t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

/// Sum of the first odd harmonics: a soft, rounded square.
inline double SoftSquare(double phase) {
    return std::sin(phase) + std::sin(3 * phase) / 3 * 0.6 + std::sin(5 * phase) / 5 * 0.3;
}

/// Sum of the first harmonics: a soft saw for string-like tones.
inline double SoftSaw(double phase) {
    double s = 0;
    for (int k = 1; k <= 6; ++k) s += std::sin(k * phase) / k * (k == 1 ? 1.0 : 0.7);
    return s * 0.6;
}

inline double Triangle(double phase) {
    const double x = std::fmod(phase / kTau, 1.0);
    return 4 * std::abs(x - 0.5) - 1;
}

/// Writes 16-bit PCM mono WAV. Returns false (with a message on stderr) when the file cannot be
/// written.
bool WriteWav(const std::filesystem::path& file, const Buffer& buffer);

}  // namespace sfx
