// The gift lottery and the gain panel on the packaged content, with the nine slots set by each
// test: prices, the draw's walk and its odds, the refresh, the payout and a draw cut short.
#include "game/screens/ui_gift.h"

#include <array>

#include "engine/ads/ads.h"
#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_gain.h"
#include "game/screens/ui_gift_item.h"
#include "game/screens/ui_prompt.h"
#include "game/screens/ui_top.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "tests/game/screens/progression_fixture.h"

namespace game {
namespace {

using namespace engine;

struct Slot {
    int type, num, odds;
    bool won = false;
};

class GiftTest : public testing::ProgressionTest {
protected:
    /// Puts nine prizes into the profile, as a refill would.
    static void SetSlots(const std::array<Slot, 9>& slots) {
        for (int k = 0; k < 9; ++k) {
            UserData::SetGiftItemAward(k, slots[size_t(k)].type, slots[size_t(k)].num,
                                       slots[size_t(k)].odds);
            UserData::SetIsLottoGift(k, slots[size_t(k)].won ? 1 : 0);
        }
    }
    /// Nine slots of scope fragments (so gold moves only by prices), weight 10 each.
    static std::array<Slot, 9> Fragments() {
        std::array<Slot, 9> s;
        s.fill({3, 10, 10});
        return s;
    }
    UI_Gift* OpenGift(int type) {
        auto* gift = Open<UI_Gift>(UIID::UI_Gift);
        gift->Init(type);
        Frames(1);
        return gift;
    }
    /// Runs the draw to its end in frames of a tenth of a second; the gain panel is then open.
    void FinishDraw(UI_Gift* gift) {
        for (int i = 0; i < 400 && gift->isLottoing; ++i) session->scene().RunFrame(0.1f);
        ASSERT_FALSE(gift->isLottoing);
    }
    /// Collects the prize on the gain panel and waits for it to be credited.
    void Collect() {
        GameObject* gain = UIManager::GetUi(UIID::UI_Gain);
        ASSERT_TRUE(Shown(gain));
        Click(gain->GetComponent<UI_Gain>()->m_Close_Btn_Obj.Get());
        Seconds(1.1f);
    }
    static std::string Price(UI_Gift* gift) {
        return gift->m_GoldLotto_Btn_Obj->transform()->GetChild(2)->gameObject()->GetComponent<Text>()->text;
    }
};

TEST_F(GiftTest, PaidDrawsRaiseThePriceByAThousandEachAndAFreeDrawRaisesNothing) {
    Start("English", true);
    Seconds(0.5f);  // the network answers its first requests
    SetSlots(Fragments());
    UserData::SetGold(10000);

    UI_Gift* gift = OpenGift(1);  // after a won level: the free draw only
    EXPECT_TRUE(Shown(gift->m_FreeLotto_Btn_Obj.Get()));
    EXPECT_FALSE(Shown(gift->m_GoldLotto_Btn_Obj.Get()));
    EXPECT_FALSE(Shown(gift->m_ADsLotto_Btn_Obj.Get()));
    Click(gift->m_FreeLotto_Btn_Obj.Get());
    EXPECT_TRUE(gift->isLottoing);
    EXPECT_FALSE(Shown(gift->m_FreeLotto_Btn_Obj.Get()));
    EXPECT_TRUE(Shown(gift->m_GoldLotto_Btn_Obj.Get()));
    EXPECT_EQ(Price(gift), "1000");
    gift->OnClick_GoldLotto_Btn();  // ignored while the light runs
    EXPECT_EQ(UserData::GetGold(), 10000);
    FinishDraw(gift);
    Collect();

    Click(gift->m_GoldLotto_Btn_Obj.Get());
    EXPECT_EQ(UserData::GetGold(), 9000);
    EXPECT_EQ(Price(gift), "2000");
    FinishDraw(gift);
    Collect();

    Click(gift->m_ADsLotto_Btn_Obj.Get());
    Seconds(1.0f);  // the advert plays and pays
    ASSERT_TRUE(gift->isLottoing) << "the advert's reward starts a draw";
    EXPECT_EQ(UserData::GetGold(), 9000);
    EXPECT_EQ(Price(gift), "3000");
    FinishDraw(gift);
    Collect();
    EXPECT_EQ(UserData::GetLottoGiftNum(), 3);
    EXPECT_EQ(UserData::GetFreeLottoGiftNum(), 1);
    EXPECT_EQ(UserData::GetScopeDebris(), 30) << "three prizes of ten";
}

TEST_F(GiftTest, ShortOfGoldTheDrawPromptsAndChangesNothing) {
    Start();
    SetSlots(Fragments());
    UserData::SetGold(999);
    UI_Gift* gift = OpenGift(0);
    gift->OnClick_GoldLotto_Btn();
    EXPECT_FALSE(gift->isLottoing);
    EXPECT_EQ(UserData::GetGold(), 999);
    EXPECT_EQ(UserData::GetLottoGiftNum(), 0);
    EXPECT_TRUE(Shown(UIID::UI_Prompt));
    EXPECT_TRUE(UIManager::GetUi(UIID::UI_Prompt)
                    ->GetComponent<UI_Prompt>()
                    ->m_PromptText_Tra->GetChild(0)
                    ->gameObject()
                    ->activeSelf());
}

TEST_F(GiftTest, TheRefreshButtonShowsFromTheSixthDrawOfASetOn) {
    Start();
    SetSlots(Fragments());
    for (int draws = 0; draws <= 8; ++draws) {
        UserData::SetLottoGiftNum(draws);
        UI_Gift* gift = OpenGift(0);
        EXPECT_EQ(Shown(gift->m_Refresh_Btn_Obj.Get()), draws > 5) << draws;
        EXPECT_EQ(gift->lottoPrice, std::max(1000, draws * 1000 + 1000)) << draws;
    }
    // More free draws than draws (a profile edited by hand) is no discount.
    UserData::SetLottoGiftNum(1);
    UserData::SetFreeLottoGiftNum(4);
    EXPECT_EQ(OpenGift(0)->lottoPrice, 1000);
}

TEST_F(GiftTest, TheNinthDrawRefreshesTheSetAsItEndsEvenAfterAWin) {
    Start();
    auto slots = Fragments();
    for (int k = 0; k < 9; ++k) slots[size_t(k)].won = k != 6;
    SetSlots(slots);
    UserData::SetLottoGiftNum(8);
    UserData::SetFreeLottoGiftNum(2);

    UI_Gift* gift = OpenGift(1);
    Click(gift->m_FreeLotto_Btn_Obj.Get());
    FinishDraw(gift);
    EXPECT_TRUE(Shown(UIID::UI_Gain)) << "the ninth prize is shown";
    EXPECT_EQ(UserData::GetLottoGiftNum(), 0);
    EXPECT_EQ(UserData::GetFreeLottoGiftNum(), 0);
    for (int k = 0; k < 9; ++k) {
        EXPECT_FALSE(UserData::IsLottoGift(k)) << k;
        EXPECT_FALSE(gift->Item(k)->isLotto) << k;
        EXPECT_TRUE(Shown(gift->Item(k)->m_Award_Obj.Get())) << k;
    }
    EXPECT_EQ(gift->type, 0);
    EXPECT_FALSE(Shown(gift->m_FreeLotto_Btn_Obj.Get()));
    EXPECT_TRUE(Shown(gift->m_GoldLotto_Btn_Obj.Get()));
    EXPECT_TRUE(Shown(gift->m_ADsLotto_Btn_Obj.Get()));
    EXPECT_EQ(gift->lottoPrice, 1000);
}

TEST_F(GiftTest, ASetLeftWithEverySlotWonIsRefilledWhenTheScreenOpens) {
    Start();  // as after a session that ended between its ninth draw and the refresh
    auto slots = Fragments();
    for (auto& s : slots) s.won = true;
    SetSlots(slots);
    UserData::SetLottoGiftNum(9);
    UserData::SetFreeLottoGiftNum(1);
    UI_Gift* gift = OpenGift(0);
    EXPECT_EQ(UserData::GetLottoGiftNum(), 0);
    EXPECT_EQ(UserData::GetFreeLottoGiftNum(), 0);
    EXPECT_TRUE(gift->HasSlotLeft());
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(gift->Item(k)->isLotto) << k;
    EXPECT_EQ(gift->lottoPrice, 1000);
}

TEST_F(GiftTest, RingPositionFourTakesFiftyThreeStepsBackAndForthAndStopsLitOnItsSlot) {
    Start();
    auto slots = Fragments();
    for (auto& s : slots) s.odds = 0;
    slots[size_t(UI_Gift::animID[4])].odds = 10;  // ring position 4 is slot 4
    SetSlots(slots);
    UI_Gift* gift = OpenGift(0);
    gift->OnClick_GoldLotto_Btn();
    ASSERT_EQ(gift->lottoRingID, 4);

    // The ring positions lit, in order, as the light walks.
    std::vector<int> lit;
    auto litNow = [&] {
        for (int p = 0; p < 9; ++p)
            if (gift->Item(UI_Gift::animID[size_t(p)])->m_LotteryImg_Obj->activeSelf()) return p;
        return -1;
    };
    auto sample = [&] {
        int p = litNow();
        if (p >= 0 && (lit.empty() || lit.back() != p)) lit.push_back(p);
    };
    for (int i = 0; i < 2000 && gift->lottoSteps < UI_Gift::StepCount(4); ++i) {
        sample();
        Frames(1);
    }
    sample();
    EXPECT_EQ(UI_Gift::StepCount(4), 53);
    EXPECT_EQ(gift->lottoSteps, 53);
    int turns = 0;
    for (size_t i = 2; i < lit.size(); ++i)
        turns += (lit[i] - lit[i - 1]) * (lit[i - 1] - lit[i - 2]) < 0;
    EXPECT_EQ(turns, 6) << "three times to the end of the ring and back";
    EXPECT_EQ(lit.back(), 4);
    EXPECT_TRUE(gift->Item(4)->m_LotteryImg_Obj->activeSelf()) << "the last step stays lit";
    Seconds(1.05f);
    EXPECT_TRUE(Shown(UIID::UI_Gain));
    EXPECT_FALSE(gift->Item(4)->m_LotteryImg_Obj->activeSelf());
    EXPECT_TRUE(gift->Item(4)->isLotto);
}

TEST_F(GiftTest, WithTwoSlotsLeftTheLightSkipsTheWonOnesAndTheOddsFollowTheWeights) {
    Start();
    auto slots = Fragments();
    for (auto& s : slots) s.won = true;
    slots[2].won = slots[6].won = false;  // ring positions 2 and 6
    struct Case {
        int first, second;
        double share;  // of ring position 2
    } cases[] = {{10, 30, 0.25}, {0, 30, 0.0}, {0, 0, 0.5}};
    for (const Case& c : cases) {
        slots[2].odds = c.first;
        slots[6].odds = c.second;
        SetSlots(slots);
        UI_Gift* gift = OpenGift(0);
        Random::InitState(77);
        int first = 0, n = 4000;
        for (int i = 0; i < n; ++i) {
            const int p = gift->PickRingPosition();
            ASSERT_TRUE(p == 2 || p == 6) << p;
            first += p == 2;
        }
        if (c.share == 0.0)
            EXPECT_EQ(first, 0) << "a weight of 0 is never drawn beside a positive one";
        else
            EXPECT_NEAR(double(first) / n, c.share, 0.025) << c.first << "/" << c.second;
    }

    // A real draw: the light never shows on a won slot.
    UI_Gift* gift = OpenGift(0);
    gift->OnClick_GoldLotto_Btn();
    ASSERT_TRUE(gift->isLottoing);
    for (int i = 0; i < 2000 && gift->isLottoing; ++i) {
        for (int k : {0, 1, 3, 4, 5, 7, 8})
            ASSERT_FALSE(gift->Item(k)->m_LotteryImg_Obj->activeSelf()) << "slot " << k;
        Frames(1);
    }
    EXPECT_TRUE(UserData::IsLottoGift(2) != UserData::IsLottoGift(6));
}

TEST_F(GiftTest, TheGainPanelShowsItemsApartFromCurrenciesAndLeavesOtherTypesAlone) {
    Start();
    auto* gain = Open<UI_Gain>(UIID::UI_Gain);
    gain->Init(2, 60);
    EXPECT_TRUE(Shown(gain->m_Award_Obj_2.Get()));
    EXPECT_FALSE(Shown(gain->m_Award_Obj_1.Get()));
    EXPECT_EQ(gain->m_AwardNum_Text_2->text, "60");
    gain->Init(50, 3);
    EXPECT_TRUE(Shown(gain->m_Award_Obj_1.Get()));
    EXPECT_FALSE(Shown(gain->m_Award_Obj_2.Get()));
    EXPECT_EQ(gain->m_Award_Img_1->sprite,
              UI_Config::LoadSprite(UI_Config::GetWeaponData(3)->sprite));
    gain->Init(99, 1);
    EXPECT_TRUE(Shown(gain->m_Award_Obj_1.Get())) << "an unknown type changes nothing";
    EXPECT_EQ(gain->m_Award_Img_1->sprite,
              UI_Config::LoadSprite(UI_Config::GetWeaponData(3)->sprite));
}

TEST_F(GiftTest, ClosingTheGainPanelPaysThroughTheFlyInWithOneIconPerFiveFragments) {
    Start();
    const UI_Top* top = UI_Top::instance;
    Open<UI_Gift>(UIID::UI_Gift)->Init(0);  // the currency bar with its fragment counters
    // Closes the gain panel on a prize; the icons that fly and the counter they fly to.
    auto collect = [&](int type, int num) {
        Open<UI_Gain>(UIID::UI_Gain)->Init(type, num);
        Frames(1);
        Click(UIManager::GetUi(UIID::UI_Gain)->GetComponent<UI_Gain>()->m_Close_Btn_Obj.Get());
        EXPECT_FALSE(Shown(UIID::UI_Gain));
        return FlyingIcons();
    };
    auto landsOn = [&](const std::vector<AddAward_Anim*>& icons, const Ref<GameObject>& counter) {
        Seconds(0.83f);
        for (AddAward_Anim* icon : icons)
            EXPECT_LT(glm::distance(Vec2(icon->transform()->position()),
                                    Vec2(counter->transform()->position())),
                      60.0f);
        Seconds(0.3f);
    };

    const int scopes = UserData::GetScopeDebris();
    auto icons = collect(3, 75);
    EXPECT_EQ(icons.size(), 15u);
    landsOn(icons, top->m_ScopeDebris_Obj);
    EXPECT_EQ(UserData::GetScopeDebris(), scopes + 75);

    const int pendants = UserData::GetPendantDebris();
    EXPECT_TRUE(collect(4, 4).empty());
    Seconds(0.9f);
    EXPECT_EQ(UserData::GetPendantDebris(), pendants) << "not before the icons would arrive";
    Seconds(0.2f);
    EXPECT_EQ(UserData::GetPendantDebris(), pendants + 4) << "four fragments fly no icon, and pay";

    const int gold = UserData::GetGold();
    icons = collect(0, 300);
    EXPECT_GE(icons.size(), 10u);
    EXPECT_LE(icons.size(), 14u);
    landsOn(icons, top->m_Gold_Obj);
    EXPECT_EQ(UserData::GetGold(), gold + 300);

    EXPECT_TRUE(collect(70, 2).empty());
    EXPECT_EQ(UserData::GetUnlockPendant(2), 1) << "an item is unlocked and equipped at once";
    EXPECT_EQ(UserData::GetRecentPendant(), 2);
    EXPECT_EQ(FP_Player::instance->pendantID, 2);
}

TEST_F(GiftTest, AnItemAlreadyOwnedIsOfferedAndPaidAsFiftyFragments) {
    Start();
    auto slots = Fragments();
    slots[0] = {60, 0, 10};  // scope 0 is owned from the start
    slots[1] = {50, 4, 10};
    SetSlots(slots);
    UI_Gift* gift = OpenGift(0);
    EXPECT_EQ(gift->Item(0)->type, 3);
    EXPECT_EQ(gift->Item(0)->num, 50);
    EXPECT_EQ(gift->Item(0)->m_AwardNum_Text->text, "50");
    EXPECT_EQ(gift->Item(1)->type, 50);
    EXPECT_EQ(gift->Item(1)->m_AwardNum_Text->text, "");
}

TEST_F(GiftTest, ReturningResumesAPausedLevelAndAfterAWinBringsTheLargeBannerBack) {
    Start("English", true);
    Seconds(0.5f);
    SetSlots(Fragments());
    FP_Game& controller = Controller(GameState::Pause);
    StandInPanel(UIID::UI_Play, true);
    UI_Gift* gift = OpenGift(0);
    Seconds(0.3f);
    Rect banner;
    EXPECT_TRUE(MobileAds::BannerRect(AdPosition::Bottom, banner)) << "the lottery shows the bottom banner";
    EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Top, banner));
    Click(gift->m_Return_Btn_Obj.Get());
    EXPECT_FALSE(Shown(UIID::UI_Gift));
    EXPECT_EQ(controller.gameState, GameState::Playing);

    UIManager::CloseUIByID(UIID::UI_Play);
    gift = OpenGift(1);
    Click(gift->m_Return_Btn_Obj.Get());
    Seconds(0.3f);
    EXPECT_TRUE(MobileAds::BannerRect(AdPosition::Top, banner));
    EXPECT_FALSE(MobileAds::BannerRect(AdPosition::Bottom, banner));
    EXPECT_EQ(UserData::GetFirstEvent("First_GiftGoSelectTarget"), 1);
}

TEST_F(GiftTest, APrizeIsPaidOnceWhetherItsDrawIsCutOffOrItsRecordIsSettledFirst) {
    Start();
    SetSlots(Fragments());
    UserData::SetScopeDebris(0);
    UserData::SetGold(5000);
    UI_Gift* gift = OpenGift(0);
    gift->OnClick_GoldLotto_Btn();
    Seconds(2);
    UIManager::CloseUIByID(UIID::UI_Gift);  // the light still runs
    EXPECT_EQ(UserData::GetScopeDebris(), 10) << "paid as the draw is cut off";
    EXPECT_TRUE(UserData::GetOwedGifts().empty());
    gift = OpenGift(0);
    EXPECT_FALSE(gift->isLottoing) << "the screen is not left stuck";

    // A collect in flight whose record a settlement paid meanwhile credits nothing more.
    gift->OnClick_GoldLotto_Btn();
    FinishDraw(gift);
    UIManager::GetUi(UIID::UI_Gain)->GetComponent<UI_Gain>()->OnClick_Close_Btn();
    UI_Gain::PayOwedGifts();
    EXPECT_EQ(UserData::GetScopeDebris(), 20);
    Seconds(1.1f);
    EXPECT_EQ(UserData::GetScopeDebris(), 20);
}

// A kill at any moment of a draw leaves the profile wholly before it or wholly after it. The
// kill is a full disk from a given frame on (nothing more reaches the file), then the next
// launch on what the file holds; the launch pays a prize left owed.
TEST_F(GiftTest, AKillAnywhereInADrawLeavesItWhollyDoneOrNotAtAll) {
    constexpr int kGold = 5000, kPrize = 75;
    // Frames from the click on: 0 is just before it, then the walk, the gain panel, the second
    // between the collect (at the first frame past 600 with the gain panel open) and the
    // credit, and a draw left to run to its end.
    const int killAt[] = {0, 1, 120, 560, 640, 700, 801};
    int owingKills = 0;
    for (int frame : killAt) {
        SCOPED_TRACE("kill at frame " + std::to_string(frame));
        bool killedOwing = false;
        Start();
        auto slots = Fragments();
        for (auto& s : slots) s.odds = 0;
        slots[4] = {3, kPrize, 10};
        SetSlots(slots);
        UserData::SetGold(kGold);
        UserData::SetScopeDebris(0);
        UI_Gift* gift = OpenGift(0);

        for (int f = 0; f <= 800; ++f) {
            if (f == frame) Prefs::SimulateFullDiskForTesting(true);
            if (f == 0) gift->OnClick_GoldLotto_Btn();
            if (Shown(UIID::UI_Gain) && f > 600)
                UIManager::GetUi(UIID::UI_Gain)->GetComponent<UI_Gain>()->OnClick_Close_Btn();
            if (f == frame) killedOwing = !UserData::GetOwedGifts().empty();
            Frames(1);
        }
        session.reset();  // the "killed" session: the file keeps what it had
        Prefs::SimulateFullDiskForTesting(false);

        Start();
        const bool done = UserData::GetGold() != kGold;
        if (done) {
            EXPECT_EQ(UserData::GetGold(), kGold - 1000);
            EXPECT_EQ(UserData::GetScopeDebris(), kPrize) << "the prize is paid exactly once";
            EXPECT_EQ(UserData::GetLottoGiftNum(), 1);
            EXPECT_TRUE(UserData::IsLottoGift(4));
        } else {
            EXPECT_EQ(UserData::GetScopeDebris(), 0);
            EXPECT_EQ(UserData::GetLottoGiftNum(), 0);
            EXPECT_FALSE(UserData::IsLottoGift(4));
        }
        EXPECT_TRUE(UserData::GetOwedGifts().empty());
        EXPECT_EQ(done, frame > 0) << "a draw that began is in the file from its first frame";
        owingKills += killedOwing;
        session.reset();
        std::filesystem::remove_all(data);
    }
    EXPECT_GE(owingKills, 4) << "most kills fall while the prize is owed";
}

TEST_F(GiftTest, ADrawIsOneCommitOfItsPriceCountersSlotAndPrize) {
    Start();
    SetSlots(Fragments());
    UserData::SetGold(3000);
    UI_Gift* gift = OpenGift(0);
    const uint64_t before = Prefs::CommitCount();
    gift->OnClick_GoldLotto_Btn();
    EXPECT_EQ(Prefs::CommitCount() - before, 1u);
    ASSERT_EQ(UserData::GetOwedGifts().size(), 1u);
    EXPECT_EQ(UserData::GetOwedGifts()[0].type, 3);
}

}  // namespace
}  // namespace game
