#pragma once
// UI_Gift: the gift lottery. Nine prize slots in a 3 x 3 grid; a draw runs a light around the
// grid (first row left to right, second right to left, third left to right, back and forth) that
// speeds up, slows down and stops on the winner, whose prize the gain panel shows and pays. A won
// slot stays empty until the set is refreshed. Draws are free (one after a won level), for gold
// (1000 more for each paid draw on the set) or for a rewarded advert; a rewarded advert also
// refreshes the set, and the ninth draw refreshes it by itself.
//
// A draw is one commit of the profile: its price, the set's counters, the won slot and the prize
// owed to the player (paid when the gain panel closes, or at the next start if the session ends
// first).
#include <array>

#include "engine/core/core.h"
#include "game/ui/ui_parent.h"

namespace game {

class UI_Gift_Item;

class UI_Gift : public UIParent {
public:
    /// The panel, set when it is first set up.
    static inline UI_Gift* instance = nullptr;
    /// Ring position p shows slot animID[p].
    static constexpr std::array<int, 9> animID = {0, 1, 2, 5, 4, 3, 6, 7, 8};

    // Scene settings.
    /// The grid: child k carries the UI_Gift_Item of slot k.
    engine::Ref<engine::Transform> m_Gift_List_Tra;
    engine::Ref<engine::GameObject> m_Refresh_Btn_Obj;
    engine::Ref<engine::GameObject> m_ADsLotto_Btn_Obj;
    /// Its child 2 is a text showing the price.
    engine::Ref<engine::GameObject> m_GoldLotto_Btn_Obj;
    engine::Ref<engine::GameObject> m_FreeLotto_Btn_Obj;
    engine::Ref<engine::GameObject> m_Return_Btn_Obj;

    /// Gold price of the next gold draw.
    int lottoPrice = 1000;
    /// A draw is running; every button of the screen is ignored meanwhile.
    bool isLottoing = false;
    /// How the screen was opened: 0 from the shooting screen, 1 after a won level.
    int type = 0;

    // The running draw, as the light moves (read by tests and the layout's glow).
    /// Ring position of the light. = 0
    int curAnimID = 0;
    /// Steps taken by the running (or last) draw. = 0
    int lottoSteps = 0;
    /// Ring position the running (or last) draw stops on; -1 before the first. = -1
    int lottoRingID = -1;

    void Awake() override;
    void OnDestroy() override;
    /// A draw cut off by the panel closing (or the game quitting) pays its prize at once.
    void OnDisable() override;
    void OpenPanel() override;
    /// The return button, when it can be pressed.
    bool OnBack() override { return PressIfShown(m_Return_Btn_Obj); }

    /// Sets the screen up for one visit: 0 from the shooting screen, 1 after a won level.
    void Init(int _type);
    void OnInit_GiftList();
    void OnInit_Btn();

    void OnClick_FreeLotto_Btn();
    void OnClick_GoldLotto_Btn();
    void OnClick_ADsLotto_Btn();
    void OnClick_Refresh_Btn();
    void OnClick_Return_Btn();
    /// The advert draw's reward.
    void OnADsLotto();
    /// A new set of nine; the screen continues as if opened from the shooting screen.
    void OnRefreshGift();
    /// Starts a draw unless one is running (or no slot is left).
    void OnLotto();

    /// The slot of grid child `k`, or null.
    UI_Gift_Item* Item(int k) const;
    /// True while a slot of the set is not won.
    bool HasSlotLeft() const;
    /// The weighted choice of a winning ring position among the slots not won (each by its
    /// weight; uniformly when every one left weighs 0); -1 when every slot is won.
    int PickRingPosition() const;
    /// Steps of the light for a winner at ring position `id`: three whole cycles of 16 and then
    /// up to the winner.
    static int StepCount(int id) { return id + 49; }

private:
    engine::Sequence IOnLotto(int id, int owedDraw);
    /// Zeroes the set's counters and fills a new set, in one commit.
    static void RefillSet();
    bool wired_ = false;
};

}  // namespace game
