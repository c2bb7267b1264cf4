// The language file reader over arbitrary bytes: entries, or a short one-line refusal; what it
// accepts is non-empty valid UTF-8 with an "=" on every line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/tables/content_error.h"
#include "game/tables/language_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        game::LanguageLines lines = game::ParseLanguageText(text, "L.txt");
        if (text.empty() || game::FirstInvalidUtf8(text) != std::string::npos)
            fuzz::Broken("accepted an empty or broken file", text);
        size_t bytes = 0;
        for (const auto& [key, value] : lines) bytes += key.size() + value.size() + 2;
        if (bytes < text.size() || bytes > text.size() + 1)
            fuzz::Broken("entries do not add up to the text", text);
    } catch (const game::ContentError& e) {
        fuzz::CheckMessage(e.Line());
    }
    return 0;
}
