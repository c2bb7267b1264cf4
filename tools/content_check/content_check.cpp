/*
 * Checks the game's content folder and returns the faults found as a list of problems.
 * CheckContent first lets the game's own start-up reader try the folder, then loads the tables,
 * catalogues and language files into one Context that the later checks share. The checks compare
 * the files with each other: targets with cities, clues with catalogue parts and their texts,
 * levels with targets and clues. Their order matters, because CheckTargets and CheckClues build
 * indexes that later steps read. Most faults go into the shared report and checking carries on, so
 * one run can show many of them.
 */
#include "tools/content_check/content_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "engine/res/res.h"
#include "game/tables/content_error.h"
#include "game/tables/content_tables.h"

namespace content_check {
using nlohmann::json;
namespace {

using K = FieldKind;
// Columns of the language table with the JSON type each must have. The checks further down ask for
// columns by the same strings, here and in the lists that follow, so a renamed column has to
// change in both places.
const std::vector<FieldRule> kLanguageFields = {
    {"id", K::Int}, {"name", K::String}, {"lang", K::String}, {"lang_2", K::String}};
// enemyPosIDs here does not mean what it means in the target table. A level's numbers are picks,
// each an index into the spawn positions still free, while a target's numbers are the spawn
// positions themselves. CheckLevels tests the picks and CheckTargets tests the positions.
const std::vector<FieldRule> kLevelFields = {{"mode", K::Int},           {"level", K::Int},
                                             {"levelType", K::Int},      {"targetID", K::Int},
                                             {"enemyPosIDs", K::String}, {"clueIDs", K::String}};
// enemyNums and enemyPosIDs are strings that hold a list of integers. ReadIntList parses them with
// a report, and ParseIntList parses them again for the levels without one.
const std::vector<FieldRule> kTargetFields = {{"id", K::Int},
                                              {"info", K::String},
                                              {"cityUrl", K::String},
                                              {"obstacleUrl", K::String},
                                              {"playerPosID", K::Int},
                                              {"similarEnemyNum", K::Int},
                                              {"enemyIDs", K::String},
                                              {"enemyNums", K::String},
                                              {"enemyPosIDs", K::String}};
// mesh, texture and color are positions in the lists of the part catalogue, and type decides which
// mesh and texture list is meant. info is the key of the clue's text in the Clue_Language files.
const std::vector<FieldRule> kClueFields = {
    {"id", K::Int},       {"type", K::Int},         {"mesh", K::Int},
    {"texture", K::Int},  {"materialType", K::Int}, {"color", K::Int},
    {"colorTag", K::Int}, {"info", K::String},      {"explain", K::String}};
// refreshTime is the one column here of kind Number, and CheckWeapons reads it with r.Number as
// seconds; the other numeric columns are read with r.Int.
const std::vector<FieldRule> kWeaponFields = {
    {"id", K::Int},          {"getType", K::Int},        {"initNum", K::Int},
    {"odds", K::Int},        {"debrisPrice", K::Int},    {"attack", K::Int},
    {"bulletNum", K::Int},   {"refreshTime", K::Number}, {"bulletType", K::Int},
    {"bulletSpeed", K::Int}, {"prefab", K::String},      {"sprite", K::String}};
const std::vector<FieldRule> kScopeFields = {
    {"id", K::Int},          {"getType", K::Int}, {"initNum", K::Int},   {"odds", K::Int},
    {"debrisPrice", K::Int}, {"mask", K::String}, {"sprite", K::String}, {"shopSprite", K::String}};
const std::vector<FieldRule> kPendantFields = {
    {"id", K::Int},          {"getType", K::Int},   {"initNum", K::Int},  {"odds", K::Int},
    {"debrisPrice", K::Int}, {"prefab", K::String}, {"sprite", K::String}};
// Each of type, num and odds holds a list of integers in a string, and entry n of each list
// describes slot n of the same prize set.
const std::vector<FieldRule> kGiftFields = {
    {"id", K::Int}, {"type", K::String}, {"num", K::String}, {"odds", K::String}};

const char* kCatalog = "Config/PartCatalog.json";
const char* kCities = "Config/CityCatalog.json";
const char* kTextKeys = "Config/TextKeys.json";

/// One entry of a catalogue list.
struct Part {
    // Stays empty for a catalogue entry that could not be used, which is still stored to hold its
    // place in the list.
    std::string name;
    // -1 means the entry names no layout. ReadCatalog demands 0, 1 or 2 for body and legs meshes
    // only, as those are the two lists whose layout is compared with a clue's materialType.
    int materialType = -1;   ///< garments: the slot layout the cut is modelled for
    bool plainOnly = false;  ///< the plain figure's own part, not a clue
    bool showsColor = true;  ///< the colour is seen on the part (and so named in its text)
    bool headwear = false;   ///< a hat in the hair list: its colour is named like a garment's
    std::vector<std::string> words;  ///< English words a clue text for the part contains
    std::string hairWord;  ///< colours: the word for hair of this colour, when not the name
    double lightness = 0;  ///< colours: CIE L*
    /// Colours: CIE Lab under normal vision and under the protanopia, deuteranopia and
    /// tritanopia simulations, in that order.
    std::array<std::array<double, 3>, 4> lab{};
};

// What a target may refer to in a city. The whole url is kept besides the name, because
// CheckTargets finds a city by name and then requires the target's url to be identical.
struct City {
    std::string url;
    // Both counts give the valid ids as 0 up to the count minus one, so a city with 3 player
    // positions accepts playerPosID 0, 1 and 2.
    int playerPositions = 0;
    int spawnPositions = 0;
    std::set<std::string> obstacles;
};

// The state of one run, filled step by step and handed to each check by reference. The tables own
// their rows, and the indexes below hold plain pointers into them, so a Context must not be
// copied, nor a table's rows changed, once an index has been built.
struct Context {
    std::filesystem::path assets;
    Rules rules;
    Report report;
    Table langs, levels, targets, clues, weapons, scopes, pendants, gifts;
    std::map<std::string, std::vector<Part>> catalog;  ///< list name → entries
    // Tells an unreadable catalogue from an empty one. While it is false the comparisons with the
    // catalogue are skipped, which avoids a follow-up problem for each clue when the file itself
    // is at fault.
    bool catalogLoaded = false;
    std::map<std::string, City> cities;
    bool citiesLoaded = false;
    // Filled by CheckTargets and CheckClues and read by CheckLevels. For an id used twice the
    // entry is the first row.
    std::map<int, const Record*> targetById, clueById;
    // Target id to number of groups, for targets whose enemyNums could be parsed. CheckClues takes
    // the largest value to know how many clues of a type a level can use up.
    std::map<int, int> groupsOfTarget;
    // The language names that passed CheckLanguageTable. Both text checks build their file paths
    // from this list, so a rejected or repeated name is not opened there.
    std::vector<std::string> langNames;
};

// Accepts names of letters, digits, '_' and '-' joined by single slashes. "City/Town_1" passes,
// while "/City", "../Town" and "City/Town.prefab" fail: a dot is refused even inside a name, so
// paths are written without a file extension.
bool IsSafeResourcePath(const std::string& path) {
    // The empty test has to come first, because front() and back() are undefined on an empty
    // string.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (const std::string& part : Split(path, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

// CIE L* of a #RRGGBB colour, from 0 for black to 100 for white. For #808080 each channel is 128 /
// 255 = 0.502, about 0.216 once made linear; the weights add up to 1, so y is 0.216 too and L*
// comes to about 53.6. The string must have passed IsHexColour, since std::stoi throws on text
// that is no number.
double Lightness(const std::string& hex) {
    // The argument is the position of the channel's first digit: 1, 3 and 5, because position 0 is
    // the '#'.
    auto channel = [&](int at) {
        double c = std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double y = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
    // The cube root is used above y = 216 / 24389 and a straight line below it. Both give 8 at
    // that point, so the scale has no jump among the dark colours.
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

// ---- colour vision
// The colours of the content as viewers with a colour-vision deficiency see them: the Machado,
// Oliveira and Fernandes (2009) simulation matrices at full severity, applied to linear sRGB,
// then CIE Lab (D65) and the CIE76 distance.

using Mat3x3 = std::array<std::array<double, 3>, 3>;
// Must keep the order of kVisions and of Part::lab, because one index v is used for all three.
const std::array<const char*, 4> kVisionNames = {"normal vision", "protanopia", "deuteranopia",
                                                 "tritanopia"};
// Each row adds up to 1 within rounding, so black, white and the greys come out of each simulation
// unchanged. The first matrix is the identity, which lets normal vision run through the same loop
// as the others.
const std::array<Mat3x3, 4> kVisions = {{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
}};

// Undoes the sRGB curve for each channel, because the simulation matrices and the XYZ weights work
// on linear light. i = 0, 1, 2 reads the digits at 1, 3 and 5. As in Lightness, the string must
// already have passed IsHexColour.
std::array<double, 3> LinearRgb(const std::string& hex) {
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        double c = std::stoi(hex.substr(size_t(1 + 2 * i), 2), nullptr, 16) / 255.0;
        rgb[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return rgb;
}

// Goes from linear RGB to XYZ, divides by the D65 white and then forms L*, a* and b*. A grey has
// nearly equal fx, fy and fz, so its a* and b* stay close to 0.
std::array<double, 3> LabOf(const std::array<double, 3>& rgb) {
    const double x = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
    auto f = [](double t) {
        // The low branch meets the cube root at t = 216 / 24389, where both give 24 / 116. It also
        // keeps the slope finite near 0, where the cube root would stretch tiny differences
        // between dark colours.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
    };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Computes a colour's four Lab values once, when the catalogue is read, so that the pairwise clue
// comparison only has to measure distances.
std::array<std::array<double, 3>, 4> LabUnderEachVision(const std::string& hex) {
    const std::array<double, 3> rgb = LinearRgb(hex);
    std::array<std::array<double, 3>, 4> out{};
    for (size_t v = 0; v < kVisions.size(); ++v) {
        std::array<double, 3> seen{};
        for (size_t r = 0; r < 3; ++r) {
            double sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += kVisions[v][r][k] * rgb[k];
            // A simulated channel can leave the range: yellow (1, 1, 0) under protanopia gives a
            // red of 0.152 + 1.053 = 1.205, and pure red gives a blue of -0.004. Clamping brings
            // both back to what a screen can show before Lab is computed.
            seen[r] = std::clamp(sum, 0.0, 1.0);
        }
        out[v] = LabOf(seen);
    }
    return out;
}

/// The smallest colour distance of two colours over the four visions, and which vision it is.
std::pair<double, const char*> ClosestUnderAnyVision(const Part& a, const Part& b) {
    // The start value is far above any Lab distance between two clamped colours, so the first
    // vision replaces it.
    std::pair<double, const char*> closest{1e9, kVisionNames[0]};
    for (size_t v = 0; v < kVisions.size(); ++v) {
        const auto& p = a.lab[v];
        const auto& q = b.lab[v];
        const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                   (p[2] - q[2]) * (p[2] - q[2]));
        // On a tie the earlier vision keeps its place, so normal vision is named before a
        // simulated one at the same distance.
        if (d < closest.first) closest = {d, kVisionNames[v]};
    }
    return closest;
}

// Guards the hex parsing in Lightness and LinearRgb. "#1a2B3c" passes, while the short form "#fff"
// and a value without '#' fail.
bool IsHexColour(const std::string& s) {
    return s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::string Lower(std::string s) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF, and
    // bytes of UTF-8 text can be negative where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Ids must be unique: every lookup returns the first row with an id, so a second row is dead.
std::map<int, const Record*> IndexById(Context& ctx, const Table& table, const char* field = "id") {
    // Holds the addresses of rows inside table.records. The table has to outlive the index, and
    // its rows must not be added, removed or moved afterwards.
    std::map<int, const Record*> index;
    for (const Record& r : table.records) {
        int id = r.Int(field);
        // emplace leaves an existing entry alone, so the index keeps the first row just as the
        // game's lookups do, and the later row is the one reported.
        if (!index.emplace(id, &r).second)
            ctx.report.Add(table.file, r.name, field,
                           std::to_string(id) +
                               " is used by an earlier row; lookups only ever "
                               "find the first");
    }
    return index;
}

// Loads each table with its column list, sending faults to the shared report. It has to run before
// any index is built, because assigning a table again would leave pointers into the old rows.
void ReadTables(Context& ctx) {
    auto read = [&](const char* file, const char* member, const std::vector<FieldRule>& fields) {
        return ReadTable(ctx.assets, file, member, fields, ctx.report);
    };
    ctx.langs = read("Config/LanguageConfig.json", "langs", kLanguageFields);
    ctx.levels = read("Config/LevelConfig.json", "levels", kLevelFields);
    ctx.targets = read("Config/TargetConfig.json", "targets", kTargetFields);
    ctx.clues = read("Config/ClueConfig.json", "clues", kClueFields);
    ctx.weapons = read("Config/WeaponConfig.json", "weapons", kWeaponFields);
    ctx.scopes = read("Config/ScopeConfig.json", "scopes", kScopeFields);
    ctx.pendants = read("Config/PendantConfig.json", "pendants", kPendantFields);
    ctx.gifts = read("Config/GiftConfig.json", "gifts", kGiftFields);
}

// ---- catalogues

void ReadCatalog(Context& ctx) {
    // Fills ctx.catalog with one list of parts per name below. Clues refer to parts by position,
    // so each stored list must stay as long as the JSON array and in the same order.
    auto root = ReadJsonFile(ctx.assets, kCatalog, ctx.report);
    if (!root) return;
    ctx.catalogLoaded = true;
    static const char* lists[] = {"colors",       "garmentTextures", "faceTextures",
                                  "hairTextures", "bodyMeshes",      "legsMeshes",
                                  "faceMeshes",   "hairMeshes",      "handItems"};
    for (const char* list : lists) {
        // operator[] creates the list even when the JSON lacks it. Later lookups then find an
        // empty list and report each index as having no entry.
        auto& parts = ctx.catalog[list];
        if (!root->contains(list) || !(*root)[list].is_array()) {
            ctx.report.Add(kCatalog, "", list, "is missing (an array of entries)");
            continue;
        }
        const json& entries = (*root)[list];
        for (size_t i = 0; i < entries.size(); ++i) {
            const json& e = entries[i];
            std::string where = std::string(list) + "[" + std::to_string(i) + "]";
            Part part;
            // Asking for the name as json, with null as the default, lets a missing name and a
            // name of the wrong type fall into the same test without an exception.
            if (!e.is_object() || !e.value("name", json()).is_string()) {
                ctx.report.Add(kCatalog, where, "name", "each entry needs a name");
                // An empty part is stored to hold the position. Without it entry 3 would move to
                // place 2 when entry 2 is broken, and clues would be compared with the wrong part.
                parts.push_back(part);
                continue;
            }
            // The written index is only compared with the position i, which is what counts from
            // here on. The default of -1 makes a missing index fail as well.
            if (e.value("index", -1) != int(i))
                ctx.report.Add(kCatalog, where, "index",
                               "must equal the entry's position " + std::to_string(i) +
                                   ": clues index the list by position");
            part.name = e["name"];
            part.materialType = e.value("materialType", -1);
            part.plainOnly = e.value("plainOnly", false);
            part.showsColor = e.value("showsColor", true);
            part.headwear = e.value("headwear", false);
            part.hairWord = e.value("hairWord", std::string());
            if (e.contains("words") && e["words"].is_array())
                for (const json& w : e["words"])
                    if (w.is_string()) part.words.push_back(w);
            // Only colours carry a hex value. When it is bad, lightness and lab keep their zeros,
            // so the entry counts as black in later comparisons.
            if (std::string(list) == "colors") {
                std::string hex = e.value("hex", std::string());
                if (!IsHexColour(hex))
                    ctx.report.Add(kCatalog, where, "hex",
                                   "\"" + hex + "\" is not a #RRGGBB colour");
                else {
                    part.lightness = Lightness(hex);
                    part.lab = LabUnderEachVision(hex);
                }
            }
            if ((std::string(list) == "bodyMeshes" || std::string(list) == "legsMeshes") &&
                (part.materialType < 0 || part.materialType > 2))
                ctx.report.Add(kCatalog, where, "materialType",
                               "must be 0, 1 or 2: the slot layout the cut is modelled for");
            // Entry 0 is left out because it is the empty hand, which has no template to load.
            if (std::string(list) == "handItems" && i > 0 &&
                !IsSafeResourcePath(e.value("template", std::string())))
                ctx.report.Add(kCatalog, where, "template", "needs the hand item's template path");
            parts.push_back(part);
        }
    }
    // An empty list is reported here too, since the size is tested before entry 0 is read.
    for (const char* list : {"bodyMeshes", "legsMeshes"}) {
        auto& parts = ctx.catalog[list];
        if (parts.empty() || !parts[0].plainOnly)
            ctx.report.Add(kCatalog, std::string(list) + "[0]", "plainOnly",
                           "entry 0 is the plain figure's part and must be marked plainOnly");
    }
    auto& hands = ctx.catalog["handItems"];
    if (hands.empty() || hands[0].name != "empty")
        ctx.report.Add(kCatalog, "handItems[0]", "name",
                       "entry 0 must be \"empty\": hand index 0 is an empty hand");
}

// Reads the cities that targets may use. A city with a bad url or too few positions is reported
// and still stored, so that targets can be compared with it.
void ReadCities(Context& ctx) {
    auto root = ReadJsonFile(ctx.assets, kCities, ctx.report);
    if (!root) return;
    if (!root->contains("cities") || !(*root)["cities"].is_array()) {
        ctx.report.Add(kCities, "", "cities", "is missing (an array of cities)");
        return;
    }
    // Set once the array is known to exist, even if single entries turn out to be faulty. It lets
    // CheckTargets look for cities, and without it the url of each target would be reported as
    // unknown.
    ctx.citiesLoaded = true;
    const json& list = (*root)["cities"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string where = "cities[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            ctx.report.Add(kCities, where, "", "is not an object");
            continue;
        }
        City city;
        std::string name = c.value("name", std::string());
        city.url = c.value("cityUrl", std::string());
        city.playerPositions = c.value("playerPositions", 0);
        city.spawnPositions = c.value("spawnPositions", 0);
        if (c.contains("obstacles") && c["obstacles"].is_array())
            for (const json& o : c["obstacles"])
                if (o.is_string()) city.obstacles.insert(o.get<std::string>());
        auto segments = Split(city.url, '/');
        // The name has to equal segment 2, because CheckTargets takes that segment of a target's
        // url as the key into ctx.cities. In "A/B/Town" the segments are A, B and Town. The size
        // is tested first so that segment 2 exists.
        if (segments.size() < 3 || segments[2] != name)
            ctx.report.Add(kCities, where, "cityUrl",
                           "the third \"/\" part of \"" + city.url + "\" must be the city name \"" +
                               name + "\"");
        if (city.playerPositions < 1 || city.spawnPositions < 1)
            ctx.report.Add(kCities, where, "", "needs at least one player and one spawn position");
        // emplace keeps the first city of a name, so later checks compare targets with that one.
        if (!ctx.cities.emplace(name, city).second)
            ctx.report.Add(kCities, where, "name", "\"" + name + "\" is listed twice");
    }
}

// ---- languages

void CheckLanguageTable(Context& ctx) {
    // Holds the accepted names only, so the test for the default language at the end also fails
    // when its row exists but its name was rejected.
    std::set<std::string> seen;
    for (size_t i = 0; i < ctx.langs.records.size(); ++i) {
        const Record& r = ctx.langs.records[i];
        // The settings drop-down shows row n as entry n and selects the row whose id is n.
        if (r.Int("id") != int(i))
            ctx.report.Add(ctx.langs.file, r.name, "id",
                           "must be " + std::to_string(i) + ", the row's position");
        std::string lang = r.String("lang");
        // The name becomes part of a path such as Language/English.txt, so a slash is refused here
        // although IsSafeResourcePath allows one between names.
        if (lang.empty() || !IsSafeResourcePath(lang) || lang.find('/') != std::string::npos)
            ctx.report.Add(ctx.langs.file, r.name, "lang",
                           "\"" + lang + "\" must be a plain file name (letters, digits, _)");
        else if (!seen.insert(lang).second)
            ctx.report.Add(ctx.langs.file, r.name, "lang", "\"" + lang + "\" is listed twice");
        else
            ctx.langNames.push_back(lang);
        if (r.String("name").empty())
            ctx.report.Add(ctx.langs.file, r.name, "name", "the drop-down needs a name to show");
    }
    // If the table failed to load, the missing default row would only repeat that fault, so it is
    // tested for a loaded table alone.
    if (ctx.langs.loaded && !seen.count(ctx.rules.defaultLang))
        ctx.report.Add(
            ctx.langs.file, "", "lang",
            std::string("no row for the default language \"") + ctx.rules.defaultLang + "\"");
}

// One key that each interface language file must translate, with the room its text has.
struct TextKey {
    std::string key;
    // True for labels, whose text is split into lines at each "-". In other texts the hyphen is an
    // ordinary character.
    bool label = true;
    // 0 means no limit on the width; otherwise the limit holds for each line by itself.
    int maxChars = 0;
    int lines = 1;
};

// Collects the keys listed in TextKeys.json and adds one key per loading tip. The result is both
// the list of texts each language needs and the list of keys it may contain.
std::vector<TextKey> ReadTextKeys(Context& ctx) {
    std::vector<TextKey> keys;
    auto root = ReadJsonFile(ctx.assets, kTextKeys, ctx.report);
    if (!root) return keys;
    if (!root->contains("keys") || !(*root)["keys"].is_array()) {
        ctx.report.Add(kTextKeys, "", "keys", "is missing (an array of interface keys)");
        return keys;
    }
    std::set<std::string> seen;
    const json& list = (*root)["keys"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        std::string where = "keys[" + std::to_string(i) + "]";
        TextKey key;
        key.key = k.is_object() ? k.value("key", std::string()) : std::string();
        // An entry without a key cannot be looked up in any language, so it is dropped after the
        // report.
        if (key.key.empty()) {
            ctx.report.Add(kTextKeys, where, "key", "is missing");
            continue;
        }
        std::string kind = k.value("kind", std::string());
        if (kind != "label" && kind != "text")
            ctx.report.Add(kTextKeys, where, "kind", "must be \"label\" or \"text\"");
        // An unknown kind has been reported by now and is then handled as a label, so its text is
        // still split at "-".
        key.label = kind != "text";
        key.maxChars = k.value("maxChars", 0);
        key.lines = k.value("lines", 1);
        if (!seen.insert(key.key).second)
            ctx.report.Add(kTextKeys, where, "key", "\"" + key.key + "\" is listed twice");
        // A repeated key is added again on purpose of the loop, so its text is measured against
        // the limits of each entry.
        keys.push_back(key);
    }
    // -1 stands for a missing count, which is reported and adds no tips. A count of 0 is accepted
    // and adds none either, while 3 adds the keys ending in _0, _1 and _2.
    int tips = root->value("loadingTips", -1);
    if (tips < 0) ctx.report.Add(kTextKeys, "", "loadingTips", "is missing (the number of tips)");
    // The loading screen draws tip n from 0 to the tip count - 1.
    for (int n = 0; n < tips; ++n) {
        TextKey tip;
        tip.key = "txt_loading_info_" + std::to_string(n);
        // Tips are running text, so a hyphen in one must not count as a line break. Their maxChars
        // stays 0, which leaves the width unchecked.
        tip.label = false;
        keys.push_back(tip);
    }
    return keys;
}

// Compares keys in both directions for each language: a listed key must have a text that fits its
// label, and a key in the file must be a listed one. The second direction finds misspelt keys.
void CheckInterfaceTexts(Context& ctx, const std::vector<TextKey>& keys) {
    std::set<std::string> known;
    for (const TextKey& k : keys) known.insert(k.key);
    for (const std::string& lang : ctx.langNames) {
        LanguageFile file = ReadLanguageFile(ctx.assets, "Language/" + lang + ".txt", ctx.report);
        if (!file.loaded) continue;
        for (const TextKey& k : keys) {
            auto it = file.byKey.find(k.key);
            // Missing and empty texts end the work on this key, as there is no text whose lines
            // could be counted.
            if (it == file.byKey.end() || it->second.empty()) {
                ctx.report.Add(file.file, "", k.key,
                               it == file.byKey.end() ? "is missing" : "is empty");
                continue;
            }
            // A self-translating label shows "-" as a line break.
            std::vector<std::string> lines =
                k.label ? Split(it->second, '-') : std::vector<std::string>{it->second};
            // For a label with room for one line, "New-Game" splits into "New" and "Game" and is
            // reported as 2 lines. A text that is no label always counts as one line here.
            if (int(lines.size()) > k.lines)
                ctx.report.Add(file.file, "", k.key,
                               "shows " + std::to_string(lines.size()) +
                                   " lines (\"-\" breaks a "
                                   "label's line), the label has room for " +
                                   std::to_string(k.lines));
            // Each line is measured by itself, so "New-Game" needs room for 4 characters, not 8.
            // DisplayWidth is used because size() of a std::string counts bytes, which differ from
            // characters outside ASCII.
            for (const std::string& line : lines)
                if (k.maxChars > 0 && DisplayWidth(line) > k.maxChars)
                    ctx.report.Add(file.file, "", k.key,
                                   "\"" + line + "\" is " + std::to_string(DisplayWidth(line)) +
                                       " characters wide, the label has room for " +
                                       std::to_string(k.maxChars));
        }
        for (const auto& [key, value] : file.entries)
            if (!known.count(key))
                ctx.report.Add(file.file, "", key,
                               "is no interface key of Config/TextKeys.json (misspelt?)");
    }
}

// ---- cities and targets

void CheckTargets(Context& ctx) {
    // Checks each target in itself and against its city, and leaves behind targetById and
    // groupsOfTarget for the clue and level checks, which therefore have to run later.
    ctx.targetById = IndexById(ctx, ctx.targets);
    // A target with exactly one group counts as ordinary, any other readable list as special. The
    // totals are judged after the loop.
    int ordinary = 0, special = 0;
    for (const Record& r : ctx.targets.records) {
        const std::string& file = ctx.targets.file;
        auto nums = ReadIntList(ctx.targets, r, "enemyNums", ctx.report);
        auto pool = ReadIntList(ctx.targets, r, "enemyPosIDs", ctx.report);
        // Counts the people who need a place: group members plus look-alikes. Groups of 2 and 1
        // with similarEnemyNum 3 make 6, so the pool must hold at least 6 positions.
        int persons = 0;
        if (nums) {
            if (nums->empty() || int(nums->size()) > ctx.rules.maxGroups)
                ctx.report.Add(file, r.name, "enemyNums",
                               "needs 1 to " + std::to_string(ctx.rules.maxGroups) +
                                   " groups, one count each");
            for (int n : *nums) {
                if (n < 1)
                    ctx.report.Add(file, r.name, "enemyNums",
                                   "every group needs at least one person");
                // A negative count has just been reported. Taking it as 0 keeps it from lowering
                // the total and hiding a pool that is too small.
                persons += std::max(n, 0);
            }
            ctx.groupsOfTarget[r.Int("id")] = int(nums->size());
            (nums->size() == 1 ? ordinary : special) += 1;
        }
        int similar = r.Int("similarEnemyNum");
        if (similar < 0) ctx.report.Add(file, r.name, "similarEnemyNum", "cannot be negative");
        persons += std::max(similar, 0);
        // Each spawn position of the pool holds exactly one person.
        if (pool && int(pool->size()) < persons)
            ctx.report.Add(file, r.name, "enemyPosIDs",
                           "the spawn pool of " + std::to_string(pool->size()) +
                               " positions does not cover its " + std::to_string(persons) +
                               " persons (targets and look-alikes)");
        // Looked at apart from the size, because a pool of 6 entries with one repeated is long
        // enough for 6 persons and yet offers only 5 places.
        if (pool) {
            std::set<int> seen;
            for (int p : *pool)
                if (!seen.insert(p).second)
                    ctx.report.Add(file, r.name, "enemyPosIDs",
                                   "lists spawn position " + std::to_string(p) +
                                       " twice; two persons would stand on one spot");
        }
        std::string url = r.String("cityUrl");
        auto segments = Split(url, '/');
        // A url that fails here gives no city name to look up, so the remaining tests of the row,
        // which need the city, are skipped.
        if (segments.size() < 3 || segments[2].empty() || !IsSafeResourcePath(url)) {
            ctx.report.Add(
                file, r.name, "cityUrl",
                "\"" + url + "\" needs at least three \"/\" parts, the third the city name");
            continue;
        }
        if (!ctx.citiesLoaded) continue;
        auto city = ctx.cities.find(segments[2]);
        // Finding the name is not enough: another url can have the same third part, so the whole
        // string must match the catalogue.
        if (city == ctx.cities.end() || city->second.url != url) {
            ctx.report.Add(file, r.name, "cityUrl",
                           "\"" + url + "\" is no city of Config/CityCatalog.json");
            continue;
        }
        int pp = r.Int("playerPosID");
        if (pp < 0 || pp >= city->second.playerPositions)
            ctx.report.Add(file, r.name, "playerPosID",
                           std::to_string(pp) + " is no player position of " + segments[2] +
                               " (it has " + std::to_string(city->second.playerPositions) + ")");
        // Unlike the repeat test above, this one needs the city's count and so has to wait until
        // the city is known. With 10 spawn positions the ids 0 to 9 are valid.
        if (pool)
            for (int p : *pool)
                if (p < 0 || p >= city->second.spawnPositions)
                    ctx.report.Add(file, r.name, "enemyPosIDs",
                                   std::to_string(p) + " is no spawn position of " + segments[2] +
                                       " (it has " + std::to_string(city->second.spawnPositions) +
                                       ")");
        // An empty obstacleUrl is accepted as a target without an obstacle. Any other value must
        // be listed for this very city.
        std::string obstacle = r.String("obstacleUrl");
        if (!obstacle.empty() && !city->second.obstacles.count(obstacle))
            ctx.report.Add(file, r.name, "obstacleUrl",
                           "\"" + obstacle + "\" is no obstacle of " + segments[2] +
                               " in Config/CityCatalog.json");
    }
    // A table that failed to load has no rows, so the tests below would report a missing target 0
    // and too few targets as mere consequences.
    if (!ctx.targets.loaded) return;
    if (!ctx.targetById.count(0))
        ctx.report.Add(
            ctx.targets.file, "", "id",
            "no target 0: the main screen shows its city and the first level may use it");
    // The selection screen offers two ordinary targets and a special one (or a third ordinary).
    if (ordinary < 2 || (special == 0 && ordinary < 3))
        ctx.report.Add(ctx.targets.file, "", "enemyNums",
                       "the target selection needs at least two one-group targets, and three when "
                       "no target has several groups");
}

// ---- clues

const char* MeshList(int type) {
    // Maps a clue's type to the catalogue list its mesh index refers to. The callers deal with the
    // hand types 4 and 5 themselves before they ask, so they pass 0 to 3.
    switch (type) {
        case 0:
            return "bodyMeshes";
        case 1:
            return "faceMeshes";
        case 2:
            return "hairMeshes";
        case 3:
            return "legsMeshes";
        default:
            return "handItems";
    }
}
// Body and legs clues share one texture list, which is why types 0 and 3 both end in the default
// branch.
const char* TextureList(int type) {
    switch (type) {
        case 1:
            return "faceTextures";
        case 2:
            return "hairTextures";
        default:
            return "garmentTextures";  // body garments take the legs' texture list
    }
}

// Resolves the clue's indexes in the catalogue, collects the words that describe what the figure
// will show, and then requires each of them in the English text. It needs a loaded catalogue and a
// type from 0 to 5; CheckClues makes sure of both.
void CheckClueAgainstCatalog(Context& ctx, const Record& r, const std::string& english) {
    const std::string& file = ctx.clues.file;
    int type = r.Int("type");
    // Looks up one index and reports it when it is out of range. The result is then null, and the
    // code below leaves out whatever depends on that part, so one bad index does not stop the
    // other tests.
    auto entry = [&](const char* list, const char* field) -> const Part* {
        int index = r.Int(field);
        const auto& parts = ctx.catalog[list];
        if (index < 0 || index >= int(parts.size())) {
            ctx.report.Add(file, r.name, field,
                           std::to_string(index) + " has no entry in " + list + " of " + kCatalog);
            return nullptr;
        }
        return &parts[index];
    };
    std::vector<std::string> words;
    if (type == 4 || type == 5) {
        // Index 0 or less is an empty hand.
        if (r.Int("mesh") > 0)
            if (const Part* item = entry("handItems", "mesh")) words = item->words;
        // The side is required even for an empty hand, so a text for type 4 must contain "right"
        // and one for type 5 "left".
        words.push_back(type == 4 ? "right" : "left");
    } else {
        // The three lookups are made before any is used, so several bad indexes of one clue are
        // reported together.
        const Part* mesh = entry(MeshList(type), "mesh");
        const Part* texture = entry(TextureList(type), "texture");
        const Part* colour = entry("colors", "color");
        if (mesh && mesh->plainOnly)
            ctx.report.Add(file, r.name, "mesh",
                           "points at the plain figure's " + mesh->name + ", which is no clue");
        // Only body and legs meshes are modelled for a slot layout, so faces and hair are left out
        // of this comparison.
        if (mesh && (type == 0 || type == 3) && r.Int("materialType") != mesh->materialType)
            ctx.report.Add(file, r.name, "materialType",
                           std::to_string(r.Int("materialType")) +
                               " does not match the slot layout " +
                               std::to_string(mesh->materialType) + " of " + mesh->name);
        if (mesh) words.insert(words.end(), mesh->words.begin(), mesh->words.end());
        if (texture) words.insert(words.end(), texture->words.begin(), texture->words.end());
        // The colour word is wanted only when the part shows its colour. Given a colour with name
        // "yellow" and hairWord "blond", hair must be called "blond", while a hat in the hair list
        // and any garment must be called "yellow". Without a hairWord the name serves for hair as
        // well.
        if (colour && mesh && mesh->showsColor)
            words.push_back(type == 2 && !mesh->headwear && !colour->hairWord.empty()
                                ? colour->hairWord
                                : colour->name);
    }
    // The text the player reads and the figure that wears the clue must agree.
    if (english.empty()) return;
    // Case is ignored and a word may be part of a longer one, so "glove" is found in "Gloves".
    std::string text = Lower(english);
    for (const std::string& word : words)
        if (text.find(Lower(word)) == std::string::npos)
            ctx.report.Add(
                "Clue_Language/English.txt", "", r.String("info"),
                "\"" + english + "\" does not say \"" + word + "\", which " + r.name + " shows");
}

// Checks each clue by itself, then whether there are enough clues of each type, and last whether
// two clues could be mistaken for each other. groupsOfTarget must have been filled by
// CheckTargets. The texts are passed in because CheckClueTexts reads the language files only
// later.
void CheckClues(Context& ctx, const std::map<std::string, std::string>& english) {
    ctx.clueById = IndexById(ctx, ctx.clues);
    const std::string& file = ctx.clues.file;
    std::map<int, std::vector<const Record*>> byType;
    for (const Record& r : ctx.clues.records) {
        int type = r.Int("type");
        // A clue with an unknown type is left out of byType, so it counts neither for the totals
        // nor for the comparison of pairs.
        if (type < 0 || type > 5) {
            ctx.report.Add(file, r.name, "type",
                           std::to_string(type) +
                               " is no body part (0 body, 1 face, 2 hair, 3 legs, "
                               "4 right hand, 5 left hand)");
            continue;
        }
        // Every clue sits in the dictionary that generated levels draw from.
        if (r.Int("id") <= 0)
            ctx.report.Add(
                file, r.name, "id",
                "must be above 0: a clue with id 0 or less dresses nobody, yet generated "
                "levels still draw it");
        if (r.String("info").empty())
            ctx.report.Add(file, r.name, "info", "needs the key of the clue's text");
        byType[type].push_back(&r);
        // A key without a text is passed on as an empty string, which skips the word test but
        // keeps the index tests.
        auto text = english.find(r.String("info"));
        if (ctx.catalogLoaded)
            CheckClueAgainstCatalog(ctx, r, text == english.end() ? "" : text->second);
    }
    if (!ctx.clues.loaded) return;
    // The most groups any target has. With 3 groups, up to 3 clues of one type can be taken, so at
    // least 4 must exist for a bystander to find one that is left.
    int maxGroups = 1;
    for (const auto& [id, groups] : ctx.groupsOfTarget) maxGroups = std::max(maxGroups, groups);
    static const char* names[] = {"body", "face", "hair", "legs"};
    for (int type = 0; type <= 3; ++type) {
        // A look-alike or bystander redraws until it finds a clue that no group reveals.
        if (int(byType[type].size()) <= maxGroups)
            ctx.report.Add(file, "", "type",
                           std::string("only ") + std::to_string(byType[type].size()) + " " +
                               names[type] + " clues; a generated level with " +
                               std::to_string(maxGroups) + " groups needs more than that");
    }
    for (int type = 0; type <= 5; ++type) {
        const auto& list = byType[type];
        // b starts after a, so each pair is seen once and the later row is the one reported.
        for (size_t a = 0; a < list.size(); ++a)
            for (size_t b = a + 1; b < list.size(); ++b) {
                const Record& x = *list[a];
                const Record& y = *list[b];
                bool sameCut =
                    x.Int("mesh") == y.Int("mesh") && x.Int("texture") == y.Int("texture");
                // A different mesh or texture already tells two clues apart, so colour matters
                // only for pairs that agree in both.
                if (!sameCut) continue;
                // For the hand types the colour is not considered: the same item in the same hand
                // looks the same whatever colour the row names.
                if (type >= 4 || x.Int("color") == y.Int("color")) {
                    ctx.report.Add(file, y.name, "mesh",
                                   "looks exactly like " + x.name + "; a bystander could wear it");
                    continue;
                }
                if (!ctx.catalogLoaded) continue;
                const auto& colours = ctx.catalog["colors"];
                int cx = x.Int("color"), cy = y.Int("color");
                // An index out of range has already been reported for the clue itself. The pair is
                // skipped because reading the colour list with it would be undefined.
                if (cx < 0 || cy < 0 || cx >= int(colours.size()) || cy >= int(colours.size()))
                    continue;
                const auto& mesh = ctx.catalog[MeshList(type)];
                int m = x.Int("mesh");
                // On such a part two different colours look the same, so the pair is reported and
                // the distance tests, which assume a visible colour, are not reached.
                if (m >= 0 && m < int(mesh.size()) && !mesh[m].showsColor) {
                    ctx.report.Add(file, y.name, "color",
                                   "differs from " + x.name + " only in a colour " + mesh[m].name +
                                       " does not show");
                    continue;
                }
                // Same cut and pattern: the colours alone tell them apart, so they must differ
                // in lightness, which every common colour-vision deficiency keeps.
                double gap = std::abs(colours[cx].lightness - colours[cy].lightness);
                // Lightness values of 53.6 and 60.0 give a gap of 6.4, which is compared as it is;
                // only the message cuts it to 6.
                if (gap < ctx.rules.minLightness)
                    ctx.report.Add(file, y.name, "color",
                                   colours[cy].name + " next to " + colours[cx].name + " of " +
                                       x.name + " (same cut and pattern) differ by only " +
                                       std::to_string(int(gap)) +
                                       " in lightness: colour alone would tell them apart");
                // Colour alone also has to hold for players who see colours differently.
                auto [distance, vision] = ClosestUnderAnyVision(colours[cx], colours[cy]);
                // Lightness was compared for normal vision only, so a pair can pass that test and
                // still come too close under one of the simulated visions. Both problems can be
                // reported for the same pair.
                if (distance < ctx.rules.minColourDistance)
                    ctx.report.Add(file, y.name, "color",
                                   colours[cy].name + " next to " + colours[cx].name + " of " +
                                       x.name + " (same cut and pattern) come within delta E " +
                                       std::to_string(int(distance)) + " under " + vision +
                                       ": give them different cuts or patterns");
            }
    }
}

// Compares the clue texts of each language with the clue table in both directions, as
// CheckInterfaceTexts does for the interface keys.
void CheckClueTexts(Context& ctx) {
    for (const std::string& lang : ctx.langNames) {
        LanguageFile file =
            ReadLanguageFile(ctx.assets, "Clue_Language/" + lang + ".txt", ctx.report);
        if (!file.loaded) continue;
        std::set<std::string> used;
        for (const Record& r : ctx.clues.records) {
            std::string key = r.String("info");
            // The key counts as used even when the language lacks its text, so that the second
            // loop reports only keys no clue refers to.
            used.insert(key);
            auto it = file.byKey.find(key);
            if (it == file.byKey.end() || it->second.empty())
                ctx.report.Add(file.file, "", key,
                               std::string(it == file.byKey.end() ? "is missing" : "is empty") +
                                   " (the text of " + r.name + ")");
        }
        for (const auto& [key, value] : file.entries)
            if (!used.count(key))
                ctx.report.Add(file.file, "", key, "is the info of no clue (misspelt?)");
    }
}

// ---- levels

void CheckLevels(Context& ctx) {
    // Checks levels against the targets and clues they name. targetById and clueById must have
    // been built by then, otherwise each id would seem unknown.
    const std::string& file = ctx.levels.file;
    std::set<std::pair<int, int>> seen;
    for (const Record& r : ctx.levels.records) {
        // Mode and level together identify a row, so the same level number may appear in another
        // mode.
        if (!seen.insert({r.Int("mode"), r.Int("level")}).second)
            ctx.report.Add(file, r.name, "level",
                           "mode " + std::to_string(r.Int("mode")) + " level " +
                               std::to_string(r.Int("level")) +
                               " is listed twice; only the first counts");
        if (r.Int("mode") != ctx.rules.currentMode)
            ctx.report.Add(file, r.name, "mode",
                           "the game only plays mode " + std::to_string(ctx.rules.currentMode) +
                               "; this row is never reached");
        // The game parses every list at start-up, even those of generated levels.
        auto clues = ReadIntList(ctx.levels, r, "clueIDs", ctx.report);
        auto picks = ReadIntList(ctx.levels, r, "enemyPosIDs", ctx.report);
        if (r.Int("levelType") != 1) continue;  // generated: nothing else of the row is read
        auto target = ctx.targetById.find(r.Int("targetID"));
        if (target == ctx.targetById.end()) {
            // When the target table did not load, each targetID would be missing, so the level is
            // passed over in silence. The clue lookup below does the same.
            if (ctx.targets.loaded)
                ctx.report.Add(file, r.name, "targetID",
                               "no target with id " + std::to_string(r.Int("targetID")));
            continue;
        }
        // Parsed again without the report, because CheckTargets has already reported an unreadable
        // list of this target.
        auto nums = ParseIntList(target->second->String("enemyNums"));
        auto pool = ParseIntList(target->second->String("enemyPosIDs"));
        if (!nums || !pool) continue;  // the target's own problem, reported there
        int groups = int(nums->size());
        if (clues) {
            // The list is flat: ids 0 to 3 belong to group 0, ids 4 to 7 to group 1, and so on. A
            // target with 3 groups therefore needs exactly 12 ids.
            if (int(clues->size()) != 4 * groups)
                ctx.report.Add(file, r.name, "clueIDs",
                               "holds " + std::to_string(clues->size()) + " ids; target " +
                                   std::to_string(r.Int("targetID")) + " has " +
                                   std::to_string(groups) + " groups, four clues each");
            for (size_t i = 0; i < clues->size(); ++i) {
                auto clue = ctx.clueById.find((*clues)[i]);
                if (clue == ctx.clueById.end()) {
                    if (ctx.clues.loaded)
                        ctx.report.Add(file, r.name, "clueIDs",
                                       "no clue with id " + std::to_string((*clues)[i]));
                    continue;
                }
                // A second clue of one type replaces the first on the figure.
                for (size_t j = (i / 4) * 4; j < i; ++j) {
                    // Only earlier clues of the same group are compared. For i = 6 the loop starts
                    // at (6 / 4) * 4 = 4, so clue 6 is held against clues 4 and 5 and never
                    // against those of group 0.
                    auto other = ctx.clueById.find((*clues)[j]);
                    if (other != ctx.clueById.end() &&
                        other->second->Int("type") == clue->second->Int("type"))
                        ctx.report.Add(file, r.name, "clueIDs",
                                       "group " + std::to_string(i / 4) + " has clues " +
                                           std::to_string((*clues)[j]) + " and " +
                                           std::to_string((*clues)[i]) +
                                           " of one type; the second would replace the first");
                }
            }
        }
        if (picks) {
            int persons = 0;
            for (int n : *nums) persons += n;
            // Fewer picks than target persons are accepted; only surplus picks are reported.
            if (int(picks->size()) > persons)
                ctx.report.Add(file, r.name, "enemyPosIDs",
                               "holds " + std::to_string(picks->size()) + " picks for " +
                                   std::to_string(persons) + " target persons");
            // Each pick indexes the positions still free when that person is placed.
            for (size_t k = 0; k < picks->size(); ++k) {
                // Each person placed takes one position away. With a pool of 5 the first pick may
                // be 0 to 4 and the second 0 to 3, so the picks 4 and 4 fail at the second one.
                int free = int(pool->size()) - int(k);
                if ((*picks)[k] < 0 || (*picks)[k] >= free)
                    ctx.report.Add(file, r.name, "enemyPosIDs",
                                   "pick " + std::to_string((*picks)[k]) + " for target person " +
                                       std::to_string(k) + " is outside the " +
                                       std::to_string(free) + " positions still free");
            }
        }
    }
}

// ---- equipment and gifts

void CheckEquipment(Context& ctx, const Table& table, int startID, const char* what,
                    const std::vector<const char*>& paths) {
    // The tests that weapons, scopes and pendants have in common. what is only a word for the
    // messages, and paths names the columns that must hold a resource path.
    auto byId = IndexById(ctx, table);
    int lockedWithWeight = 0;
    for (const Record& r : table.records) {
        if (r.Int("initNum") != 0 && r.Int("initNum") != 1)
            ctx.report.Add(table.file, r.name, "initNum", "must be 0 (locked) or 1 (unlocked)");
        if (r.Int("odds") < 0) ctx.report.Add(table.file, r.name, "odds", "cannot be negative");
        if (r.Int("debrisPrice") < 0)
            ctx.report.Add(table.file, r.name, "debrisPrice", "cannot be negative");
        // Counts the items that can still be won: locked, with a weight above 0, and not the start
        // item. If none is left, the draw has nothing to give, which is reported after the loop.
        if (r.Int("initNum") == 0 && r.Int("id") != startID && r.Int("odds") > 0)
            ++lockedWithWeight;
        for (const char* field : paths)
            if (!IsSafeResourcePath(r.String(field)))
                ctx.report.Add(table.file, r.name, field,
                               "\"" + r.String(field) + "\" is no resource path");
    }
    if (!table.loaded) return;
    // A negative startID means that this kind of equipment has no start item, as for the pendants.
    if (startID >= 0 && !byId.count(startID))
        ctx.report.Add(table.file, "", "id",
                       std::string("no ") + what + " with the start id " + std::to_string(startID));
    if (lockedWithWeight == 0)
        ctx.report.Add(table.file, "", "odds",
                       std::string("no locked ") + what + " can ever be drawn (all weights 0)");
}

// Runs the common equipment tests for weapons, scopes and pendants, and adds the firing values
// that only weapons have.
void CheckWeapons(Context& ctx) {
    CheckEquipment(ctx, ctx.weapons, ctx.rules.startWeaponID, "weapon", {"prefab", "sprite"});
    for (const Record& r : ctx.weapons.records) {
        if (r.Int("attack") <= 0)
            ctx.report.Add(ctx.weapons.file, r.name, "attack", "must be above 0");
        if (r.Int("bulletNum") < 1)
            ctx.report.Add(ctx.weapons.file, r.name, "bulletNum", "must be at least 1");
        if (r.Number("refreshTime") <= 0)
            ctx.report.Add(ctx.weapons.file, r.name, "refreshTime", "must be above 0 seconds");
        if (r.Int("bulletSpeed") <= 0)
            ctx.report.Add(ctx.weapons.file, r.name, "bulletSpeed", "must be above 0");
    }
    CheckEquipment(ctx, ctx.scopes, ctx.rules.startScopeID, "scope",
                   {"mask", "sprite", "shopSprite"});
    CheckEquipment(ctx, ctx.pendants, -1, "pendant", {"prefab", "sprite"});
}

// Checks that each prize set fills the nine lottery slots with prizes that pay out, positive
// amounts and positive weights.
void CheckGifts(Context& ctx) {
    // Called for its report of repeated ids alone; the index itself is not needed here.
    IndexById(ctx, ctx.gifts);
    static const std::set<int> payable = {0, 2, 3, 4, 50, 60, 70};
    for (const Record& r : ctx.gifts.records) {
        // Takes in only lists of exactly nine entries. The slot loop relies on this: a list that
        // is present can be read at 0 to 8, and count() skips one that was unreadable or of
        // another length.
        std::map<std::string, std::vector<int>> lists;
        for (const char* field : {"type", "num", "odds"}) {
            auto values = ReadIntList(ctx.gifts, r, field, ctx.report);
            if (!values) continue;
            // The lottery has nine slots; each list gives one entry per slot.
            if (values->size() != 9)
                ctx.report.Add(ctx.gifts.file, r.name, field,
                               "holds " + std::to_string(values->size()) +
                                   " entries; a prize set needs exactly 9, one per slot");
            else
                lists[field] = *values;
        }
        for (size_t slot = 0; slot < 9; ++slot) {
            if (lists.count("type") && !payable.count(lists["type"][slot]))
                ctx.report.Add(ctx.gifts.file, r.name, "type",
                               "entry " + std::to_string(slot) + " is " +
                                   std::to_string(lists["type"][slot]) +
                                   ", which pays nothing (0, 2, 3, 4, 50, 60, 70 are prizes)");
            if (lists.count("num") && lists["num"][slot] <= 0)
                ctx.report.Add(ctx.gifts.file, r.name, "num",
                               "entry " + std::to_string(slot) +
                                   " must be above 0 (for 50/60/70 it "
                                   "is the fragments given when the item is owned)");
            // A slot of weight 0 is never won, and a set left with only such slots has no winner.
            if (lists.count("odds") && lists["odds"][slot] <= 0)
                ctx.report.Add(ctx.gifts.file, r.name, "odds",
                               "entry " + std::to_string(slot) + " must be above 0");
        }
    }
    if (ctx.gifts.loaded && ctx.gifts.records.empty())
        ctx.report.Add(ctx.gifts.file, "", "gifts", "lists no prize set");
}

// What stops the game: its own start-up reader over the same folder, so that the check and the
// game never disagree on it. The game stops at the first such fault.
void CheckAsTheGameStarts(Context& ctx) {
    // The game's reader takes its folder from the engine's Resources, not from an argument. The
    // current folder is remembered and set again at the end, so that the caller goes on with the
    // resources it had.
    const std::filesystem::path before = engine::Resources::AssetsDir();
    engine::Resources::Setup({ctx.assets});
    try {
        // Reading the tables and checking the texts are the two steps tried here. The first
        // ContentError ends both, so at most one fatal problem comes from this function.
        game::ContentTables::Loaded tables = game::ContentTables::ReadAll();
        game::ContentTables::CheckTexts(*tables.lang);
    } catch (const game::ContentError& e) {
        ctx.report.AddFatal(e.Line() + " (the game refuses to start)");
    }
    engine::Resources::Setup({before});
}

}  // namespace

// Picks out the problems marked fatal and keeps their order; an empty result means that none of
// the problems passed in is fatal.
std::vector<Problem> FatalProblems(const std::vector<Problem>& problems) {
    std::vector<Problem> fatal;
    for (const Problem& p : problems)
        if (p.fatal) fatal.push_back(p);
    return fatal;
}

// Runs the whole check and returns its problems. ReadTables must come before anything that indexes
// rows, CheckLanguageTable before both text checks, CheckTargets before CheckClues, and both of
// those before CheckLevels. An empty result means that no check had anything to report.
std::vector<Problem> CheckContent(const std::filesystem::path& assets, const Rules& rules) {
    Context ctx;
    ctx.assets = assets;
    ctx.rules = rules;
    CheckAsTheGameStarts(ctx);
    ReadTables(ctx);
    ReadCatalog(ctx);
    ReadCities(ctx);
    CheckLanguageTable(ctx);
    CheckInterfaceTexts(ctx, ReadTextKeys(ctx));
    CheckTargets(ctx);
    std::map<std::string, std::string> english;
    {
        Report quiet;  // problems of the English file are reported with the other languages
        LanguageFile file = ReadLanguageFile(
            assets, std::string("Clue_Language/") + rules.defaultLang + ".txt", quiet);
        // Copied out because the file object ends with this block, while CheckClues still needs
        // the texts.
        english = file.byKey;
    }
    CheckClues(ctx, english);
    CheckClueTexts(ctx);
    CheckLevels(ctx);
    CheckWeapons(ctx);
    CheckGifts(ctx);
    // A fault the game's reader reported already is not repeated as a warning.
    std::vector<Problem> problems;
    // A warning is dropped when a fatal message contains both its file name and its text. A
    // problem without a file name is kept, since an empty string is found in any message and would
    // make that half of the test meaningless. Fatal problems themselves always stay.
    const std::vector<Problem>& all = ctx.report.Problems();
    for (const Problem& p : all) {
        bool repeated = false;
        for (const Problem& f : all)
            repeated = repeated || (f.fatal && !p.fatal && !p.file.empty() &&
                                    f.message.find(p.file) != std::string::npos &&
                                    f.message.find(p.message) != std::string::npos);
        if (!repeated) problems.push_back(p);
    }
    return problems;
}

}  // namespace content_check
