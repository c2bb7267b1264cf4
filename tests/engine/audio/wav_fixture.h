/*
 * Synthesizes a 440 Hz sine into a WAV file and hands out scratch folders.
 */
#pragma once
// Writes small test tones as WAV files (16-bit PCM mono).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace engine::test {

inline void WriteTone(const std::filesystem::path& file, float seconds, int rate = 22050) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t n = uint32_t(seconds * float(rate));
    std::ofstream out(file, std::ios::binary);
    // Copies the value's bytes in host order, which matches the little-endian fields of WAV on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 36 bytes of header remain, plus two per sample.
    // One second at 22050 Hz gives 36 + 44100 = 44136.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i)
        u16(uint16_t(int16_t(3000 * std::sin(6.2831853 * 440.0 * i / rate))));
}

/// A fresh folder for one test's files.
inline std::filesystem::path TempFolder(const std::string& name) {
    // The process id keeps parallel runs apart; a second call with the same name in one process
    // empties the folder again.
    auto dir =
        std::filesystem::temp_directory_path() / ("ss-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace engine::test
