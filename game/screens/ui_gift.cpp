/*
 * Runs the gift lottery over nine slots. Each kind of draw (free, gold, advert) opens a commit,
 * counts itself and calls OnLotto, which picks the winner by weight and records the prize as owed
 * before anything moves. IOnLotto then only plays the running light towards that known winner and
 * opens the gain panel, where the prize is paid. isLottoing guards the whole run: while it is set,
 * draws, refresh and return are refused.
 */
#include "game/screens/ui_gift.h"

#include <algorithm>
#include <climits>

#include "engine/ui/ui.h"
#include "game/content/fp_music.h"
#include "game/content/ui_config.h"
#include "game/profile/profile_commit.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/screens/ui_gain.h"
#include "game/screens/ui_gift_item.h"
#include "game/screens/ui_prompt.h"
#include "game/services/game_advert.h"
#include "game/services/statistic_data.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

namespace {

// Wires a button to a handler of `owner`, for as long as the owner lives.
void Bind(const Ref<GameObject>& obj, const Object* owner, std::function<void()> fn) {
    if (GameObject* g = obj.Get())
        if (Button* b = g->GetComponent<Button>()) b->onClick.AddListener(owner, std::move(fn));
}

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.Get()) g->SetActive(on);
}

// Kinds are 0 for a free draw, 1 for gold and 2 for an advert; gold passes its price, the others
// pass 1.
void Stat(int kind, int price) {
    if (StatisticData::instance) StatisticData::instance->OnStatistic_LottoNum(kind, price);
}

// This count decides when the refresh button appears and when a used-up set is replaced.
void AddDraw() {
    UserData::SetLottoGiftNum(UserData::GetLottoGiftNum() + 1);
}

}  // namespace

void UI_Gift::Awake() {
    instance = this;
    if (wired_) return;
    wired_ = true;
    Bind(m_FreeLotto_Btn_Obj, this, [this] { OnClick_FreeLotto_Btn(); });
    Bind(m_GoldLotto_Btn_Obj, this, [this] { OnClick_GoldLotto_Btn(); });
    Bind(m_ADsLotto_Btn_Obj, this, [this] { OnClick_ADsLotto_Btn(); });
    Bind(m_Refresh_Btn_Obj, this, [this] { OnClick_Refresh_Btn(); });
    Bind(m_Return_Btn_Obj, this, [this] { OnClick_Return_Btn(); });
}

void UI_Gift::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Hidden in the middle of a draw: the lights go out and the prize is paid straight from its owed
// record, without the gain panel. Clearing isLottoing lets the panel draw again when it is next
// shown.
void UI_Gift::OnDisable() {
    if (!isLottoing) return;
    isLottoing = false;
    for (int k = 0; k < 9; ++k)
        if (UI_Gift_Item* item = Item(k)) Show(item->m_LotteryImg_Obj, false);
    UI_Gain::PayOwedGifts();
}

void UI_Gift::OpenPanel() {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->RequestBanner();
        ads->DestroyBanner_2();
    }
    UIParent::OpenPanel();
}

void UI_Gift::Init(int _type) {
    UserData::SetFirstEvent("First_OpenGift");
    // A set with every slot won (a session ended between its ninth draw and the refresh that
    // follows it) cannot be drawn from: it is refilled first.
    if (UserData::GetLottoGiftNum() > 8) {
        // The count alone does not prove the set is used up, so the nine won marks are checked as
        // well.
        bool anyLeft = false;
        for (int k = 0; k < 9; ++k) anyLeft |= !UserData::IsLottoGift(k);
        if (!anyLeft) RefillSet();
    }
    type = _type;
    // A nonzero type offers just the free draw; type 0 offers the advert and gold draws.
    Show(m_FreeLotto_Btn_Obj, type != 0);
    Show(m_ADsLotto_Btn_Obj, type == 0);
    Show(m_GoldLotto_Btn_Obj, type == 0);
    OnInit_GiftList();
    OnInit_Btn();
}

void UI_Gift::OnInit_GiftList() {
    Transform* grid = m_Gift_List_Tra.Get();
    if (!grid) return;
    for (int k = 0; k < grid->childCount(); ++k)
        if (UI_Gift_Item* item = Item(k)) item->Init(k);
}

void UI_Gift::OnInit_Btn() {
    // The price shown here is the one OnClick_GoldLotto_Btn charges.
    lottoPrice = UI_Config::GetGiftLottoPrice();
    if (GameObject* b = m_GoldLotto_Btn_Obj.Get())
        if (Transform* child = b->transform()->GetChild(2))
            if (Text* t = child->gameObject()->GetComponent<Text>())
                t->text = std::to_string(lottoPrice);
    // The refresh is offered from the sixth draw on.
    Show(m_Refresh_Btn_Obj, UserData::GetLottoGiftNum() > 5);
}

UI_Gift_Item* UI_Gift::Item(int k) const {
    Transform* grid = m_Gift_List_Tra.Get();
    Transform* child = grid ? grid->GetChild(k) : nullptr;
    return child ? child->gameObject()->GetComponent<UI_Gift_Item>() : nullptr;
}

bool UI_Gift::HasSlotLeft() const {
    for (int k = 0; k < 9; ++k)
        if (const UI_Gift_Item* item = Item(k); item && !item->isLotto) return true;
    return false;
}

// Returns a ring position, not a grid index, or -1 when no slot is left. Weights of 10, 0 and 30
// give sums 10, 10 and 40, and r runs from 0 to 39: r = 9 picks the first slot, r = 10 the third.
// The strict comparison keeps a slot of weight 0 from being picked while another has weight.
int UI_Gift::PickRingPosition() const {
    // Running sums over the ring positions whose slot is not won, in ring order.
    std::array<int, 9> positions{};
    std::array<long long, 9> sums{};
    int count = 0;
    long long sum = 0;
    for (int p = 0; p < 9; ++p) {
        // animID turns a position on the ring into the index of the grid's child.
        const UI_Gift_Item* item = Item(animID[size_t(p)]);
        if (!item || item->isLotto) continue;
        // Negative odds count as 0, and the sum is capped because Random::Range is given an int.
        sum = std::min<long long>(sum + std::max(0, item->odds), INT_MAX);
        positions[size_t(count)] = p;
        sums[size_t(count)] = sum;
        ++count;
    }
    if (count == 0) return -1;
    // Slots that all weigh nothing are drawn among evenly instead of leaving the draw without a
    // winner.
    if (sum == 0) return positions[size_t(Random::Range(0, count))];
    const long long r = Random::Range(0, int(sum));
    for (int i = 0; i < count; ++i)
        if (sums[size_t(i)] > r) return positions[size_t(i)];
    // r is below the last sum, so the loop normally finds its slot; this keeps a valid result in
    // every case.
    return positions[size_t(count - 1)];
}

void UI_Gift::OnClick_FreeLotto_Btn() {
    if (isLottoing || !HasSlotLeft()) return;
    {
        // The inner block ends the commit before the buttons are refreshed. OnLotto runs inside
        // it, so the counters and the winner are saved together.
        ProfileCommit commit;
        Stat(0, 1);
        UserData::SetFreeLottoGiftNum(UserData::GetFreeLottoGiftNum() + 1);
        AddDraw();
        OnLotto();
    }
    OnInit_Btn();
    Show(m_FreeLotto_Btn_Obj, false);
    Show(m_ADsLotto_Btn_Obj, true);
    Show(m_GoldLotto_Btn_Obj, true);
}

void UI_Gift::OnClick_GoldLotto_Btn() {
    if (isLottoing || !HasSlotLeft()) return;
    {
        ProfileCommit commit;
        // Refused gold ends the attempt before the draw is counted or a winner picked.
        if (!UserData::SubGold(lottoPrice)) {
            if (GameObject* p = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None))
                if (auto* prompt = p->GetComponent<UI_Prompt>()) prompt->Init(0);
            return;
        }
        Stat(1, lottoPrice);
        AddDraw();
        OnLotto();
    }
    OnInit_Btn();
}

void UI_Gift::OnClick_ADsLotto_Btn() {
    if (isLottoing || !HasSlotLeft() || !GameAdvert::instance) return;
    // The Ref guards against a panel destroyed while the advert was playing.
    Ref<UI_Gift> self(this);
    GameAdvert::instance->ShowRequestRewardBasedVideo("ADsLotto", [self] {
        if (UI_Gift* g = self.Get()) g->OnADsLotto();
    });
}

void UI_Gift::OnADsLotto() {
    // Checked again because another draw may have started or used the last slot since the advert
    // was requested.
    if (isLottoing || !HasSlotLeft()) return;
    {
        ProfileCommit commit;
        Stat(2, 1);
        AddDraw();
        OnLotto();
    }
    OnInit_Btn();
}

void UI_Gift::OnClick_Refresh_Btn() {
    if (isLottoing || !GameAdvert::instance) return;
    Ref<UI_Gift> self(this);
    GameAdvert::instance->ShowRequestRewardBasedVideo("RefreshGift", [self] {
        if (UI_Gift* g = self.Get()) g->OnRefreshGift();
    });
}

// The counters and the new set change in one commit, so a fresh set is not saved with an old
// count.
void UI_Gift::RefillSet() {
    ProfileCommit commit;
    UserData::SetFreeLottoGiftNum(0);
    UserData::SetLottoGiftNum(0);
    UI_Config::OnRefreshGift();
}

void UI_Gift::OnRefreshGift() {
    if (isLottoing) return;
    RefillSet();
    // Type 0 brings back the gold and advert buttons, so a refresh gives no new free draw.
    Init(0);
}

void UI_Gift::OnClick_Return_Btn() {
    if (isLottoing) return;
    UIManager::CloseUI(gameObject(), false);
    // The banner swap is made just for the panel opened with type 1.
    if (type == 1) {
        UserData::SetFirstEvent("First_GiftGoSelectTarget");
        if (GameAdvert* ads = GameAdvert::instance) {
            ads->DestroyBanner();
            ads->RequestBanner_2();
        }
    }
    // Play resumes only if a level lies beneath and is paused.
    if (progression::PanelActive(int(UIID::UI_Play)) && progression::IsPaused())
        progression::SetPlaying();
}

void UI_Gift::OnLotto() {
    if (isLottoing) return;
    const int id = PickRingPosition();
    if (id < 0) return;
    UI_Gift_Item* winner = Item(animID[size_t(id)]);
    if (!winner) return;
    isLottoing = true;
    // The winner and the prize owed join the caller's commit (the price and the counters), so
    // the draw is in the profile wholly or not at all.
    int owedDraw = 0;
    {
        ProfileCommit commit;
        // Marks the slot in the profile only. The cell's own isLotto stays false until
        // OnInit_GiftList, which lets the light still land on it.
        UserData::SetIsLottoGift(winner->itemID, 1);
        owedDraw = UserData::AddOwedGift(winner->type, winner->num);
    }
    StartSequence(IOnLotto(id, owedDraw));
}

Sequence UI_Gift::IOnLotto(int id, int owedDraw) {
    lottoRingID = id;
    lottoSteps = 0;
    for (int k = 0; k < 9; ++k)
        if (UI_Gift_Item* item = Item(k)) Show(item->m_LotteryImg_Obj, false);

    // The slots' won marks as the screen shows them: the winner is still lit on its way.
    auto won = [this](int ringPos) {
        // A missing cell counts as won, so the light passes over it.
        const UI_Gift_Item* item = Item(animID[size_t(ringPos)]);
        return !item || item->isLotto;
    };
    auto light = [this](int ringPos) {
        const UI_Gift_Item* item = Item(animID[size_t(ringPos)]);
        return item ? item->m_LotteryImg_Obj : Ref<GameObject>();
    };

    curAnimID = 0;
    bool forward = true;
    float time = 0.3f;
    Ref<GameObject> lit = light(0);
    // Three cycles of 16 steps bring the light back to position 0 at step 48, so step id + 48
    // lands on position id: a winner at 5 is reached at step 53.
    for (int i = 0; i < StepCount(id); ++i) {
        if (FP_Music::instance) FP_Music::instance->OnPlay_LottoGift();
        if (!won(curAnimID)) {
            lit = light(curAnimID);
            Show(lit, true);
        }
        // Along the ring and back: 0 … 8, 7 … 0, 1 …, a cycle of 16 steps.
        if (forward) {
            if (++curAnimID >= 9) {
                curAnimID = 7;
                forward = false;
            }
        } else if (--curAnimID <= 0) {
            curAnimID = 0;
            forward = true;
        }
        // Faster for the first steps, slower for the last ten.
        if (i < id + 39) {
            // The delay falls from 0.3 to 0.24, 0.18 and 0.12 and then stays at 0.08.
            time -= 0.06f;
            if (time <= 0.08f) time = 0.08f;
        } else {
            // The first slow step jumps from 0.08 to the floor of 0.3, and later ones add 0.06
            // each: 0.36, 0.42 and so on.
            time += 0.06f;
            if (time <= 0.3f) time = 0.3f;
        }
        ++lottoSteps;
        // A won slot is passed over at once; the last step keeps its light on.
        if (!won(curAnimID) && i != id + 48) {
            // curAnimID already names the next slot here. If that one is won, neither the wait nor
            // the switching off happens, and the light rests where it is. With 4 and 5 won, the
            // light on 3 stays on through the steps for 3 and 4 and goes out after the wait in the
            // step for 5.
            co_await WaitForSeconds(time);
            Show(lit, false);
        }
    }
    co_await WaitForSeconds(1);

    // Looked up again after the waits. The gain panel receives the number of the owed record, so
    // paying the prize also settles it.
    UI_Gift_Item* winner = Item(animID[size_t(id)]);
    if (FP_Music::instance) FP_Music::instance->OnPlay_LottoGift_Award();
    if (GameObject* g = UIManager::OpenUI(UIID::UI_Gain, UIID::UI_None))
        if (auto* gain = g->GetComponent<UI_Gain>(); gain && winner)
            gain->Init(winner->type, winner->num, owedDraw);
    Show(lit, false);
    // Rereads the slots now that the light has finished, so the winner may appear as won.
    OnInit_GiftList();
    // Must be cleared before the next line, because OnRefreshGift returns at once while a draw is
    // running. The ninth draw brings the count to 9 and so refills the set.
    isLottoing = false;
    if (UserData::GetLottoGiftNum() > 8) OnRefreshGift();
}

}  // namespace game
