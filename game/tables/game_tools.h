#pragma once
// GameTools: the readers of packaged text resources through which every content table and
// language file is loaded.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/content_error.h"
#include "game/tables/content_records.h"

namespace game {

class GameTools {
public:
    /// Loads the table resource at `path` (e.g. "Config/LevelConfig") and maps it onto a new T.
    /// T is one of the eight content containers. Throws ContentError when the resource is
    /// missing, is not JSON, or a record has a missing, unknown or wrongly typed field.
    template <typename T>
    static std::shared_ptr<T> readJson(const std::string& path);
    /// The same over text already read; `file` names it in messages.
    template <typename T>
    static std::shared_ptr<T> parseJson(const std::string& text, const std::string& file);

    /// The whole text of the resource at `path`. Throws ContentError (Missing) when absent.
    static std::string readTxt(const std::string& path);

    /// Splits a "/" list of decimal integers: "3/0/-1" → {3, 0, -1}, "" → {}. Nothing when a
    /// piece is empty, not a plain decimal integer, or outside 32 bits.
    static std::optional<std::vector<int>> SplitInts(std::string_view list);
};

extern template std::shared_ptr<LanguageConfig> GameTools::readJson<LanguageConfig>(
    const std::string&);
extern template std::shared_ptr<LevelConfig> GameTools::readJson<LevelConfig>(const std::string&);
extern template std::shared_ptr<TargetConfig> GameTools::readJson<TargetConfig>(const std::string&);
extern template std::shared_ptr<ClueConfig> GameTools::readJson<ClueConfig>(const std::string&);
extern template std::shared_ptr<WeaponConfig> GameTools::readJson<WeaponConfig>(const std::string&);
extern template std::shared_ptr<ScopeConfig> GameTools::readJson<ScopeConfig>(const std::string&);
extern template std::shared_ptr<PendantConfig> GameTools::readJson<PendantConfig>(
    const std::string&);
extern template std::shared_ptr<GiftConfig> GameTools::readJson<GiftConfig>(const std::string&);
extern template std::shared_ptr<LanguageConfig> GameTools::parseJson<LanguageConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<LevelConfig> GameTools::parseJson<LevelConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<TargetConfig> GameTools::parseJson<TargetConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<ClueConfig> GameTools::parseJson<ClueConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<WeaponConfig> GameTools::parseJson<WeaponConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<ScopeConfig> GameTools::parseJson<ScopeConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<PendantConfig> GameTools::parseJson<PendantConfig>(const std::string&,
                                                                        const std::string&);
extern template std::shared_ptr<GiftConfig> GameTools::parseJson<GiftConfig>(const std::string&,
                                                                        const std::string&);

}  // namespace game
