/*
 * Sounds are built by mixing functions of time into a float buffer, shaping that buffer in place
 * and writing it out as 16-bit PCM. Addition does not limit levels, so overlapping layers can
 * exceed 1 until Normalize or SoftClip brings them down; WriteWav cuts off whatever still does.
 * BandPass works apart from the buffer, one sample per call, carrying its history between calls.
 */
#include "tools/sfx/synth.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace sfx {

void Buffer::Add(double start, double duration, const std::function<double(double)>& fn,
                 bool wrap) {
    const long n = long(samples.size());
    const long first = long(std::floor(start * rate));
    const long count = long(std::ceil(duration * rate));
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap) {
            // The remainder keeps the sign of `at`, so a negative start needs the extra `n`: with
            // n = 100, -3 stays -3 and becomes 97.
            at %= n;
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        // Time comes from the unwrapped index, so a wrapped tail continues smoothly. Flooring
        // `first` can make the first t slightly negative: at rate 100, start 0.255 gives index 25
        // and t = -0.005.
        samples[size_t(at)] += float(fn(double(first + i) / rate - start));
    }
}

void Buffer::Normalize(double peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // Silence stays as it is, which also avoids dividing by zero.
    if (loudest <= 0) return;
    const float k = float(peak / loudest);
    for (float& s : samples) s *= k;
}

void Buffer::Fade(double in, double out) {
    const size_t n = samples.size();
    // Capped at the buffer length, so an overlong fade cannot index outside it.
    const size_t fin = std::min(n, size_t(in * rate)), fout = std::min(n, size_t(out * rate));
    for (size_t i = 0; i < fin; ++i) samples[i] *= float(i) / float(fin);
    for (size_t i = 0; i < fout; ++i) samples[n - 1 - i] *= float(i) / float(fout);
}

void Buffer::SoftClip(double knee) {
    for (float& s : samples) s = float(knee * std::tanh(s / knee));
}

void Buffer::HighPass(double hz, bool circular) {
    const double a = 1.0 / (1.0 + kTau * hz / rate);
    double prevIn = 0, prevOut = 0;
    // A loop's start follows its end: one pass to settle the filter, then the pass that counts.
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (float& s : samples) {
            const double out = a * (prevOut + s - prevIn);
            // Keep the input before the line below overwrites it, as the next step needs the
            // unfiltered value.
            prevIn = s;
            prevOut = out;
            if (pass == 1) s = float(out);
        }
    }
}

void Buffer::LowPass(double hz, bool circular) {
    const double a = 1.0 - std::exp(-kTau * hz / rate);
    double y = 0;
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (float& s : samples) {
            y += a * (s - y);
            if (pass == 1) s = float(y);
        }
    }
}

void BandPass::Set(double rate, double hz, double q) {
    // Stays below half the sample rate; at 44100 the ceiling is 19845 Hz.
    const double w = kTau * std::clamp(hz, 20.0, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    // The x1 coefficient of this form is zero, so it is left out. Past samples are untouched, so
    // retuning mid-sound keeps the filter's state.
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
}

double BandPass::Run(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

bool WriteWav(const std::filesystem::path& file, const Buffer& buffer) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "sfx_synth: cannot write %s\n", file.string().c_str());
        return false;
    }
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16),
                                    uint8_t(v >> 24)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        out.write(reinterpret_cast<const char*>(b), 2);
    };
    const uint32_t dataBytes = uint32_t(buffer.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size excludes its own first 8 bytes: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(buffer.rate));
    u32(uint32_t(buffer.rate) * 2);
    u16(2);   // bytes per frame
    u16(16);  // bits per sample
    out.write("data", 4);
    u32(dataBytes);
    for (float s : buffer.samples) {
        const long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
        u16(uint16_t(int16_t(v)));
    }
    // Closing flushes buffered data, so a late write error shows in the check below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "sfx_synth: writing %s failed\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace sfx
