// art_pack: draws the interface art once and writes it as the pack a start reads
// (game/art/packed_art.h), so that the game need not draw it.
//
//   art_pack OUT_DIR    writes OUT_DIR/UI/InterfaceArt.pack
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/art/interface_art.h"
#include "game/art/packed_art.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: art_pack OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(argv[1]) / game::art::kPackedArtFile;
    std::string error;
    if (!game::art::WritePackedArt(file, game::art::InterfaceArtPaths(),
                                   game::art::DrawInterfaceArt(), error)) {
        std::fprintf(stderr, "art_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
