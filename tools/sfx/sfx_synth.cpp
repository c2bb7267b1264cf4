// sfx_synth: writes every sound of the game as a WAV file (16-bit PCM mono), synthesised here.
//
//   sfx_synth OUT_DIR    writes OUT_DIR/<resource path>.wav for each sound
//   sfx_synth --list     prints the resource paths
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/sfx/sounds.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: sfx_synth OUT_DIR | --list\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const auto& s : sfx::AllSounds()) std::printf("%s\n", s.path.c_str());
        return 0;
    }
    const std::filesystem::path out = argv[1];
    int failed = 0;
    for (const auto& s : sfx::AllSounds()) {
        const sfx::Buffer b = s.make();
        if (!sfx::WriteWav(out / (s.path + ".wav"), b)) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
