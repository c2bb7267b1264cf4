#pragma once
// The "/"-separated lists of the content, read as text pieces or as decimal integers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Splits on "/": "2/0/1" → {"2", "0", "1"}, "a//b" → {"a", "", "b"}; the empty text has no
/// pieces.
std::vector<std::string> SplitSlash(std::string_view text);

/// A piece read as a plain decimal 32-bit integer ("-3", "12"); nothing for anything else.
std::optional<int> ParseDecimal(std::string_view piece);

}  // namespace game
