#pragma once
// StaticData: the game's fixed settings — the values of a fresh profile, the resource paths of the
// content tables, the physics layer names and the advert pacing values. Constants of the build;
// only `deleteall` may be switched by a developer build (and by tests).
#include <array>
#include <string>

namespace game {

class StaticData {
public:
    /// 1: erase the whole preference store at every start-up (every start is a first start). = 0
    static inline int deleteall = 0;

    /// Fallback language and the default of the stored language. = "English"
    static inline const std::string defaultLang = "English";
    /// Level of a fresh profile. = 1
    static constexpr int startLevel = 1;
    /// Weapon equipped (and unlocked) on a fresh profile. = 0
    static constexpr int startWeaponID = 0;
    /// Scope equipped (and unlocked) on a fresh profile. = 0
    static constexpr int startScopeID = 0;
    /// Pendant equipped on a fresh profile; -1 means none. = -1
    static constexpr int startPendantID = -1;
    /// Gold of a fresh profile. = 1000
    static constexpr int startGold = 1000;

    /// Gift progress gained per win: drawn in [winGift_MinOdds, winGift_MaxOdds). = 30, 50
    static constexpr int winGift_MinOdds = 30;
    static constexpr int winGift_MaxOdds = 50;
    /// Maximum of the win screen's gift progress. = 100
    static constexpr int winGift_OpenOdds = 100;
    /// Fragments granted by the free-fragments button. = 100
    static constexpr int freeAddDebris = 100;

    // Physics layers and tags.
    static inline const std::string Player = "Player";
    static inline const std::string PlayerBullet = "PlayerBullet";
    static inline const std::string Enemy = "Enemy";
    static inline const std::string City = "City";

    // Resource paths of the content tables.
    static inline const std::string langUrl = "Config/LanguageConfig";
    static inline const std::string LevelUrl = "Config/LevelConfig";
    static inline const std::string TargetUrl = "Config/TargetConfig";
    static inline const std::string ClueUrl = "Config/ClueConfig";
    static inline const std::string WeaponUrl = "Config/WeaponConfig";
    static inline const std::string ScopeUrl = "Config/ScopeConfig";
    static inline const std::string PendantUrl = "Config/PendantConfig";
    static inline const std::string GiftUrl = "Config/GiftConfig";

    // Advert pacing.
    static constexpr std::array<int, 2> AdLevels = {5, 10};
    static constexpr std::array<int, 3> AdLevelsShowOdds = {180, 140, 100};
    static constexpr int startRecord_AD_Level = 0;
    static constexpr float AD_LoginVar = 80;
    static constexpr float AD_GameWinVar = 60;
    static constexpr float AD_GameFailVar = 35;
    static constexpr float AD_ShowAD = -20;
    static constexpr float AD_ShowInterstitial = 300;
    static constexpr float AD_DrawVar = 0;
    static constexpr float AD_FinishDrawVar = 100;
};

}  // namespace game
