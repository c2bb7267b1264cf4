// The analytics settings reader over arbitrary text: a refusal never quotes the developer key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz/fuzz_checks.h"
#include "game/services/statistic_data.h"

namespace {

// Where the value of "appKey": "..." starts and ends in `text` (empty when there is none).
std::pair<size_t, size_t> KeyValue(const std::string& text) {
    size_t at = text.find("\"appKey\"");
    if (at == std::string::npos) return {0, 0};
    at += 8;
    auto skipSpace = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
    };
    skipSpace();
    if (at >= text.size() || text[at] != ':') return {0, 0};
    ++at;
    skipSpace();
    if (at >= text.size() || text[at] != '"') return {0, 0};
    size_t end = at + 1;
    while (end < text.size() && text[end] != '"' && end - at <= 12) ++end;
    return {at + 1, end};
}

// The same text with every letter and digit of [from, to) changed to another of its kind: the
// JSON reads the same, only the key's characters differ.
std::string OtherKey(std::string text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        char& c = text[i];
        if (c >= 'a' && c <= 'z') c = char('a' + (c - 'a' + 1) % 26);
        else if (c >= 'A' && c <= 'Z') c = char('A' + (c - 'A' + 1) % 26);
        else if (c >= '0' && c <= '9') c = char('0' + (c - '0' + 1) % 10);
    }
    return text;
}

std::string Refusal(const std::string& text) {
    try {
        game::ParseStatisticSettings(text, "F.json");
    } catch (const game::ContentError& e) {
        fuzz::CheckMessage(e.Line());
        return e.Line();
    }
    return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string refusal = Refusal(text);
    auto [from, to] = KeyValue(text);
    if (refusal.empty() || to - from < 6) return 0;
    // A message that quotes the key follows it when only the key's characters change; one that
    // merely happens to hold the same characters does not.
    const std::string other = OtherKey(text, from, to);
    const std::string key = text.substr(from, to - from), otherKey = other.substr(from, to - from);
    if (key != otherKey && refusal.find(key) != std::string::npos &&
        Refusal(other).find(otherKey) != std::string::npos)
        fuzz::Broken("a message quotes the developer key", refusal);
    return 0;
}
