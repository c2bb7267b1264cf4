// The analytics settings reader over arbitrary text: a refusal never quotes the developer key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/services/statistic_data.h"

namespace {

// The first bytes between the quotes of "appKey": "..." (what a leak would show), or "" when
// the input has no such member or its value reads like plain words (which messages may hold).
std::string KeyPrefix(const std::string& text) {
    size_t at = text.find("\"appKey\"");
    if (at == std::string::npos) return "";
    at += 8;
    auto skipSpace = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
    };
    skipSpace();
    if (at >= text.size() || text[at] != ':') return "";
    ++at;
    skipSpace();
    if (at >= text.size() || text[at] != '"') return "";
    std::string key;
    bool words = true;
    for (size_t i = at + 1; i < text.size() && text[i] != '"' && key.size() < 12; ++i) {
        key += text[i];
        words = words && ((text[i] >= 'a' && text[i] <= 'z') || text[i] == ' ');
    }
    return words ? "" : key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        game::ParseStatisticSettings(text, "F.json");
    } catch (const game::ContentError& e) {
        fuzz::CheckMessage(e.Line());
        std::string key = KeyPrefix(text);
        if (key.size() >= 10 && e.Line().find(key) != std::string::npos)
            fuzz::Broken("a message quotes the developer key", e.Line());
    }
    return 0;
}
