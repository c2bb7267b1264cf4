/*
 * Composes the text of a content error once, at construction, and keeps it in the exception base,
 * from which Line() later returns it. The separate fields hold the same facts for code that needs
 * them individually.
 */
#include "game/tables/content_error.h"

#include "engine/core/core.h"
#include "engine/res/res.h"

namespace game {
namespace {

// Empty parts are skipped together with their separators. The field name is shortened because it
// may be a key taken from the content itself.
std::string Compose(const std::string& file, const std::string& where, const std::string& field,
                    const std::string& message) {
    std::string line = file;
    if (!where.empty()) line += ": " + where;
    if (!field.empty()) line += ": field " + engine::Excerpt(field, 60);
    line += ": " + message;
    return line;
}

std::string At(const std::string& file, int line, int column) {
    std::string at = file + ":" + std::to_string(line);
    if (column > 0) at += ":" + std::to_string(column);
    return at;
}

// Resource paths come from content and from the profile (the language name): a path longer
// than any real one, or with a line break in it, is shown as an excerpt.
constexpr size_t kLongestShownPath = 160;

}  // namespace

// The base is initialised first, so the text is composed before the parameters are moved into the
// members.
ContentError::ContentError(ContentErrorId id_, std::string file_, int line_, int column_,
                           std::string message_)
    : std::runtime_error(Compose(At(file_, line_, column_), "", "", message_)),
      id(id_),
      file(std::move(file_)),
      line(line_),
      column(column_),
      message(std::move(message_)) {}

ContentError::ContentError(ContentErrorId id_, std::string file_, std::string where_,
                           std::string field_, std::string message_)
    : std::runtime_error(Compose(file_, where_, field_, message_)),
      id(id_),
      file(std::move(file_)),
      where(std::move(where_)),
      field(std::move(field_)),
      message(std::move(message_)) {}

std::string ResourceFileName(const std::string& resourcePath, const std::string& missingExtension) {
    bool plain = resourcePath.size() <= kLongestShownPath;
    // Reading bytes as unsigned lets UTF-8 letters pass, while control characters and DEL fail.
    for (unsigned char c : resourcePath) plain = plain && c >= 0x20 && c != 0x7F;
    if (!plain) return "the resource " + engine::Excerpt(resourcePath, kLongestShownPath);
    const auto& assets = engine::Resources::AssetsDir();
    // The first match wins, so ".json" beats ".txt"; the empty extension covers a path that
    // already carries its own.
    for (const char* ext : {".json", ".txt", ""}) {
        if (auto file = engine::Resources::ResolveFile(resourcePath, {ext}))
            return (assets / (resourcePath + ext)).generic_string();
    }
    return (assets / (resourcePath + missingExtension)).generic_string();
}

}  // namespace game
