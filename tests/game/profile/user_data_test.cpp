/*
 * Exercises the player profile, a set of static functions that keep their values in the preference
 * store, by writing through one side and reading through the other. Each test gets a new store,
 * the content tables and a report recorder from the fixture, so defaults, stored keys and the
 * exact list of reports can be compared. The calls inside a test are linked only by shared state:
 * the store, the game clock and the recorded lines. Where a later run of the game matters, the
 * store is closed and opened again on the same folder.
 */
#include "game/profile/user_data.h"

#include <climits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/fixtures/profile_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Inside namespace game the bare name testing means game::testing, where the fixture lives. That
// is why the gmock names above need their leading colons.
class UserDataTest : public testing::ProfileFixture {};

TEST_F(UserDataTest, FreshProfileReadsTheDefaults) {
    EXPECT_EQ(UserData::GetGold(), 1000);
    EXPECT_EQ(
        UserData::GetWeaponDebris() + UserData::GetScopeDebris() + UserData::GetPendantDebris(), 0);
    EXPECT_EQ(UserData::GetRecentWeapon(), 0);
    EXPECT_EQ(UserData::GetRecentScope(), 0);
    // Pendant ids begin one lower than the other items: -1 is what a fresh profile wears, and it
    // counts as unlocked below.
    EXPECT_EQ(UserData::GetRecentPendant(), -1);
    EXPECT_EQ(UserData::GetRecentLevel(), 1);
    EXPECT_EQ(UserData::GetRecentMode(), 1);
    EXPECT_EQ(UserData::GetLang(), "English");
    EXPECT_TRUE(UserData::IsOpenSound());
    EXPECT_TRUE(UserData::IsOpenShake());
    EXPECT_EQ(UserData::GetFirstLoginGame(), 0);
    EXPECT_EQ(UserData::GetEquipLottoSum(2), 0);
    EXPECT_FALSE(UserData::IsRemoveADS());
    EXPECT_TRUE(UserData::IsPassDay());  // "today" is absent

    // Unlock states: the start items are unlocked; others read their row's initNum.
    EXPECT_EQ(UserData::GetUnlockWeapon(0), 1);
    EXPECT_EQ(UserData::GetUnlockWeapon(1), 0);
    EXPECT_EQ(UserData::GetUnlockScope(0), 1);
    EXPECT_EQ(UserData::GetUnlockScope(1), 0);
    EXPECT_EQ(UserData::GetUnlockPendant(-1), 1);
    EXPECT_EQ(UserData::GetUnlockPendant(0), 0);
    // This 1 comes from the pendant's table row and not from the start item rule, so a default
    // that ignored the table would fail here.
    EXPECT_EQ(UserData::GetUnlockPendant(1), 1);
    EXPECT_EQ(UserData::GetUnlockWeapon(42), 0);  // not in the table: locked, not a crash
    // A stored state takes precedence over the row: weapon 1 read 0 above and reads 1 after this
    // write.
    UserData::SetUnlockWeapon(1, 1);
    EXPECT_EQ(UserData::GetUnlockWeapon(1), 1);
}

TEST_F(UserDataTest, SubtractionsRefuseWhenTheBalanceIsShort) {
    // The profile's functions are static, so plain function pointers can hold them and one loop
    // covers the four balances. The name is there to tell which row failed.
    struct Balance {
        const char* name;
        void (*set)(int);
        bool (*sub)(int);
        int (*get)();
    } balances[] = {
        {"gold", UserData::SetGold, UserData::SubGold, UserData::GetGold},
        {"weapon", UserData::SetWeaponDebris, UserData::SubWeaponDebris, UserData::GetWeaponDebris},
        {"scope", UserData::SetScopeDebris, UserData::SubScopeDebris, UserData::GetScopeDebris},
        {"pendant", UserData::SetPendantDebris, UserData::SubPendantDebris,
         UserData::GetPendantDebris},
    };
    for (const Balance& b : balances) {
        // Checks both sides of the limit. With 299 a price of 300 is refused and the balance stays
        // whole, with no partial payment; with exactly 300 it is accepted and leaves 0.
        b.set(299);
        EXPECT_FALSE(b.sub(300)) << b.name;
        EXPECT_EQ(b.get(), 299) << b.name;
        b.set(300);
        EXPECT_TRUE(b.sub(300)) << b.name;
        EXPECT_EQ(b.get(), 0) << b.name;
    }
    // The loop left gold at 0, so even the smallest price is refused.
    EXPECT_FALSE(UserData::SubGold(1));
}

TEST_F(UserDataTest, SubtractionsReportAFailedWriteAsAFailure) {
    engine::Prefs::Shutdown();             // every write now fails; reads give the defaults
    EXPECT_FALSE(UserData::SubGold(300));  // 1000 by default is enough, but nothing is stored
    // Taking 0 from a balance of 0 passes the check for enough, so the false can come only from
    // the failed write.
    EXPECT_FALSE(UserData::SubWeaponDebris(0));
    EXPECT_FALSE(UserData::SubScopeDebris(0));
    EXPECT_FALSE(UserData::SubPendantDebris(0));
}

TEST_F(UserDataTest, AdditionsSaturateInsteadOfWrappingNegative) {
    struct Balance {
        const char* name;
        void (*set)(int);
        void (*add)(int);
        int (*get)();
    } balances[] = {
        {"gold", UserData::SetGold, UserData::AddGold, UserData::GetGold},
        {"weapon", UserData::SetWeaponDebris, UserData::AddWeaponDebris, UserData::GetWeaponDebris},
        {"scope", UserData::SetScopeDebris, UserData::AddScopeDebris, UserData::GetScopeDebris},
        {"pendant", UserData::SetPendantDebris, UserData::AddPendantDebris,
         UserData::GetPendantDebris},
    };
    for (const Balance& b : balances) {
        // INT_MAX - 5 + 100 would pass the top of int by 95. Signed overflow is undefined in C++,
        // so the limit has to be applied before an int sum is formed, and the balance stops at
        // INT_MAX.
        b.set(INT_MAX - 5);
        b.add(100);
        EXPECT_EQ(b.get(), INT_MAX) << b.name;
        b.set(7);
        b.add(3);
        EXPECT_EQ(b.get(), 10) << b.name;
    }
}

TEST_F(UserDataTest, SwitchesReadAnyNonZeroAsOff) {
    // Written directly to the store, because the profile's own functions only write 0 or 1 here.
    // The switches are stored inverted: 0 is on and 1 is off.
    engine::Prefs::SetInt("sound", 2);
    EXPECT_FALSE(UserData::IsOpenSound());
    UserData::OpenSound();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 0);
    UserData::CloseShake();
    EXPECT_EQ(engine::Prefs::GetInt("Shake", -1), 1);
    EXPECT_FALSE(UserData::IsOpenShake());
}

TEST_F(UserDataTest, SetRecentLevelCountsTheLevelsOfTheDay) {
    // The day's sum counts calls, not level numbers: three calls give 3 although the last level is
    // 4.
    UserData::SetRecentLevel(2);
    UserData::SetRecentLevel(3);
    UserData::SetRecentLevel(4);
    EXPECT_EQ(UserData::GetEverydayLevelSum(), 3);
    EXPECT_EQ(UserData::GetRecentLevel(), 4);
}

TEST_F(UserDataTest, GiftSlotsKeepTypeAmountWeightAndWonMark) {
    // The arguments are slot, type, amount and weight. Three different numbers are used so that a
    // mix-up between the fields would show.
    UserData::SetGiftItemAward(4, 50, 3, 7);
    EXPECT_EQ(UserData::GetGiftItemAwardType(4), 50);
    EXPECT_EQ(UserData::GetGiftItemAwardNum(4), 3);
    EXPECT_EQ(UserData::GetGiftItemAwardOdds(4), 7);
    EXPECT_EQ(engine::Prefs::GetInt("GiftItemAwardType_4", -1), 50);
    EXPECT_FALSE(UserData::IsLottoGift(4));
    UserData::SetIsLottoGift(4, 1);
    EXPECT_TRUE(UserData::IsLottoGift(4));
    engine::Prefs::SetInt("IsLottoGift_4", 2);
    EXPECT_FALSE(UserData::IsLottoGift(4));  // only 1 means won
    UserData::SetIsLottoGift(5, 2);          // so any other yes is stored as 1
    EXPECT_EQ(engine::Prefs::GetInt("IsLottoGift_5", -1), 1);
    EXPECT_TRUE(UserData::IsLottoGift(5));
}

TEST_F(UserDataTest, EveryValueLivesUnderItsOwnKey) {
    using engine::Prefs;
    // Read and write through the profile, checked against the key in the store.
    struct Value {
        // Where a function needs an index, a lambda without captures fixes it, since only such a
        // lambda converts to a function pointer. The gift rows share one setter that writes three
        // values; each puts n in its own position and 0 in the others.
        const char* key;
        void (*set)(int);
        int (*get)();
    } values[] = {
        {"Gold", UserData::SetGold, UserData::GetGold},
        {"WeaponDebris", UserData::SetWeaponDebris, UserData::GetWeaponDebris},
        {"ScopeDebris", UserData::SetScopeDebris, UserData::GetScopeDebris},
        {"PendantDebris", UserData::SetPendantDebris, UserData::GetPendantDebris},
        {"UnlockWeapon_2", [](int n) { UserData::SetUnlockWeapon(2, n); },
         [] { return UserData::GetUnlockWeapon(2); }},
        {"UnlockScope_1", [](int n) { UserData::SetUnlockScope(1, n); },
         [] { return UserData::GetUnlockScope(1); }},
        {"UnlockPendant_0", [](int n) { UserData::SetUnlockPendant(0, n); },
         [] { return UserData::GetUnlockPendant(0); }},
        {"RecentWeapon", UserData::SetRecentWeapon, UserData::GetRecentWeapon},
        {"RecentScope", UserData::SetRecentScope, UserData::GetRecentScope},
        {"RecentPendant", UserData::SetRecentPendant, UserData::GetRecentPendant},
        {"recentlevel", UserData::SetRecentLevel, UserData::GetRecentLevel},
        {"GiftProgress", UserData::SetGiftProgress, UserData::GetGiftProgress},
        {"LottoGiftNum", UserData::SetLottoGiftNum, UserData::GetLottoGiftNum},
        {"FreeLottoGiftNum", UserData::SetFreeLottoGiftNum, UserData::GetFreeLottoGiftNum},
        {"FirstLoginGame", UserData::SetFirstLoginGame, UserData::GetFirstLoginGame},
        {"GiftItemAwardType_3", [](int n) { UserData::SetGiftItemAward(3, n, 0, 0); },
         [] { return UserData::GetGiftItemAwardType(3); }},
        {"GiftItemAwardNum_3", [](int n) { UserData::SetGiftItemAward(3, 0, n, 0); },
         [] { return UserData::GetGiftItemAwardNum(3); }},
        {"GiftItemAwardOdds_3", [](int n) { UserData::SetGiftItemAward(3, 0, 0, n); },
         [] { return UserData::GetGiftItemAwardOdds(3); }},
    };
    for (const Value& v : values) {
        // Two different numbers separate the two directions. 41 shows that the setter writes this
        // key; 37, put there behind the profile's back, shows that the getter reads the same one
        // and not a copy kept from the 41.
        v.set(41);
        EXPECT_EQ(Prefs::GetInt(v.key, -1), 41) << v.key;
        Prefs::SetInt(v.key, 37);
        EXPECT_EQ(v.get(), 37) << v.key;
    }

    // Values the game only reads, and counters that add one to them.
    struct Counter {
        // The bump for EverydayLevelSum is SetRecentLevel, because the count of the day grows as a
        // side effect of setting the level.
        const char* key;
        int (*get)();
        void (*bump)();  // null: read only
    } counters[] = {
        {"recentmode", UserData::GetRecentMode, nullptr},
        {"EquipLottoSum_4", [] { return UserData::GetEquipLottoSum(4); }, nullptr},
        {"FirstEvent_First_Play", [] { return UserData::GetFirstEvent("First_Play"); }, nullptr},
        {"firstGame", UserData::GetFirstGame, UserData::SetFirstGame},
        {"LoginDays", UserData::GetLoginDays, UserData::AddLoginDays},
        {"EverydayLevelSum", UserData::GetEverydayLevelSum, [] { UserData::SetRecentLevel(5); }},
        {"LookADsSum", UserData::GetLookADsSum, UserData::AddLookADsSum},
        {"LookRewardADsSum", UserData::GetLookRewardADsSum, UserData::AddLookRewardADsSum},
    };
    for (const Counter& c : counters) {
        // Each row sets its own key first, so what earlier rows or the loop above added to it does
        // not matter.
        Prefs::SetInt(c.key, 37);
        EXPECT_EQ(c.get(), 37) << c.key;
        if (!c.bump) continue;
        c.bump();
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 38) << c.key;
    }

    // Flags and texts.
    UserData::SetIsLottoGift(6, 1);
    EXPECT_EQ(Prefs::GetInt("IsLottoGift_6", -1), 1);
    Prefs::SetInt("isRemoveADS", 1);
    EXPECT_TRUE(UserData::IsRemoveADS());
    UserData::CloseSound();
    EXPECT_EQ(Prefs::GetInt("sound", -1), 1);
    UserData::CloseShake();
    EXPECT_EQ(Prefs::GetInt("Shake", -1), 1);
    // The counter rows left 37 under this key. Without the delete the event would already count as
    // having happened, and the 1 could not be put down to this call.
    Prefs::DeleteKey("FirstEvent_First_Play");
    UserData::SetFirstEvent("First_Play");
    EXPECT_EQ(Prefs::GetInt("FirstEvent_First_Play", -1), 1);
    UserData::SetLang("Russian");
    EXPECT_EQ(Prefs::GetString("lang_2"), "Russian");
    UserData::SetToday();
    EXPECT_EQ(Prefs::GetString("today"), GameClock::Today());
}

TEST_F(UserDataTest, LoginDayMilestonesOnDaysThreeFiveAndSeven) {
    // Set before the days are counted, because each report carries the level at that moment.
    UserData::SetRecentLevel(6);
    // Running on to day 8 also shows that the days between and after the milestones send nothing.
    for (int day = 1; day <= 8; ++day) UserData::AddLoginDays();
    EXPECT_EQ(UserData::GetLoginDays(), 8);
    EXPECT_THAT(reports.lines,
                ElementsAre("LoginDays 3 level 6", "LoginDays 5 level 6", "LoginDays 7 level 6"));
}

TEST_F(UserDataTest, AdvertCountMilestonesAtTenRewardedAndThirtyOfAnyKind) {
    for (int i = 0; i < 10; ++i) UserData::AddLookRewardADsSum();
    EXPECT_THAT(reports.lines, ElementsAre("LookRewardADsSum Look_10=1"));
    EXPECT_EQ(UserData::GetLookADsSum(), 10);  // rewarded adverts count as adverts
    // 10 rewarded and 19 plain adverts make 29, one short of the second milestone, so there is
    // still a single line.
    for (int i = 0; i < 19; ++i) UserData::AddLookADsSum();
    EXPECT_EQ(reports.lines.size(), 1u);
    UserData::AddLookADsSum();  // the 30th
    UserData::AddLookADsSum();
    // Brings the rewarded count to 20 and the total to 41. No line is added, so a milestone
    // belongs to one count and does not repeat at its multiples.
    for (int i = 0; i < 10; ++i) UserData::AddLookRewardADsSum();
    EXPECT_THAT(reports.lines, ElementsAre("LookRewardADsSum Look_10=1", "LookADsSum Look_30=1"));
}

TEST_F(UserDataTest, FirstTimeEventsAreReportedOncePerProfileAcrossRuns) {
    UserData::SetFirstEvent("First_Win");
    UserData::SetFirstEvent("First_Win");
    UserData::SetFirstEvent("First_Fail");
    // Reopening on the same folder makes the next call depend on what was saved: the event must
    // still be marked, so it adds no third line.
    engine::Prefs::Shutdown();
    OpenPrefs();  // a later run
    UserData::SetFirstEvent("First_Win");
    EXPECT_EQ(UserData::GetFirstEvent("First_Win"), 1);
    EXPECT_THAT(reports.lines, ElementsAre("First First_Win", "First First_Fail"));
}

TEST_F(UserDataTest, ReportsOfAChangeGoOutWhenItCommitsAndNeverWhenItIsUndone) {
    {
        // The change commits when this object leaves its scope, unless Rollback was called.
        // Reports made meanwhile wait for that moment, which is why the inner braces matter.
        ProfileCommit change;
        UserData::SetFirstEvent("First_Win");
        EXPECT_THAT(reports.lines, IsEmpty());  // not before the commit
    }
    EXPECT_THAT(reports.lines, ElementsAre("First First_Win"));
    {
        ProfileCommit change;
        UserData::SetFirstEvent("First_Fail");
        // Drops the stored mark together with the waiting report. The event reads 0 afterwards, so
        // it can still be reported as a first time later.
        change.Rollback();
    }
    EXPECT_EQ(UserData::GetFirstEvent("First_Fail"), 0);
    EXPECT_THAT(reports.lines, ElementsAre("First First_Win"));
}

TEST_F(UserDataTest, DayCountIsReportedFromTheSecondDayPlayed) {
    // Each call adds one to the count of days played. With the count at 1 the refresh neither
    // reports nor clears, so the level sum stays 1.
    UserData::SetFirstGame();  // first day
    UserData::SetRecentLevel(2);
    UserData::RefreshEverydayLevelSum();
    EXPECT_THAT(reports.lines, IsEmpty());
    EXPECT_EQ(UserData::GetEverydayLevelSum(), 1);

    UserData::SetFirstGame();  // second day
    // The count is now 2, so the sum is sent and then cleared. The order matters: clearing first
    // would report 0 instead of 1.
    UserData::RefreshEverydayLevelSum();
    EXPECT_THAT(reports.lines, ElementsAre("Everyday 1"));
    EXPECT_EQ(UserData::GetEverydayLevelSum(), 0);
}

TEST_F(UserDataTest, DayTextFollowsTheGameClockInBothDirections) {
    GameClock::SetNow({2024, 3, 7, 9, 30, 0});
    EXPECT_EQ(GameClock::Today(), "2024-03-07");
    UserData::SetToday();
    EXPECT_EQ(engine::Prefs::GetString("today"), "2024-03-07");
    EXPECT_FALSE(UserData::IsPassDay());
    // The stored day is compared for being different, not for being earlier: 2024-03-06 against
    // the stored 2024-03-07 counts as a passed day too.
    GameClock::SetNow({2024, 3, 6, 23, 0, 0});  // the clock set back a day
    EXPECT_TRUE(UserData::IsPassDay());
}

}  // namespace
}  // namespace game
