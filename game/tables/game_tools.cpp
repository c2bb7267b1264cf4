/*
 * Turns packaged text resources into typed content records and stops at the first fault with a
 * ContentError. readJson loads a table's text and hands it to parseJson, which checks the outer
 * shape, maps each array element through the Map overload of its record type, and then applies
 * CheckTable to the finished rows. The Table specialisations tie a container to its JSON member
 * and its vector. A container is returned only after all checks pass, so callers never see a
 * half-filled one. SplitInts handles the "/" lists that records keep as strings.
 */
#include "game/tables/game_tools.h"

#include <charconv>

#include "engine/res/res.h"
#include "game/tables/record_reader.h"
#include "game/tables/static_data.h"

namespace game {
namespace {

// Weights are draw odds: a negative one would break the running sums of the weighted picks.
constexpr int kMinWeight = 0;

// Overload resolution in parseJson picks the Map for the row type. The key strings are the JSON
// names, so a field added to a record needs its line here and its key in every row of the table.
void Map(RecordReader& r, LanguageData& d) {
    r.Field("id", d.id);
    r.Field("name", d.name);
    r.Field("lang", d.lang);
    r.Field("lang_2", d.lang_2);
}

// The two lists stay strings in the record; IntList takes them in place of Field because their
// text must split into integers.
void Map(RecordReader& r, LevelData& d) {
    r.Field("mode", d.mode);
    r.Field("level", d.level);
    r.Field("levelType", d.levelType);
    r.Field("targetID", d.targetID);
    r.IntList("enemyPosIDs", d.enemyPosIDs);
    r.IntList("clueIDs", d.clueIDs);
}

void Map(RecordReader& r, TargetData& d) {
    r.Field("id", d.id);
    r.Field("info", d.info);
    r.Field("cityUrl", d.cityUrl);
    r.Field("obstacleUrl", d.obstacleUrl);
    r.Field("playerPosID", d.playerPosID);
    r.Field("similarEnemyNum", d.similarEnemyNum);
    r.Field("enemyIDs", d.enemyIDs);
    // The last argument is the lower bound for each entry, in the place where the gift odds pass
    // kMinWeight. Group sizes and spawn positions may thus be 0 but not negative.
    r.IntList("enemyNums", d.enemyNums, -1, 0);
    r.IntList("enemyPosIDs", d.enemyPosIDs, -1, 0);
}

// The range test follows the mapping because it looks at the stored value: before it, `d.type`
// would still be the default 0 and pass.
void Map(RecordReader& r, ClueData& d) {
    r.Field("id", d.id);
    r.Field("type", d.type);
    r.Field("mesh", d.mesh);
    r.Field("texture", d.texture);
    r.Field("materialType", d.materialType);
    r.Field("color", d.color);
    r.Field("colorTag", d.colorTag);
    r.Field("info", d.info);
    r.Field("explain", d.explain);
    // The type picks the body part a clue dresses; there are six.
    if (d.type < 0 || d.type > 5)
        r.Fail(ContentErrorId::OutOfRange, "type",
               std::to_string(d.type) +
                   " is no body part (0 body, 1 face, 2 hair, 3 legs, 4/5 hand items)");
}

void Map(RecordReader& r, WeaponData& d) {
    r.Field("id", d.id);
    r.Field("getType", d.getType);
    r.Field("initNum", d.initNum);
    r.Field("odds", d.odds);
    r.Field("debrisPrice", d.debrisPrice);
    r.Field("attack", d.attack);
    r.Field("bulletNum", d.bulletNum);
    r.Field("refreshTime", d.refreshTime);
    r.Field("bulletType", d.bulletType);
    r.Field("bulletSpeed", d.bulletSpeed);
    r.Field("prefab", d.prefab);
    r.Field("sprite", d.sprite);
    // Must come after the Field call for "odds"; earlier it would test the default 0 and accept
    // any row.
    r.AtLeast("odds", d.odds, kMinWeight);
}

void Map(RecordReader& r, ScopeData& d) {
    r.Field("id", d.id);
    r.Field("getType", d.getType);
    r.Field("initNum", d.initNum);
    r.Field("odds", d.odds);
    r.Field("debrisPrice", d.debrisPrice);
    r.Field("mask", d.mask);
    r.Field("sprite", d.sprite);
    r.Field("shopSprite", d.shopSprite);
    r.AtLeast("odds", d.odds, kMinWeight);
}

void Map(RecordReader& r, PendantData& d) {
    r.Field("id", d.id);
    r.Field("getType", d.getType);
    r.Field("initNum", d.initNum);
    r.Field("odds", d.odds);
    r.Field("debrisPrice", d.debrisPrice);
    r.Field("prefab", d.prefab);
    r.Field("sprite", d.sprite);
    r.AtLeast("odds", d.odds, kMinWeight);
}

void Map(RecordReader& r, GiftData& d) {
    // The lottery has nine slots; each list gives one entry per slot.
    r.Field("id", d.id);
    // The 9 is the required number of entries. Only `odds` gets a lower bound as well, since only
    // its entries are summed as weights.
    r.IntList("type", d.type, 9);
    r.IntList("num", d.num, 9);
    r.IntList("odds", d.odds, 9, kMinWeight);
}

// Declared without a body, so parseJson for a container that has no specialisation fails to
// compile.
template <typename T>
struct Table;
template <>
struct Table<LanguageConfig> {
    // Serves both as the key parseJson looks up and as the name shown in its messages, so it must
    // match the JSON exactly.
    static constexpr const char* member = "langs";
    // Returns a mutable reference because parseJson appends the rows through it.
    static auto& Rows(LanguageConfig& c) { return c.langs; }
};
template <>
struct Table<LevelConfig> {
    static constexpr const char* member = "levels";
    static auto& Rows(LevelConfig& c) { return c.levels; }
};
template <>
struct Table<TargetConfig> {
    static constexpr const char* member = "targets";
    static auto& Rows(TargetConfig& c) { return c.targets; }
};
template <>
struct Table<ClueConfig> {
    static constexpr const char* member = "clues";
    static auto& Rows(ClueConfig& c) { return c.clues; }
};
template <>
struct Table<WeaponConfig> {
    static constexpr const char* member = "weapons";
    static auto& Rows(WeaponConfig& c) { return c.weapons; }
};
template <>
struct Table<ScopeConfig> {
    static constexpr const char* member = "scopes";
    static auto& Rows(ScopeConfig& c) { return c.scopes; }
};
template <>
struct Table<PendantConfig> {
    static constexpr const char* member = "pendants";
    static auto& Rows(PendantConfig& c) { return c.pendants; }
};
template <>
struct Table<GiftConfig> {
    static constexpr const char* member = "gifts";
    static auto& Rows(GiftConfig& c) { return c.gifts; }
};

// Names a record for error messages, counting from 1: index 2 of "clues" with id 17 reads `record
// 3 of "clues" (id 17)`. Level rows have no id, so they are named by their level instead.
std::string RecordName(size_t index, const char* member, const nlohmann::json& row) {
    std::string where = "record " + std::to_string(index + 1) + " of \"" + member + "\"";
    // The row may be something other than an object: parseJson asks for the name before it checks
    // the kind, and the language check passes null. Such rows get the position alone.
    if (row.is_object()) {
        auto id = row.find("id");
        if (id != row.end() && id->is_number_integer()) where += " (id " + id->dump() + ")";
        auto level = row.find("level");
        // The level is used only when the id key is absent; an id of the wrong type adds neither.
        if (id == row.end() && level != row.end() && level->is_number_integer())
            where += " (level " + level->dump() + ")";
    }
    return where;
}

// Rules over a whole table, checked once it is mapped.
void CheckTable(const LanguageConfig& c, const std::string& file) {
    // The settings drop-down shows row n as entry n and selects by id.
    for (size_t i = 0; i < c.langs.size(); ++i)
        if (c.langs[i].id != int(i))
            throw ContentError(ContentErrorId::BadTable, file, RecordName(i, "langs", nullptr),
                               "id",
                               std::to_string(c.langs[i].id) + " should be " + std::to_string(i) +
                                   ": each language's id is its 0-based row");
    // The loop above has nothing to compare in an empty table and lets it through, so this case
    // needs its own test.
    if (c.langs.empty())
        throw ContentError(ContentErrorId::BadTable, file, "", "langs", "lists no language");
}
void CheckTable(const ClueConfig& c, const std::string& file) {
    // Generated levels draw one clue of each of the types 0 to 3.
    for (int type = 0; type <= 3; ++type) {
        // One pass over the clues per type. Types 4 and 5, the hand items, are not required.
        bool found = false;
        for (const auto& clue : c.clues) found = found || clue.type == type;
        if (!found)
            throw ContentError(ContentErrorId::BadTable, file, "", "type",
                               "no clue has type " + std::to_string(type) +
                                   "; the table needs at least one clue of each type 0 to 3");
    }
}
// Only the number of sets is checked here; the nine entries per list were already enforced row by
// row in Map.
void CheckTable(const GiftConfig& c, const std::string& file) {
    if (c.gifts.empty())
        throw ContentError(ContentErrorId::BadTable, file, "", "gifts",
                           "lists no prize set; the gift lottery needs at least one");
}
// The player starts with the start weapon and scope equipped: without their rows there is
// nothing to shoot with.
template <typename C>
void CheckStartItem(const C& rows, int startId, const char* member, const char* what,
                    const std::string& file) {
    // One matching row is enough; its position in the table does not matter.
    for (const auto& row : rows)
        if (row.id == startId) return;
    // The message separates an empty table from one that has rows but lacks the start id, as the
    // two call for different corrections in the content.
    throw ContentError(ContentErrorId::BadTable, file, "", member,
                       rows.empty() ? std::string("lists no ") + what +
                                          "; the player needs the start " + what + " (id " +
                                          std::to_string(startId) + ")"
                                    : std::string("no ") + what + " has the start id " +
                                          std::to_string(startId) + ", which the player starts with");
}
void CheckTable(const WeaponConfig& c, const std::string& file) {
    CheckStartItem(c.weapons, StaticData::startWeaponID, "weapons", "weapon", file);
}
void CheckTable(const ScopeConfig& c, const std::string& file) {
    CheckStartItem(c.scopes, StaticData::startScopeID, "scopes", "scope", file);
}
// Fallback for containers without a whole-table rule: levels, targets and pendants. A plain
// overload is preferred over a template when both match equally well, so the overloads above win
// for their own types.
template <typename T>
void CheckTable(const T&, const std::string&) {}

}  // namespace

template <typename T>
std::shared_ptr<T> GameTools::readJson(const std::string& path) {
    // Used for messages only; the resource itself is loaded by `path`.
    std::string file = ResourceFileName(path, ".json");
    auto text = engine::Resources::LoadText(path);
    // An absent resource is reported apart from a present but malformed one, which parseJson deals
    // with.
    if (!text) throw ContentError(ContentErrorId::Missing, file, "", "", "the table is missing");
    return parseJson<T>(*text, file);
}

// Works on text alone, without touching resources, so a table can be checked from any source of
// text.
template <typename T>
std::shared_ptr<T> GameTools::parseJson(const std::string& text, const std::string& file) {
    nlohmann::json root = ParseJsonStrict(text, file);

    const char* member = Table<T>::member;
    // The order of the tests matters: on a mutable JSON object, `root[member]` would insert a null
    // for an absent key, so `contains` has to come first. `{"levels": [], "x": 1}` fails on its
    // size of 2, while `{"levels": []}` passes and yields no rows.
    if (!root.is_object() || root.size() != 1 || !root.contains(member) || !root[member].is_array())
        throw ContentError(ContentErrorId::BadShape, file, "", member,
                           std::string("the table must be one object whose only member \"") +
                               member + "\" is an array of records");
    // Owned locally until the end, so a throw on any row frees everything mapped so far.
    auto out = std::make_shared<T>();
    auto& rows = Table<T>::Rows(*out);
    const auto& array = root[member];
    // The row count is known, so the vector allocates once instead of moving records as it grows.
    rows.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        const auto& row = array[i];
        // Built before the kind check because that check's message already needs it.
        std::string where = RecordName(i, member, row);
        if (!row.is_object())
            throw ContentError(ContentErrorId::NotAnObject, file, where, "",
                               "expected a record object, got " + DescribeJson(row));
        RecordReader reader(row, file, where);
        // The row is appended with its defaults first and then filled in place, which keeps table
        // order the same as file order.
        Map(reader, rows.emplace_back());
        // Has to follow Map: which keys of the row are known is settled only once Map has named
        // them all.
        reader.Done();
    }
    // Runs last because rules such as "one clue of each type" can be judged only with all rows
    // present.
    CheckTable(*out, file);
    return out;
}

// The template bodies live in this file and the header declares these instances extern, so other
// files link against them. A new container needs a line here and in the header for each function,
// besides its Map and Table.
template std::shared_ptr<LanguageConfig> GameTools::readJson<LanguageConfig>(const std::string&);
template std::shared_ptr<LevelConfig> GameTools::readJson<LevelConfig>(const std::string&);
template std::shared_ptr<TargetConfig> GameTools::readJson<TargetConfig>(const std::string&);
template std::shared_ptr<ClueConfig> GameTools::readJson<ClueConfig>(const std::string&);
template std::shared_ptr<WeaponConfig> GameTools::readJson<WeaponConfig>(const std::string&);
template std::shared_ptr<ScopeConfig> GameTools::readJson<ScopeConfig>(const std::string&);
template std::shared_ptr<PendantConfig> GameTools::readJson<PendantConfig>(const std::string&);
template std::shared_ptr<GiftConfig> GameTools::readJson<GiftConfig>(const std::string&);
template std::shared_ptr<LanguageConfig> GameTools::parseJson<LanguageConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<LevelConfig> GameTools::parseJson<LevelConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<TargetConfig> GameTools::parseJson<TargetConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<ClueConfig> GameTools::parseJson<ClueConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<WeaponConfig> GameTools::parseJson<WeaponConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<ScopeConfig> GameTools::parseJson<ScopeConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<PendantConfig> GameTools::parseJson<PendantConfig>(const std::string&,
                                                                 const std::string&);
template std::shared_ptr<GiftConfig> GameTools::parseJson<GiftConfig>(const std::string&,
                                                                 const std::string&);

// An existing but empty resource is returned as an empty string, not reported as missing; the
// caller decides whether that is a fault.
std::string GameTools::readTxt(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text)
        throw ContentError(ContentErrorId::Missing, ResourceFileName(path, ".txt"), "", "",
                           "the file is missing");
    return *text;
}

// For "3/0/-1" the slashes at 1 and 3 cut the pieces "3", "0" and "-1"; the last piece has no
// slash after it and ends the loop.
std::optional<std::vector<int>> GameTools::SplitInts(std::string_view list) {
    std::vector<int> out;
    // Without this an empty list would enter the loop as one empty piece and be refused. An empty
    // vector means no entries, while nullopt means a malformed list.
    if (list.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t slash = list.find('/', start);
        // A trailing slash leaves `start` at the list's length, which `substr` allows: "3/" yields
        // a last piece "" and is refused below.
        std::string_view piece = list.substr(start, slash == list.npos ? list.npos : slash - start);
        // Plain decimal only: no "+", no spaces, nothing after the digits.
        int value = 0;
        const char* end = piece.data() + piece.size();
        // `from_chars` accepts a leading minus but no plus or space, and reports values outside
        // `int`. It stops quietly at the first non-digit, so "3x" is caught only by comparing
        // `ptr` with `end`.
        auto [ptr, ec] = std::from_chars(piece.data(), end, value);
        if (piece.empty() || ec != std::errc() || ptr != end) return std::nullopt;
        out.push_back(value);
        if (slash == list.npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace game
