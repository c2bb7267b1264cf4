/*
 * Turns a language file into key and value pairs in file order. ReadLanguageFile fetches the text
 * and ParseLanguageText refuses it when empty, then checks the encoding as a whole before
 * splitting lines, so the line messages only ever quote valid UTF-8.
 */
#include "game/tables/language_text.h"

#include "engine/core/core.h"
#include "game/tables/content_error.h"
#include "game/tables/game_tools.h"

namespace game {

// Returns the index of the first byte of the bad sequence, even when a later byte in it is the
// wrong one, or npos when the text is valid.
size_t FirstInvalidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // `min` is the smallest code point that needs this length. It exposes overlong forms: C0
        // 80 decodes to 0, below 0x80, and is refused.
        uint32_t cp, min;
        if ((c >> 5) == 0x6) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c >> 4) == 0xE) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c >> 3) == 0x1E) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            // A continuation byte with no lead, or a lead of F8 or above.
            return i;
        }
        // The sequence is cut off by the end of the text; this also keeps the loop below within
        // bounds.
        if (i + len > text.size()) return i;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Also refuses the surrogate range and anything past the last Unicode code point.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string::npos;
}

LanguageLines ParseLanguageText(const std::string& text, const std::string& file) {
    if (text.empty())
        throw ContentError(ContentErrorId::BadText, file, "", "",
                           "the file is empty; every label of the language would be blank");
    if (size_t bad = FirstInvalidUtf8(text); bad != std::string::npos) {
        int line = 1, column = 1;
        for (size_t i = 0; i < bad; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                // Continuation bytes do not advance the column, so it counts characters: a bad
                // byte after "aé" is at column 3.
                ++column;
            }
        }
        throw ContentError(ContentErrorId::BadText, file, line, column,
                           "not valid UTF-8 (save the file as UTF-8)");
    }
    LanguageLines lines;
    size_t start = 0;
    int number = 1;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // A text file's last line ends with a line feed: the empty piece after it is no line.
        if (end == std::string::npos && start == text.size()) break;
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw ContentError(ContentErrorId::BadLine, file, number, 0,
                               line.empty() || line == "\r"
                                   ? "empty line; every line must be key=value"
                                   : "no \"=\" in " + engine::Excerpt(line) +
                                         "; every line must be key=value");
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        // A last line without a line feed has been stored by now and ends the loop.
        if (end == std::string::npos) break;
        start = end + 1;
        ++number;
    }
    return lines;
}

LanguageLines ReadLanguageFile(const std::string& path) {
    return ParseLanguageText(GameTools::readTxt(path), ResourceFileName(path, ".txt"));
}

}  // namespace game
