/*
 * Checks how the lotto's gift set is dealt into the nine profile slots, how locked items are drawn
 * by weight, and what rewards and prices come out. Each test first launches the game on the
 * fixture content, then changes unlock states or counters in the profile and calls the static
 * UI_Config functions, which read them back. The last test covers the choice of the adaptive
 * layout.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/content/ui_config.h"
#include "tests/fixtures/startup_fixture.h"

namespace game {
namespace {

using ::testing::UnorderedElementsAre;

class GiftRulesTest : public testing::StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        ASSERT_TRUE(Launch().ok);
    }
    // Packs a slot into "type:amount:weight" so that whole slots compare as strings; "50:2:5" is
    // type 50, amount 2, weight 5.
    std::string Slot(int slot) {
        return std::to_string(UserData::GetGiftItemAwardType(slot)) + ":" +
               std::to_string(UserData::GetGiftItemAwardNum(slot)) + ":" +
               std::to_string(UserData::GetGiftItemAwardOdds(slot));
    }
};

TEST_F(GiftRulesTest, LockedWeaponPickFollowsTheWeights) {
    // Locked weapons 1, 2, 3 weigh 0, 5 and 15: the first is never drawn, the third three
    // times as often as the second.
    std::map<int, int> counts;
    // With 5 and 15 out of 20, about 1000 and 3000 of the 4000 draws are expected. The tolerance
    // of 0.4 accepts roughly 909 to 1111 draws of weapon 2.
    for (int i = 0; i < 4000; ++i) ++counts[UI_Config::GetRandom_WeaponID()];
    // Uses count() because operator[] would insert the missing key.
    EXPECT_EQ(counts.count(1), 0u);
    EXPECT_EQ(counts.count(0), 0u);  // unlocked
    EXPECT_EQ(counts[2] + counts[3], 4000);
    EXPECT_NEAR(double(counts[3]) / counts[2], 3.0, 0.4);
}

TEST_F(GiftRulesTest, PickIsMinusOneWhenNoLockedItemHasWeight) {
    UserData::SetUnlockWeapon(2, 1);
    UserData::SetUnlockWeapon(3, 1);  // only weapon 1 (weight 0) is locked
    EXPECT_EQ(UI_Config::GetRandom_WeaponID(), -1);
    UserData::SetUnlockWeapon(1, 1);  // every weapon unlocked
    EXPECT_EQ(UI_Config::GetRandom_WeaponID(), -1);
    UserData::SetUnlockWeapon(3, 2);  // any state other than 0 counts as unlocked
    EXPECT_EQ(UI_Config::GetRandom_WeaponID(), -1);
    UserData::SetUnlockScope(1, 1);
    EXPECT_EQ(UI_Config::GetRandom_ScopeID(), -1);
    UserData::SetUnlockPendant(0, 1);
    EXPECT_EQ(UI_Config::GetRandom_PendantID(), -1);
}

TEST_F(GiftRulesTest, RefillDealsTheSetsNineEntriesAndResetsEveryWonMark) {
    // Marks every slot as won first, so that the refill has something to clear.
    for (int slot = 0; slot < 9; ++slot) UserData::SetIsLottoGift(slot, 1);
    // The set: 0/0/2/3/4/50/60/70/1 with amounts 100/200/10/20/30/5/6/7/1 and weights
    // 10/10/10/10/10/5/5/5/0. Scope 1 and pendant 0 are the only locked ones of their kind.
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 5; ++round) {
        UI_Config::OnRefreshGift();
        std::vector<std::string> slots;
        for (int slot = 0; slot < 9; ++slot) {
            EXPECT_FALSE(UserData::IsLottoGift(slot));
            slots.push_back(Slot(slot));
        }
        std::vector<std::string> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        // For types 50, 60 and 70 the amount holds the id of the drawn item. Only the weapon can
        // vary, between 2 and 3, so it is checked by itself and taken out before the exact
        // comparison.
        auto weapon = std::find_if(sorted.begin(), sorted.end(),
                                   [](auto& s) { return s.rfind("50:", 0) == 0; });
        ASSERT_NE(weapon, sorted.end());
        EXPECT_TRUE(*weapon == "50:2:5" || *weapon == "50:3:5") << *weapon;
        sorted.erase(weapon);
        EXPECT_THAT(sorted, UnorderedElementsAre("0:100:10", "0:200:10", "2:10:10", "3:20:10",
                                                 "4:30:10", "60:1:5", "70:0:5", "1:1:0"));
        orders.insert(slots);
    }
    EXPECT_GT(orders.size(), 1u) << "the entries go to the slots in a random order";
}

// Types 50, 60 and 70 turn into 2, 3 and 4 and keep their own amounts and weights, so "50" with
// amount 5 and weight 5 becomes "2:5:5" beside the ordinary "2:10:10".
TEST_F(GiftRulesTest, WholeItemsThatCannotBeDrawnBecomeFragmentsOfTheSetsAmount) {
    for (int id : {1, 2, 3}) UserData::SetUnlockWeapon(id, 1);
    UserData::SetUnlockScope(1, 1);
    UserData::SetUnlockPendant(0, 1);
    UI_Config::OnRefreshGift();
    std::vector<std::string> slots;
    for (int slot = 0; slot < 9; ++slot) slots.push_back(Slot(slot));
    EXPECT_THAT(slots, UnorderedElementsAre("0:100:10", "0:200:10", "2:10:10", "3:20:10", "4:30:10",
                                            "2:5:5", "3:6:5", "4:7:5", "1:1:0"));
}

TEST_F(GiftRulesTest, RewardsAndPrices) {
    EXPECT_EQ(UI_Config::GetWin_LevelReward(3), 300);
    EXPECT_EQ(UI_Config::GetWin_HeadshotReward(2), 100);
    EXPECT_EQ(UI_Config::GetGiftLottoPrice(), 1000);
    UserData::SetLottoGiftNum(5);
    UserData::SetFreeLottoGiftNum(2);
    // With the counters at 5 and 2, the expected price equals 1000 × (1 + 5 − 2).
    EXPECT_EQ(UI_Config::GetGiftLottoPrice(), 4000);
    EXPECT_EQ(UI_Config::GetEquipLottoPrice(2), 100);  // never written
    engine::Prefs::SetInt("EquipLottoSum_3", 2);
    EXPECT_EQ(UI_Config::GetEquipLottoPrice(3), 200);
}

TEST_F(GiftRulesTest, AdaptiveLayoutOfflineOrWithAdvertsRemoved) {
    EXPECT_FALSE(UI_Config::IsAdaptiveUI());
    engine::Prefs::SetInt("isRemoveADS", 1);
    EXPECT_TRUE(UI_Config::IsAdaptiveUI());
    // Clears the flag again so that the last check rests on the missing network alone.
    engine::Prefs::SetInt("isRemoveADS", 0);
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(UI_Config::IsAdaptiveUI());
}

}  // namespace
}  // namespace game
