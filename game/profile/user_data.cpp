/*
 * Turns the player's balances, unlocks, settings, lottery state and counters into single keys of
 * the preference store, with defaults supplied at the moment of reading. Shared helpers hold the
 * common rules: saturating additions, refused subtractions, unlock defaults and counters that
 * return their new value. Counters that reach a milestone queue a report, which leaves only after
 * the commit that raised them. The one thing held in memory is the pointer to the report receiver.
 * The day functions depend on order: the day count must rise before the level count is refreshed,
 * and today's text is stored last.
 */
#include "game/profile/user_data.h"

#include <climits>
#include <cstdio>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/tables/content_tables.h"
#include "game/tables/game_clock.h"
#include "game/tables/static_data.h"
#include "game/profile/profile_reports.h"

namespace game {
using engine::Prefs;

namespace {

// Null drops reports. The pointer is not owned, so a receiver must be unregistered before it is
// destroyed; queued reports read this pointer again when they are sent.
ProfileReports* g_reports = nullptr;

// Key("UnlockWeapon_", 3) gives "UnlockWeapon_3". These names are the saved format: changing a
// prefix makes values already stored read as absent.
std::string Key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// Stored amounts are 32-bit: clamp instead of overflowing into a negative balance.
int Clamp(long long v) {
    // For example, a balance of 2147483000 plus 1000 is 2147484000 in the wide type and is stored
    // as 2147483647.
    return int(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

// fallback must equal the default of the matching getter, or the first addition to an absent key
// starts from another balance than the one shown. The sum is widened before adding, so Clamp sees
// the true result.
void Add(const char* key, int fallback, int num) {
    Prefs::SetInt(key, Clamp((long long)Prefs::GetInt(key, fallback) + num));
}

bool Sub(const char* key, int fallback, int num) {
    // With the store closed nothing can change; a change the disk does not take yet still
    // stands (the store keeps it in memory and saves it later), so it counts as done.
    if (!Prefs::IsOpen()) return false;
    int have = Prefs::GetInt(key, fallback);
    // A balance equal to the amount is enough: 100 minus 100 stores 0 and succeeds, while 99 minus
    // 100 is refused before any write.
    if (have < num) return false;
    Prefs::SetInt(key, Clamp((long long)have - num));
    return true;
}

// Sends a report once the change that triggered it is committed: a kill before the commit
// (which runs the step again at the next start) never sends it twice.
template <typename F>
void Report(F send) {
    // With no receiver at this moment the report is dropped, not kept for one registered later.
    if (!g_reports) return;
    // The callback owns a copy of send, because it may run after the triggering function has
    // returned. The receiver is tested again inside, since it can be cleared between the trigger
    // and the commit.
    Prefs::OnCommitted([send] {
        if (g_reports) send(*g_reports);
    });
}

// Returns the stored value so that callers can compare it with a milestone without a second read.
int Increment(const char* key) {
    int next = Clamp((long long)Prefs::GetInt(key, 0) + 1);
    Prefs::SetInt(key, next);
    return next;
}

// The start item is unlocked by default; any other reads its table row's initNum.
template <typename Lookup>
int UnlockState(const char* prefix, const char* what, int id, int startId, Lookup lookup) {
    // The order decides the result: a stored value wins even for the start item, then the start
    // item reads 1 without a table lookup, then the row's initNum applies. The default is never
    // written back, so a changed initNum still reaches profiles that have no stored value for that
    // id.
    std::string key = Key(prefix, id);
    if (Prefs::HasKey(key)) return Prefs::GetInt(key, 0);
    if (id == startId) return 1;
    if (const auto* row = lookup(id)) return row->initNum;
    engine::Log::Warning("UserData: no ", what, " has the id ", id, "; it reads as locked");
    return 0;
}

}  // namespace

void UserData::SetReports(ProfileReports* reports) {
    g_reports = reports;
}
ProfileReports* UserData::Reports() {
    return g_reports;
}

int UserData::GetGold() {
    return Prefs::GetInt("Gold", StaticData::startGold);
}
void UserData::SetGold(int num) {
    Prefs::SetInt("Gold", num);
}
void UserData::AddGold(int num) {
    Add("Gold", StaticData::startGold, num);
}
bool UserData::SubGold(int num) {
    return Sub("Gold", StaticData::startGold, num);
}

int UserData::GetWeaponDebris() {
    return Prefs::GetInt("WeaponDebris", 0);
}
void UserData::SetWeaponDebris(int num) {
    Prefs::SetInt("WeaponDebris", num);
}
void UserData::AddWeaponDebris(int num) {
    Add("WeaponDebris", 0, num);
}
bool UserData::SubWeaponDebris(int num) {
    return Sub("WeaponDebris", 0, num);
}
int UserData::GetScopeDebris() {
    return Prefs::GetInt("ScopeDebris", 0);
}
void UserData::SetScopeDebris(int num) {
    Prefs::SetInt("ScopeDebris", num);
}
void UserData::AddScopeDebris(int num) {
    Add("ScopeDebris", 0, num);
}
bool UserData::SubScopeDebris(int num) {
    return Sub("ScopeDebris", 0, num);
}
int UserData::GetPendantDebris() {
    return Prefs::GetInt("PendantDebris", 0);
}
void UserData::SetPendantDebris(int num) {
    Prefs::SetInt("PendantDebris", num);
}
void UserData::AddPendantDebris(int num) {
    Add("PendantDebris", 0, num);
}
bool UserData::SubPendantDebris(int num) {
    return Sub("PendantDebris", 0, num);
}

int UserData::GetUnlockWeapon(int id) {
    return UnlockState("UnlockWeapon_", "weapon", id, StaticData::startWeaponID,
                       ContentTables::GetWeaponData);
}
void UserData::SetUnlockWeapon(int id, int num) {
    Prefs::SetInt(Key("UnlockWeapon_", id), num);
}
int UserData::GetUnlockScope(int id) {
    return UnlockState("UnlockScope_", "scope", id, StaticData::startScopeID,
                       ContentTables::GetScopeData);
}
void UserData::SetUnlockScope(int id, int num) {
    Prefs::SetInt(Key("UnlockScope_", id), num);
}
int UserData::GetUnlockPendant(int id) {
    return UnlockState("UnlockPendant_", "pendant", id, StaticData::startPendantID,
                       ContentTables::GetPendantData);
}
void UserData::SetUnlockPendant(int id, int num) {
    Prefs::SetInt(Key("UnlockPendant_", id), num);
}

// The fallback is the same id that UnlockState treats as unlocked, so in a fresh profile the
// equipped weapon is also an unlocked one.
int UserData::GetRecentWeapon() {
    return Prefs::GetInt("RecentWeapon", StaticData::startWeaponID);
}
void UserData::SetRecentWeapon(int id) {
    Prefs::SetInt("RecentWeapon", id);
}
int UserData::GetRecentScope() {
    return Prefs::GetInt("RecentScope", StaticData::startScopeID);
}
void UserData::SetRecentScope(int id) {
    Prefs::SetInt("RecentScope", id);
}
int UserData::GetRecentPendant() {
    return Prefs::GetInt("RecentPendant", StaticData::startPendantID);
}
void UserData::SetRecentPendant(int id) {
    Prefs::SetInt("RecentPendant", id);
}

int UserData::GetRecentLevel() {
    return Prefs::GetInt("recentlevel", StaticData::startLevel);
}
void UserData::SetRecentLevel(int level) {
    // Each call is one level played today; the day rollover reports the count and resets it.
    ProfileCommit change;
    // Counts calls, not distinct levels: storing the same level twice adds 2.
    Increment("EverydayLevelSum");
    Prefs::SetInt("recentlevel", level);
}
int UserData::GetRecentMode() {
    return Prefs::GetInt("recentmode", 1);
}

int UserData::GetGiftProgress() {
    return Prefs::GetInt("GiftProgress", 0);
}
void UserData::SetGiftProgress(int progress) {
    Prefs::SetInt("GiftProgress", progress);
}
int UserData::GetLottoGiftNum() {
    return Prefs::GetInt("LottoGiftNum", 0);
}
void UserData::SetLottoGiftNum(int num) {
    Prefs::SetInt("LottoGiftNum", num);
}
int UserData::GetFreeLottoGiftNum() {
    return Prefs::GetInt("FreeLottoGiftNum", 0);
}
void UserData::SetFreeLottoGiftNum(int num) {
    Prefs::SetInt("FreeLottoGiftNum", num);
}
bool UserData::IsLottoGift(int id) {
    return Prefs::GetInt(Key("IsLottoGift_", id), 0) == 1;
}
void UserData::SetIsLottoGift(int id, int isLotto) {
    // Stored as a flag: only 1 reads as won, so any other yes must not be written as it came.
    Prefs::SetInt(Key("IsLottoGift_", id), isLotto != 0 ? 1 : 0);
}
void UserData::SetGiftItemAward(int id, int type, int num, int odds) {
    // The three keys describe one prize, so they commit together; otherwise a slot could pair the
    // new type with the old amount or weight.
    ProfileCommit change;
    Prefs::SetInt(Key("GiftItemAwardType_", id), type);
    Prefs::SetInt(Key("GiftItemAwardNum_", id), num);
    Prefs::SetInt(Key("GiftItemAwardOdds_", id), odds);
}
int UserData::GetGiftItemAwardType(int id) {
    return Prefs::GetInt(Key("GiftItemAwardType_", id), 0);
}
int UserData::GetGiftItemAwardNum(int id) {
    return Prefs::GetInt(Key("GiftItemAwardNum_", id), 0);
}
int UserData::GetGiftItemAwardOdds(int id) {
    return Prefs::GetInt(Key("GiftItemAwardOdds_", id), 0);
}
int UserData::GetEquipLottoSum(int type) {
    return Prefs::GetInt(Key("EquipLottoSum_", type), 0);
}
// Walks the text entry by entry. With "1,2,50;2,3,7" the first entry ends at 6, the second starts
// at 7 and ends at 12, and start becomes 13, past the end, which stops the loop.
std::vector<UserData::OwedGift> UserData::GetOwedGifts() {
    std::vector<OwedGift> owed;
    const std::string text = Prefs::GetString("OwedGifts", "");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        // The last entry may lack its closing separator; it then runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        OwedGift g;
        // An entry that does not read as three integers is dropped rather than paid wrongly.
        if (std::sscanf(text.substr(start, end - start).c_str(), "%d,%d,%d", &g.draw, &g.type,
                        &g.num) == 3)
            owed.push_back(g);
        start = end + 1;
    }
    return owed;
}
namespace {
// Replaces the whole list, so an entry that GetOwedGifts dropped as unreadable disappears from the
// store at the next add or successful removal.
void StoreOwedGifts(const std::vector<UserData::OwedGift>& owed) {
    std::string text;
    for (const auto& g : owed)
        text += std::to_string(g.draw) + "," + std::to_string(g.type) + "," +
                std::to_string(g.num) + ";";
    Prefs::SetString("OwedGifts", text);
}
}  // namespace
int UserData::AddOwedGift(int type, int num) {
    // Numbered from its own counter, not from the list's length, so a number is not reused after a
    // payout: with draws 1 and 2 recorded and 1 removed, the next is 3. No commit is opened here;
    // the caller's scope ties the record to the price.
    const int draw = Increment("OwedGiftDraws");
    auto owed = GetOwedGifts();
    owed.push_back({draw, type, num});
    StoreOwedGifts(owed);
    return draw;
}
bool UserData::RemoveOwedGift(int draw) {
    auto owed = GetOwedGifts();
    // Nothing removed means nothing is rewritten. A second call for the same draw therefore
    // returns false, which tells a payout that the prize is no longer owed.
    if (std::erase_if(owed, [draw](const OwedGift& g) { return g.draw == draw; }) == 0)
        return false;
    StoreOwedGifts(owed);
    return true;
}

std::string UserData::GetLang() {
    return Prefs::GetString("lang_2", StaticData::defaultLang);
}
void UserData::SetLang(const std::string& lang) {
    Prefs::SetString("lang_2", lang);
}
void UserData::OpenSound() {
    Prefs::SetInt("sound", 0);
}
void UserData::CloseSound() {
    Prefs::SetInt("sound", 1);
}
// An absent key reads as 0, so sound is on in a fresh profile.
bool UserData::IsOpenSound() {
    return Prefs::GetInt("sound", 0) == 0;
}
void UserData::OpenShake() {
    Prefs::SetInt("Shake", 0);
}
void UserData::CloseShake() {
    Prefs::SetInt("Shake", 1);
}
bool UserData::IsOpenShake() {
    return Prefs::GetInt("Shake", 0) == 0;
}

// The default 0 is what the start-up takes for a first start; it then stores 2, so erasing the
// store makes the first start run again.
int UserData::GetFirstLoginGame() {
    return Prefs::GetInt("FirstLoginGame", 0);
}
void UserData::SetFirstLoginGame(int num) {
    Prefs::SetInt("FirstLoginGame", num);
}
// Any difference counts, so a clock set back to an earlier day also passes as a new day, as does a
// profile with no stored day.
bool UserData::IsPassDay() {
    return Prefs::GetString("today", "") != GameClock::Today();
}
void UserData::SetToday() {
    if (IsPassDay()) Prefs::SetString("today", GameClock::Today());
}
int UserData::GetFirstGame() {
    return Prefs::GetInt("firstGame", 0);
}
// Must run before RefreshEverydayLevelSum in the rollover, which recognises the first day by this
// count being 1.
void UserData::SetFirstGame() {
    Increment("firstGame");
}
int UserData::GetLoginDays() {
    return Prefs::GetInt("LoginDays", 0);
}
void UserData::AddLoginDays() {
    int days = Increment("LoginDays");
    if (days == 3 || days == 5 || days == 7) {
        // Read now and captured by value, so the report carries the level at the milestone even if
        // it is sent later.
        int level = GetRecentLevel();
        Report([days, level](ProfileReports& r) { r.ReportLoginDays(days, level); });
    }
}
void UserData::RefreshEverydayLevelSum() {
    // The first day of play has no previous day to report.
    if (GetFirstGame() == 1) return;
    // Copied before the reset below, because the report runs after the commit, when the key
    // already reads 0. With 12 levels counted, 12 is reported and 0 is stored. On the first day
    // neither happens and the count carries on.
    int sum = GetEverydayLevelSum();
    Report([sum](ProfileReports& r) { r.ReportEverydayLevelSum(sum); });
    Prefs::SetInt("EverydayLevelSum", 0);
}
int UserData::GetEverydayLevelSum() {
    return Prefs::GetInt("EverydayLevelSum", 0);
}

bool UserData::IsRemoveADS() {
    return Prefs::GetInt("isRemoveADS", 0) == 1;
}
void UserData::AddLookRewardADsSum() {
    // Joins both counters in one commit. Since the general count is raised here too, a caller must
    // not also call AddLookADsSum for the same advert.
    ProfileCommit change;
    AddLookADsSum();
    if (Increment("LookRewardADsSum") == 10)
        Report([](ProfileReports& r) { r.ReportLookRewardADsSum("Look_10", "1"); });
}
void UserData::AddLookADsSum() {
    // Tested for equality, so the report goes out on the step from 29 to 30 and not on later
    // adverts.
    if (Increment("LookADsSum") == 30)
        Report([](ProfileReports& r) { r.ReportLookADsSum("Look_30", "1"); });
}
int UserData::GetLookRewardADsSum() {
    return Prefs::GetInt("LookRewardADsSum", 0);
}
int UserData::GetLookADsSum() {
    return Prefs::GetInt("LookADsSum", 0);
}

int UserData::GetFirstEvent(const std::string& name) {
    return Prefs::GetInt("FirstEvent_" + name, 0);
}
void UserData::SetFirstEvent(const std::string& name) {
    // Tested before the write, so a repeated event neither writes nor reports.
    if (GetFirstEvent(name) == 1) return;
    Prefs::SetInt("FirstEvent_" + name, 1);
    // The name is captured by value because the caller's string may be gone by the time the commit
    // sends the report.
    Report([name](ProfileReports& r) { r.ReportFirstEvent(name); });
}

}  // namespace game
