#pragma once
// ContentTables: the loaded content tables and their lookups. Filled once by start-up and fixed
// afterwards; records are shared by reference (pointers stay valid until the next Load).
// UI_Config exposes the same lookups under its own name; this class lets the profile use them
// without depending on the start-up component.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/tables/content_records.h"

namespace engine {
class GameObject;
class Transform;
class Sprite;
}  // namespace engine

namespace game {

/// Weighted-choice entries in the order they were added: (key, running sum of weights).
using WeightMap = std::vector<std::pair<int, int>>;

/// An object template named by a record (`prefab`, `cityUrl`, `obstacleUrl`).
struct ObjTemplate {
    std::string path;
    /// Builds the template under `parent` in the current scene.
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
};

class ContentTables {
public:
    static inline std::shared_ptr<const LanguageConfig> langConfig;
    static inline std::shared_ptr<const LevelConfig> levelConfig;
    static inline std::shared_ptr<const TargetConfig> targetConfig;
    static inline std::shared_ptr<const ClueConfig> clueConfig;
    static inline std::shared_ptr<const WeaponConfig> weaponConfig;
    static inline std::shared_ptr<const ScopeConfig> scopeConfig;
    static inline std::shared_ptr<const PendantConfig> pendantConfig;
    static inline std::shared_ptr<const GiftConfig> giftConfig;

    /// The eight tables, read into new containers.
    struct Loaded {
        std::shared_ptr<const LanguageConfig> lang;
        std::shared_ptr<const LevelConfig> level;
        std::shared_ptr<const TargetConfig> target;
        std::shared_ptr<const ClueConfig> clue;
        std::shared_ptr<const WeaponConfig> weapon;
        std::shared_ptr<const ScopeConfig> scope;
        std::shared_ptr<const PendantConfig> pendant;
        std::shared_ptr<const GiftConfig> gift;
    };
    /// Reads every table from its StaticData path (language, level, target, clue, weapon, scope,
    /// pendant, gift). Throws ContentError on the first fault; the current tables stay as they are.
    static Loaded ReadAll();
    /// Reads both language files (interface and clue texts) of the default language and of every
    /// language the table lists, since the player may switch to any of them. Throws ContentError
    /// on the first file that is missing or broken. With ReadAll, this is everything start-up
    /// refuses to start on (and what the content check calls fatal).
    static void CheckTexts(const LanguageConfig& langs);
    /// Makes `tables` the current ones.
    static void Install(Loaded tables);
    /// Empties every table (tests).
    static void Clear();

    // Lookups: the first row in table order that matches, or null.
    static const LevelData* GetLevelData(int mode, int level);
    static const TargetData* GetTargetData(int id);
    static const ClueData* GetClueData(int id);
    static const WeaponData* GetWeaponData(int id);
    static const ScopeData* GetScopeData(int id);
    static const PendantData* GetPendantData(int id);
    /// The first row whose `lang`, or else `lang_2`, equals `lang` exactly (both tested per row).
    static const LanguageData* GetLanguageData(const std::string& lang);
    static const LanguageData* GetLanguageData(int id);

    /// Clues by type, each list in table order; only types that occur have a list.
    static std::map<int, std::vector<const ClueData*>> BuildClueDic();

    /// The key of the first entry (in the order added) whose value is greater than `num`, or -1.
    static int GetDicKey(int num, const WeightMap& map);

    /// The picture at a record's resource path (`sprite`, `shopSprite`, `mask`), or null.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
    /// The template at a record's resource path, or nothing when none is registered there.
    static std::optional<ObjTemplate> LoadObj(const std::string& path);
};

}  // namespace game
