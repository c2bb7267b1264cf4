/*
 * Cuts slash-separated text into pieces and reads a piece strictly as an integer.
 */
#include "game/world/slash_list.h"

#include <charconv>

namespace game {

std::vector<std::string> SplitSlash(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t slash = text.find('/', start);
        if (slash == std::string_view::npos) {
            // The tail is a piece even when empty: "2/" gives "2" and "".
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

std::optional<int> ParseDecimal(std::string_view piece) {
    if (piece.empty()) return std::nullopt;
    int value = 0;
    const char* begin = piece.data();
    const char* end = begin + piece.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // "12a" parses as 12 but stops short of end, so it is rejected; overflow sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace game
