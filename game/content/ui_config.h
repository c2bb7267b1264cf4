#pragma once
// UI_Config: the game's central singleton, a component on the user-interface root. Creating it
// runs the start-up: screen factor, every content table, the clue dictionary, the first start on
// this device (language from the system language, gift slots), the stored language, and finally
// the loaded flag that the panel manager waits for. It then runs the day rollover when the scene
// starts and whenever the app returns from the background.
//
// It also hosts the content lookups, the language texts and the gift and reward rules.
//
// Bad content (a table that does not parse, a record with a missing, unknown or wrongly typed
// field, a language file missing or with a line without "=") stops the start-up before anything
// is written to the profile: the loaded flag stays down and `StartUpError()` holds one line.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/tables/content_error.h"
#include "game/tables/content_records.h"
#include "game/tables/content_tables.h"

namespace engine {
class Camera;
class AudioClip;
class AudioSource;
}

namespace game {

class TextNode;

class UI_Config : public engine::Component {
public:
    // ---- Scene settings and state ----
    /// Scene setting: the main 3D camera.
    engine::Ref<engine::Camera> MainCamera;
    /// Clues grouped by clue type, each list in table order (only types that occur).
    std::map<int, std::vector<const ClueData*>> clueDic;
    /// Interface and clue texts of the current language.
    std::map<std::string, std::string> langtxt;
    std::map<std::string, std::string> cluetxt;
    /// False until the start-up has completed.
    bool isloadeddone = false;

    /// The single instance, set at the first step of the start-up; null after it is destroyed.
    static inline UI_Config* Instance = nullptr;
    /// Screen shape factor: 0.5 before start-up, then width / height - 0.4, at least 0.
    static inline float screenVar = 0.5f;
    /// The loaded content tables (shared with ContentTables).
    static inline auto& langConfig = ContentTables::langConfig;
    static inline auto& levelConfig = ContentTables::levelConfig;
    static inline auto& targetConfig = ContentTables::targetConfig;
    static inline auto& clueConfig = ContentTables::clueConfig;
    static inline auto& weaponConfig = ContentTables::weaponConfig;
    static inline auto& scopeConfig = ContentTables::scopeConfig;
    static inline auto& pendantConfig = ContentTables::pendantConfig;
    static inline auto& giftConfig = ContentTables::giftConfig;
    /// Every self-translating label under this object at start-up, inactive ones included.
    static inline std::vector<engine::Ref<TextNode>> textnodes;

    // ---- Life cycle ----
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool IsLoadedDone() const { return isloadeddone; }
    /// The loaded flag of the current instance (false when there is none): the panel manager's
    /// start-up hand-over polls this.
    static bool LoadedFlag() { return Instance && Instance->isloadeddone; }
    /// Why the start-up stopped, or nothing.
    const std::optional<ContentError>& StartUpError() const { return startUpError_; }
    /// The daily refresh: when the day changed, count the day, the login day (milestones), report
    /// yesterday's level count, then store today.
    void FreshData();
    /// Today's day text, "yyyy-MM-dd", local time (GameClock).
    static std::string GetToday();

    // ---- Content lookups (first match in table order, or null) ----
    static const LevelData* GetLevelData(int mode, int level) {
        return ContentTables::GetLevelData(mode, level);
    }
    static const TargetData* GetTargetData(int id) { return ContentTables::GetTargetData(id); }
    static const ClueData* GetClueData(int id) { return ContentTables::GetClueData(id); }
    static const WeaponData* GetWeaponData(int id) { return ContentTables::GetWeaponData(id); }
    static const ScopeData* GetScopeData(int id) { return ContentTables::GetScopeData(id); }
    static const PendantData* GetPendantData(int id) { return ContentTables::GetPendantData(id); }
    static const LanguageData* GetLanguageData(const std::string& lang) {
        return ContentTables::GetLanguageData(lang);
    }
    static const LanguageData* GetLanguageData(int id) {
        return ContentTables::GetLanguageData(id);
    }
    /// Builds clueDic from the clue table.
    void OnInit_ClueDic() { clueDic = ContentTables::BuildClueDic(); }
    /// The key of the first entry whose running sum is greater than `num`, or -1.
    static int GetDicKey(int num, const WeightMap& map) {
        return ContentTables::GetDicKey(num, map);
    }
    /// The picture at a record's path, or null.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
        return ContentTables::LoadSprite(path);
    }
    /// The object template at a record's path, or nothing.
    static std::optional<ObjTemplate> LoadObj(const std::string& path) {
        return ContentTables::LoadObj(path);
    }

    // ---- Localisation ----
    /// Stores `lang` in the profile, loads its interface and clue texts over the current ones and
    /// refreshes every collected label. A language whose files are missing or broken is refused
    /// (logged, nothing stored or changed) and the default language is used instead; false then.
    bool SetLang(const std::string& lang);
    /// Enters every line of "Language/" + the profile's language into langtxt. False (logged,
    /// nothing changed) when the file is missing or has a bad line.
    bool LoadLang();
    /// The same for "Clue_Language/" into cluetxt.
    bool LoadClueLang();
    /// The interface text of `key`, or "".
    std::string GetTxt(const std::string& key) const;
    /// The clue text of `key`, or "".
    std::string GetTxt_Clue(const std::string& key) const;
    /// The first-start language choice: the row whose lang or lang_2 is the device's system
    /// language, else StaticData::defaultLang.
    void SetLangFromSystem();

    /// Parses a language file (game::ParseLanguageText): one key=value entry per line, split at
    /// the first "="; keys and values exactly as written. The empty piece after a final line feed
    /// is no line and is ignored; any other line without "=" (an empty one included), an empty
    /// file and invalid UTF-8 are errors naming the place.
    static std::vector<std::pair<std::string, std::string>> ParseLanguageText(
        const std::string& text, const std::string& file);
    /// Reads and parses the language file at `path` ("Language/English"). Throws ContentError.
    static std::vector<std::pair<std::string, std::string>> ReadLanguageFile(
        const std::string& path);

    // ---- Gift slots and reward rules ----
    /// The id of a locked item drawn by weight, or -1 when no locked item has a positive weight.
    static int GetRandom_WeaponID();
    static int GetRandom_ScopeID();
    static int GetRandom_PendantID();
    /// Refills the nine gift slots from one prize set drawn at random, in a random order; a whole
    /// item that cannot be drawn (all owned or weight 0) becomes that category's fragments.
    static void OnRefreshGift();
    /// Gold for the targets shot: enemyNum x 100.
    static int GetWin_LevelReward(int enemyNum) { return enemyNum * 100; }
    /// Head-shot bonus: headshotNum x 50.
    static int GetWin_HeadshotReward(int headshotNum) { return headshotNum * 50; }
    /// Gold price of the next paid draw: (draws - free draws) x 1000 + 1000, at least 1000.
    static int GetGiftLottoPrice();
    /// Fragment price of an equipment draw of type 2, 3 or 4: EquipLottoSum x 50 + 100, at least
    /// 100.
    static int GetEquipLottoPrice(int type);
    /// True offline, else only when adverts are removed: screens then skip the banner offset.
    static bool IsAdaptiveUI();

    // ---- Sound and vibration (gated by the player's "sound" and "Shake" switches) ----
    /// With sound on: a new audio source on `obj` plays the sound at `path` once at `volume` and
    /// removes itself after the sound's length; returns it. With sound off (or no such sound,
    /// which is logged): nothing.
    static engine::AudioSource* PlaySound(const std::string& path, engine::GameObject* obj, float volume);
    static engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                          engine::GameObject* obj, float volume);
    /// Like PlaySound, looping as asked, and the source stays when the sound ends.
    static engine::AudioSource* PlayMusic(const std::string& path, engine::GameObject* obj, bool isLoop,
                                          float volume);
    /// An advert covers the game: silence (master volume 0) and stop the game clock.
    static void IsPauseSound_True();
    /// The advert is gone: the game clock runs again; the volume comes back only with sound on.
    static void IsPauseSound_False();
    /// Vibration kind 0..8 (plain, default, selection, success, warning, failure, light, medium,
    /// heavy); other kinds, or vibration switched off, play nothing.
    static void PlayShakeType(int type);
    static void PlayShake_Vibrate();
    static void PlayShake_Selection();
    static void PlayShake_Success();
    static void PlayShake_Warning();
    static void PlayShake_Failure();
    static void PlayShake_LightImpact();
    static void PlayShake_MediumImpact();
    static void PlayShake_HeavyImpact();

private:
    void RunStartUp();
    void UpdateTextNodes();
    static void Merge(std::map<std::string, std::string>& table,
                      const std::vector<std::pair<std::string, std::string>>& lines);

    std::optional<ContentError> startUpError_;
};

}  // namespace game
