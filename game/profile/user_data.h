#pragma once
// UserData: the player's profile, straight over the preference store. Nothing is kept here:
// every read goes to the store and every write goes into it at once. An absent key reads as its
// default, so a fresh profile is an empty store.
//
// A change of several keys that belong together is one ProfileCommit (profile_commit.h), so that
// a kill (or a refusal half-way) never leaves half of it saved:
//
//   ProfileCommit unlock;                       // nested changes join the outermost one
//   if (!UserData::SubWeaponDebris(price)) return;  // nothing changed, nothing to commit
//   UserData::SetUnlockWeapon(id, 1);
//   // one commit when `unlock` ends (Rollback() undoes it); reports triggered inside go out
//   // after the commit
#include <string>
#include <vector>

#include "game/profile/profile_commit.h"

namespace game {

class ProfileReports;

class UserData {
public:
    /// Where milestone and first-time reports go (null: nowhere). Not owned. A report goes out
    /// once the change that triggered it is committed.
    static void SetReports(ProfileReports* reports);
    static ProfileReports* Reports();

    // Gold and fragments. Additions saturate at the largest 32-bit value instead of wrapping to
    // a negative balance; a subtraction refuses (false, nothing changed) when the balance is too
    // small or the store is not open.
    static int GetGold();  ///< = StaticData::startGold when absent
    static void SetGold(int num);
    static void AddGold(int num);
    static bool SubGold(int num);
    static int GetWeaponDebris();
    static void SetWeaponDebris(int num);
    static void AddWeaponDebris(int num);
    static bool SubWeaponDebris(int num);
    static int GetScopeDebris();
    static void SetScopeDebris(int num);
    static void AddScopeDebris(int num);
    static bool SubScopeDebris(int num);
    static int GetPendantDebris();
    static void SetPendantDebris(int num);
    static void AddPendantDebris(int num);
    static bool SubPendantDebris(int num);

    // Unlock states: 1 unlocked. The start item reads 1 by default, any other its table row's
    // initNum (an id missing from the table reads 0, locked, with a warning).
    static int GetUnlockWeapon(int id);
    static void SetUnlockWeapon(int id, int num);
    static int GetUnlockScope(int id);
    static void SetUnlockScope(int id, int num);
    static int GetUnlockPendant(int id);
    static void SetUnlockPendant(int id, int num);

    // Equipped ids (pendant -1: none).
    static int GetRecentWeapon();
    static void SetRecentWeapon(int id);
    static int GetRecentScope();
    static void SetRecentScope(int id);
    static int GetRecentPendant();
    static void SetRecentPendant(int id);

    /// Current level. = StaticData::startLevel
    static int GetRecentLevel();
    /// Counts one more level played today ("EverydayLevelSum" + 1), then stores `level`.
    static void SetRecentLevel(int level);
    /// Current game mode. = 1
    static int GetRecentMode();

    // Gift lottery.
    static int GetGiftProgress();
    static void SetGiftProgress(int progress);
    static int GetLottoGiftNum();
    static void SetLottoGiftNum(int num);
    static int GetFreeLottoGiftNum();
    static void SetFreeLottoGiftNum(int num);
    /// Slot 0..8 has been won (stored 1).
    static bool IsLottoGift(int id);
    /// Stores 1 for any non-zero `isLotto`, else 0.
    static void SetIsLottoGift(int id, int isLotto);
    /// Stores the slot's type, amount and weight, in that order.
    static void SetGiftItemAward(int id, int type, int num, int odds);
    static int GetGiftItemAwardType(int id);
    static int GetGiftItemAwardNum(int id);
    static int GetGiftItemAwardOdds(int id);
    /// Count in the fragment price of equipment type 2, 3 or 4.
    static int GetEquipLottoSum(int type);
    /// Lottery prizes won and not yet paid. A draw records its prize in the commit that takes
    /// its price; the payout removes it in the commit that credits it; a start-up pays what a
    /// session ended before paying. Kept in "OwedGifts" ("draw,type,num;..."), numbered by
    /// "OwedGiftDraws".
    struct OwedGift {
        int draw = 0;  ///< the draw's number, unique on this profile
        int type = 0;  ///< award type code
        int num = 0;   ///< amount or item id
    };
    static std::vector<OwedGift> GetOwedGifts();
    /// Records a prize and returns its draw number.
    static int AddOwedGift(int type, int num);
    /// Removes the prize of `draw`: true when it was owed (false, nothing changed, when not).
    static bool RemoveOwedGift(int draw);

    // Settings.
    static std::string GetLang();  ///< = StaticData::defaultLang
    static void SetLang(const std::string& lang);
    /// Sound and vibration: stored 0 means on; any other value off (1 is written).
    static void OpenSound();
    static void CloseSound();
    static bool IsOpenSound();
    static void OpenShake();
    static void CloseShake();
    static bool IsOpenShake();

    // First start and days.
    static int GetFirstLoginGame();
    static void SetFirstLoginGame(int num);
    /// True when the stored day text differs from today's (GameClock).
    static bool IsPassDay();
    /// Stores today's day text when the day has changed.
    static void SetToday();
    static int GetFirstGame();
    /// Adds 1 to the count of days played.
    static void SetFirstGame();
    static int GetLoginDays();
    /// Adds 1 to the login-day count; reports the milestone on days 3, 5 and 7.
    static void AddLoginDays();
    /// From the second day played on: reports the day's level count and resets it.
    static void RefreshEverydayLevelSum();
    static int GetEverydayLevelSum();

    // Adverts.
    static bool IsRemoveADS();
    /// A rewarded advert was shown: counts as an advert too; reports the 10th.
    static void AddLookRewardADsSum();
    /// An advert was shown; reports the 30th.
    static void AddLookADsSum();
    static int GetLookRewardADsSum();
    static int GetLookADsSum();

    // First-time events.
    static int GetFirstEvent(const std::string& name);
    /// Marks `name` and reports it, the first time only.
    static void SetFirstEvent(const std::string& name);
};

}  // namespace game
