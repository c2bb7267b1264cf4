/*
 * Holds the current content tables and answers lookups in them by linear search. A load runs in
 * three steps: ReadAll builds a full set aside, CheckTexts tries the language files that set
 * names, and Install makes the set current. A throw in the first two steps therefore leaves the
 * old tables in place. The row lookups go through RowsOf and First, so a table that is not loaded
 * answers null just as a missing row does.
 */
#include "game/tables/content_tables.h"

#include "engine/core/core.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/tables/game_tools.h"
#include "game/tables/language_text.h"
#include "game/tables/static_data.h"

namespace game {
namespace {

// Returns the address of the row inside the vector, not a copy. With duplicate keys the earlier
// row hides the later ones.
template <typename Row, typename Pred>
const Row* First(const std::vector<Row>* rows, Pred pred) {
    if (!rows) return nullptr;
    for (const Row& row : *rows)
        if (pred(row)) return &row;
    return nullptr;
}

// `member` is a pointer to the container's vector. An unloaded table gives null, which First
// accepts, so callers need no check of their own.
template <typename C, typename M>
auto* RowsOf(const std::shared_ptr<const C>& table, M member) {
    return table ? &((*table).*member) : nullptr;
}

}  // namespace

engine::GameObject* ObjTemplate::Instantiate(engine::Transform* parent) const {
    return engine::Instantiate(path, parent);
}

ContentTables::Loaded ContentTables::ReadAll() {
    Loaded t;
    // A throw here or further down drops the tables already read into `t`; nothing static is
    // touched.
    t.lang = GameTools::readJson<LanguageConfig>(StaticData::langUrl);
    t.level = GameTools::readJson<LevelConfig>(StaticData::LevelUrl);
    t.target = GameTools::readJson<TargetConfig>(StaticData::TargetUrl);
    t.clue = GameTools::readJson<ClueConfig>(StaticData::ClueUrl);
    t.weapon = GameTools::readJson<WeaponConfig>(StaticData::WeaponUrl);
    t.scope = GameTools::readJson<ScopeConfig>(StaticData::ScopeUrl);
    t.pendant = GameTools::readJson<PendantConfig>(StaticData::PendantUrl);
    t.gift = GameTools::readJson<GiftConfig>(StaticData::GiftUrl);
    return t;
}

void ContentTables::CheckTexts(const LanguageConfig& langs) {
    // The default language goes in first, so its files are checked even when no row lists it.
    std::vector<std::string> names{StaticData::defaultLang};
    for (const LanguageData& row : langs.langs) names.push_back(row.lang);
    for (const std::string& lang : names) {
        // The parsed lines are dropped; the call is made for the exception it throws on a bad
        // file.
        ReadLanguageFile("Language/" + lang);
        ReadLanguageFile("Clue_Language/" + lang);
    }
}

// Each assignment releases the former table, so record pointers taken from it must not be used
// afterwards unless someone else still shares that table.
void ContentTables::Install(Loaded t) {
    langConfig = std::move(t.lang);
    levelConfig = std::move(t.level);
    targetConfig = std::move(t.target);
    clueConfig = std::move(t.clue);
    weaponConfig = std::move(t.weapon);
    scopeConfig = std::move(t.scope);
    pendantConfig = std::move(t.pendant);
    giftConfig = std::move(t.gift);
}

void ContentTables::Clear() {
    // The empty braces make a Loaded of null pointers.
    Install({});
}

const LevelData* ContentTables::GetLevelData(int mode, int level) {
    return First(RowsOf(levelConfig, &LevelConfig::levels),
                 [&](const LevelData& r) { return r.mode == mode && r.level == level; });
}
const TargetData* ContentTables::GetTargetData(int id) {
    return First(RowsOf(targetConfig, &TargetConfig::targets),
                 [&](const TargetData& r) { return r.id == id; });
}
const ClueData* ContentTables::GetClueData(int id) {
    return First(RowsOf(clueConfig, &ClueConfig::clues),
                 [&](const ClueData& r) { return r.id == id; });
}
const WeaponData* ContentTables::GetWeaponData(int id) {
    return First(RowsOf(weaponConfig, &WeaponConfig::weapons),
                 [&](const WeaponData& r) { return r.id == id; });
}
const ScopeData* ContentTables::GetScopeData(int id) {
    return First(RowsOf(scopeConfig, &ScopeConfig::scopes),
                 [&](const ScopeData& r) { return r.id == id; });
}
const PendantData* ContentTables::GetPendantData(int id) {
    return First(RowsOf(pendantConfig, &PendantConfig::pendants),
                 [&](const PendantData& r) { return r.id == id; });
}
// Row order wins over field order: if row 0 has `lang_2` "x" and row 1 has `lang` "x", asking for
// "x" gives row 0.
const LanguageData* ContentTables::GetLanguageData(const std::string& lang) {
    return First(RowsOf(langConfig, &LanguageConfig::langs),
                 [&](const LanguageData& r) { return r.lang == lang || r.lang_2 == lang; });
}
const LanguageData* ContentTables::GetLanguageData(int id) {
    return First(RowsOf(langConfig, &LanguageConfig::langs),
                 [&](const LanguageData& r) { return r.id == id; });
}

// The lists point into the current clue table, so a map must be built anew after Install.
std::map<int, std::vector<const ClueData*>> ContentTables::BuildClueDic() {
    std::map<int, std::vector<const ClueData*>> dic;
    if (clueConfig)
        for (const ClueData& clue : clueConfig->clues) dic[clue.type].push_back(&clue);
    return dic;
}

// Weights 2, 0, 3 for keys 7, 8, 9 give sums 2, 2, 5: `num` 0 to 1 picks 7, 2 to 4 picks 9, and 5
// gives -1. Key 8 is never picked, since its sum equals the one before it.
int ContentTables::GetDicKey(int num, const WeightMap& map) {
    for (const auto& [key, runningSum] : map)
        if (runningSum > num) return key;
    return -1;
}

std::shared_ptr<engine::Sprite> ContentTables::LoadSprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>(path);
}

std::optional<ObjTemplate> ContentTables::LoadObj(const std::string& path) {
    if (!engine::Scene::HasTemplate(path)) return std::nullopt;
    return ObjTemplate{path};
}

}  // namespace game
