#pragma once
// The content records and their containers. Each table resource holds one JSON object with a
// single member (the container's array) of record objects carrying exactly the record's fields.
// Records are filled once at start-up and never changed; everyone shares them by reference.
// List fields stay strings of "/"-separated integers, as written; `GameTools::SplitInts` splits
// them (every list is checked at load, so it never fails later).
#include <string>
#include <vector>

namespace game {

/// One selectable language.
struct LanguageData {
    int id = 0;        ///< position in the settings drop-down (= its 0-based row)
    std::string name;  ///< text shown in the drop-down
    std::string
        lang;  ///< language name: file name of its two text files, value kept in the profile
    std::string lang_2;  ///< a second system-language name that selects this row
};

/// One listed level.
struct LevelData {
    int mode = 0;
    int level = 0;
    int levelType = 0;        ///< 1: content-defined; anything else: generated
    int targetID = 0;         ///< content-defined: the level's TargetData id
    std::string enemyPosIDs;  ///< "/" ints: spawn-position choices of the target persons
    std::string clueIDs;      ///< "/" ints: ClueData ids, four per target group
};

/// One target scenario.
struct TargetData {
    int id = 0;
    std::string info;         ///< not read
    std::string cityUrl;      ///< city template; its third "/" part is the city's name
    std::string obstacleUrl;  ///< extra obstacle template; "" for none
    int playerPosID = 0;      ///< index into the city's player positions
    int similarEnemyNum = 0;  ///< number of look-alikes
    std::string enemyIDs;     ///< not read
    std::string enemyNums;    ///< "/" ints: target persons per group (entries = groups)
    std::string enemyPosIDs;  ///< "/" ints: the level's pool of spawn positions
};

/// One appearance feature.
struct ClueData {
    int id = 0;    ///< 0 or less changes nothing when applied
    int type = 0;  ///< 0 body, 1 face, 2 hair, 3 legs, 4 right-hand item, 5 left-hand item
    int mesh = 0;
    int texture = 0;
    int materialType = 0;
    int color = 0;
    int colorTag = 0;     ///< not read
    std::string info;     ///< key of the description in the clue text table
    std::string explain;  ///< not read
};

struct WeaponData {
    int id = 0;
    int getType = 0;  ///< not read
    int initNum = 0;  ///< unlock state of a fresh profile (1 unlocked)
    int odds = 0;     ///< weight in the pick of a locked weapon [Limit: >= 0]
    int debrisPrice = 0;
    int attack = 0;
    int bulletNum = 0;       ///< magazine size
    double refreshTime = 0;  ///< reload time in seconds
    int bulletType = 0;      ///< not read
    int bulletSpeed = 0;
    std::string prefab;
    std::string sprite;
};

struct ScopeData {
    int id = 0;
    int getType = 0;
    int initNum = 0;
    int odds = 0;  ///< [Limit: >= 0]
    int debrisPrice = 0;
    std::string mask;
    std::string sprite;
    std::string shopSprite;
};

struct PendantData {
    int id = 0;
    int getType = 0;
    int initNum = 0;
    int odds = 0;  ///< [Limit: >= 0]
    int debrisPrice = 0;
    std::string prefab;
    std::string sprite;
};

/// One prize set of the gift lottery: nine slots.
struct GiftData {
    int id = 0;
    std::string type;  ///< "/" list of 9 award type codes
    std::string num;   ///< "/" list of 9 amounts (or item ids)
    std::string odds;  ///< "/" list of 9 draw weights [Limit: >= 0]
};

struct LanguageConfig {
    std::vector<LanguageData> langs;
};
struct LevelConfig {
    std::vector<LevelData> levels;
};
struct TargetConfig {
    std::vector<TargetData> targets;
};
struct ClueConfig {
    std::vector<ClueData> clues;
};
struct WeaponConfig {
    std::vector<WeaponData> weapons;
};
struct ScopeConfig {
    std::vector<ScopeData> scopes;
};
struct PendantConfig {
    std::vector<PendantData> pendants;
};
struct GiftConfig {
    std::vector<GiftData> gifts;
};

}  // namespace game
