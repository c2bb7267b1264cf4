#include "game/tables/content_error.h"

#include "engine/res/res.h"

namespace game {
namespace {

std::string Compose(const std::string& file, const std::string& where, const std::string& field,
                    const std::string& message) {
    std::string line = file;
    if (!where.empty()) line += ": " + where;
    if (!field.empty()) line += ": field \"" + field + "\"";
    line += ": " + message;
    return line;
}

}  // namespace

ContentError::ContentError(ContentErrorId id_, std::string file_, std::string where_,
                           std::string field_, std::string message_)
    : std::runtime_error(Compose(file_, where_, field_, message_)),
      id(id_),
      file(std::move(file_)),
      where(std::move(where_)),
      field(std::move(field_)),
      message(std::move(message_)) {}

std::string ResourceFileName(const std::string& resourcePath, const std::string& missingExtension) {
    const auto& assets = engine::Resources::AssetsDir();
    for (const char* ext : {".json", ".txt", ""}) {
        if (auto file = engine::Resources::ResolveFile(resourcePath, {ext}))
            return (assets / (resourcePath + ext)).generic_string();
    }
    return (assets / (resourcePath + missingExtension)).generic_string();
}

}  // namespace game
