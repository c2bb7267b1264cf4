// One content table reader (SS_FUZZ_TABLE names the container) over arbitrary text: it returns
// a table or throws ContentError with a short one-line message; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/tables/game_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto table = game::GameTools::parseJson<game::SS_FUZZ_TABLE>(text, "T.json");
        if (!table) fuzz::Broken("a table read as nothing", "");
    } catch (const game::ContentError& e) {
        fuzz::CheckMessage(e.Line());
    }
    return 0;
}
