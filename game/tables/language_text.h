#pragma once
// The reader of language files: one key=value entry per line.
#include <string>
#include <utility>
#include <vector>

namespace game {

using LanguageLines = std::vector<std::pair<std::string, std::string>>;

/// Parses a language file: one key=value entry per line, split at the first "="; keys and values
/// exactly as written. The empty piece after a final line feed is no line and is ignored; any
/// other line without "=" (an empty one included) is an error naming the line. An empty file,
/// and one that is not valid UTF-8, are errors too (they would show blank or broken glyphs).
/// Throws ContentError.
LanguageLines ParseLanguageText(const std::string& text, const std::string& file);

/// Reads and parses the language file at `path` ("Language/English"). Throws ContentError.
LanguageLines ReadLanguageFile(const std::string& path);

/// The offset of the first byte that breaks UTF-8 (a bad lead or continuation byte, an
/// overlong form, a surrogate, a sequence cut short), or npos when `text` is valid.
size_t FirstInvalidUtf8(const std::string& text);

}  // namespace game
