/*
 * Leads the player through a won level as a chain of timed sequences. Init starts
 * IOnInit_TotalObj, which works out totalNum and reveals the claim buttons; a claim sets isDraw
 * and starts IOnAddGold, which pays, swaps the reward group for the gift group and starts
 * IOnInit_GiftObj. That last step raises the gift progress and offers either the gift or the next
 * level. The claim routes share isDraw, which is cleared when a new total sequence begins.
 */
#include "game/screens/ui_win.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/level_links.h"
#include "game/screens/num_add_anim.h"
#include "game/screens/progression_world.h"
#include "game/screens/ui_gift.h"
#include "game/screens/ui_top.h"
#include "game/services/game_advert.h"
#include "game/services/statistic_data.h"
#include "game/tables/award_type.h"
#include "game/tables/static_data.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"

namespace game {
using namespace engine;

namespace {

void Wire(const Ref<GameObject>& obj, std::function<void()> fn) {
    if (GameObject* b = obj.Get())
        if (auto* button = b->GetComponent<Button>()) button->onClick.AddListener(std::move(fn));
}

}  // namespace

void UI_Win::Awake() {
    instance = this;
    // Besides doubling the listeners, a second pass could record the groups where Init had moved
    // them instead of where they were laid out.
    if (wired_) return;
    wired_ = true;
    if (GameObject* g = m_UI_Obj_1.Get()) uiStartPos_1 = g->transform()->localPosition();
    if (GameObject* g = m_UI_Obj_2.Get()) uiStartPos_2 = g->transform()->localPosition();
    Wire(m_Draw_Btn_Obj, [this] { OnClick_Draw_Btn(); });
    Wire(m_DoubleDraw_Btn_Obj, [this] { OnClick_DoubleDraw_Btn(); });
    Wire(m_OpenGift_Btn_Obj, [this] { OnClick_OpenGift_Btn(); });
    Wire(m_NextLevel_Btn_Obj, [this] { OnClick_NextLevel_Btn(); });
}

void UI_Win::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Win::OpenPanel() {
    if (GameAdvert* ads = GameAdvert::instance) {
        // DestroyBanner only hides its banner, so RequestBanner in ClosePanel can show the same
        // one again.
        ads->DestroyBanner();
        ads->RequestBanner_2();
    }
    Init();
    UIParent::OpenPanel();
}

void UI_Win::ClosePanel(bool isAnim) {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->RequestBanner();
        ads->DestroyBanner_2();
    }
    UIParent::ClosePanel(isAnim);
}

void UI_Win::Show(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void UI_Win::Init() {
    UserData::SetFirstEvent("First_Result");
    UserData::SetFirstEvent("First_Win");
    const int level = UserData::GetRecentLevel();
    if (StatisticData* stats = StatisticData::instance) stats->OnStatistic_LevelWin(level);

    // With the large banner at the top both groups move down, more on wider screens.
    const bool adaptive = UI_Config::IsAdaptiveUI();
    // With a screenVar of 0.25, k is 0.75 and a UIPos_1 of (0, 100, 0) lowers the group's y by 75.
    // The shift starts from the recorded position, so repeated openings do not add up.
    const float k = 1 - UI_Config::screenVar;
    if (GameObject* g = m_UI_Obj_1.Get())
        g->transform()->SetLocalPosition(adaptive ? uiStartPos_1 : uiStartPos_1 - UIPos_1 * k);
    if (GameObject* g = m_UI_Obj_2.Get())
        g->transform()->SetLocalPosition(adaptive ? uiStartPos_2 : uiStartPos_2 - UIPos_2 * k);

    if (Text* title = m_Win_Text.Get()) {
        const std::string caption =
            UI_Config::Instance ? UI_Config::Instance->GetTxt(title->gameObject()->name()) : "";
        title->text = caption + std::to_string(level);
    }
    Show(m_UI_Obj_1.Get(), true);
    Show(m_UI_Obj_2.Get(), false);
    StartSequence(IOnInit_TotalObj());

    // From here on the profile points at the next level; the title and the report keep this one.
    UserData::SetRecentLevel(level + 1);
}

Sequence UI_Win::IOnInit_TotalObj() {
    // Each win may be claimed anew. The buttons stay hidden until totalNum is set, since an
    // earlier click would pay the previous total.
    isDraw = false;
    Show(m_DoubleDraw_Btn_Obj.Get(), false);
    Show(m_Draw_Btn_Obj.Get(), false);
    if (Text* t = m_LevelReward_Text.Get()) t->text = "+0";
    if (Text* t = m_HeadshotReward_Text.Get()) t->text = "+0";
    co_await WaitForSeconds(0.5f);

    const int multiplier = FP_Game::instance ? FP_Game::instance->totalVar : 1;
    const int hits = levelLinks.deathEnemyNum ? levelLinks.deathEnemyNum() : 0;
    const int heads = levelLinks.headshotNum ? levelLinks.headshotNum() : 0;
    // Rewards of 40 and 10 with a multiplier of 2 become 80 and 20, so totalNum is 100. It is
    // fixed before the figures count up and does not depend on their animation.
    levelReward = UI_Config::GetWin_LevelReward(hits) * multiplier;
    headshotReward = UI_Config::GetWin_HeadshotReward(heads) * multiplier;
    totalNum = levelReward + headshotReward;
    if (Text* t = m_LevelReward_Text.Get())
        if (auto* count = t->gameObject()->GetComponent<NumAddAnim>())
            count->Init(0, levelReward, 0.8f);
    if (Text* t = m_HeadshotReward_Text.Get())
        if (auto* count = t->gameObject()->GetComponent<NumAddAnim>())
            count->Init(0, headshotReward, 0.8f);
    co_await WaitForSeconds(1.0f);
    Show(m_DoubleDraw_Btn_Obj.Get(), true);
    co_await WaitForSeconds(1.0f);
    Show(m_Draw_Btn_Obj.Get(), true);
}

void UI_Win::OnClick_Draw_Btn() {
    if (isDraw) return;
    isDraw = true;
    StartSequence(IOnAddGold(totalNum, 1));
}

void UI_Win::OnClick_DoubleDraw_Btn() {
    if (isDraw) return;
    // isDraw stays false here, because the advert may not show or may be closed early; the plain
    // claim then still works.
    if (GameAdvert* ads = GameAdvert::instance)
        ads->ShowRequestRewardBasedVideo("DoubleDraw", [this] { OnDoubleDraw(); });
}

void UI_Win::OnDoubleDraw() {
    // The reward arrives after the advert closed; a claim made meanwhile has already paid.
    if (isDraw) return;
    isDraw = true;
    // With a totalNum of 100 this pays 300 and flies 18 coins.
    StartSequence(IOnAddGold(3 * totalNum, 3));
}

void UI_Win::OnDrawGold(int _var) {
    if (isDraw) return;
    isDraw = true;
    StartSequence(IOnAddGold(_var * totalNum, _var));
}

// num is the full amount, already multiplied; var serves only to set the number of coins.
Sequence UI_Win::IOnAddGold(int num, int var) {
    Vec3 from{0, 0, 0}, to{0, 0, 0};
    if (Text* t = m_LevelReward_Text.Get()) from = t->transform()->position();
    if (UI_Top* bar = UI_Top::instance)
        if (GameObject* gold = bar->m_Gold_Obj.Get()) to = gold->transform()->position();
    // The coins fly to the currency bar and the gold is paid a second later.
    progression::AddAwardAnim(award_type::Gold, num, from, to, var * 6);
    // The wait outlasts the payment by half a second, so the reward group is still up when the
    // gold arrives.
    co_await WaitForSeconds(1.5f);
    Show(m_UI_Obj_1.Get(), false);
    Show(m_UI_Obj_2.Get(), true);
    StartSequence(IOnInit_GiftObj());
}

Sequence UI_Win::IOnInit_GiftObj() {
    Show(m_OpenGift_Btn_Obj.Get(), false);
    Show(m_NextLevel_Btn_Obj.Get(), false);
    Show(m_Gift_Title_Obj.Get(), true);
    const int gain = Random::Range(StaticData::winGift_MinOdds, StaticData::winGift_MaxOdds);
    const int before = UserData::GetGiftProgress();
    const int after = before + gain;
    if (Slider* bar = m_Gift_Slider.Get()) {
        bar->gameObject()->SetActive(true);
        bar->SetMaxValue(float(StaticData::winGift_OpenOdds));
        bar->SetValue(float(before));
        // The tween may outlive the slider, so its callbacks hold a Ref and test it rather than
        // keep the raw pointer.
        Ref<Slider> ref = bar;
        Tween::To(
            bar, [ref] { return ref ? ref->value() : 0.0f; },
            [ref](float v) {
                if (ref) ref->SetValue(v);
            },
            float(after), 0.5f);
    }
    // Stored without waiting for the tween. Were the opening mark 100, a progress of 90 with a
    // gain of 20 is kept as 110, and the gift button appears.
    UserData::SetGiftProgress(after);
    co_await WaitForSeconds(0.5f);
    // The progress is not capped: it may pass the bar's end until the gift is opened.
    if (UserData::GetGiftProgress() < StaticData::winGift_OpenOdds)
        Show(m_NextLevel_Btn_Obj.Get(), true);
    else
        Show(m_OpenGift_Btn_Obj.Get(), true);
}

void UI_Win::OnClick_OpenGift_Btn() {
    // Anything above the mark is dropped: 110 becomes 0, not 10.
    UserData::SetGiftProgress(0);
    Show(m_OpenGift_Btn_Obj.Get(), false);
    Show(m_Gift_Title_Obj.Get(), true);
    if (Slider* bar = m_Gift_Slider.Get()) {
        bar->gameObject()->SetActive(true);
        bar->SetMaxValue(float(StaticData::winGift_OpenOdds));
        bar->SetValue(0);
    }
    if (GameObject* gift = UIManager::OpenUI(UIID::UI_Gift, UIID::UI_None))
        if (auto* lottery = gift->GetComponent<UI_Gift>()) lottery->Init(1);  // free after a win
    // Shown even when the gift panel did not open, so the player can still go on.
    Show(m_NextLevel_Btn_Obj.Get(), true);
}

void UI_Win::OnClick_NextLevel_Btn() {
    UserData::SetFirstEvent("First_WinGoSelectTarget");
    // The level was already advanced in Init, so what remains is to change panels.
    UIManager::CloseUI(gameObject(), false);
    UIManager::CloseUIByID(UIID::UI_Play);
    UIManager::OpenUI(UIID::UI_SelectTarget, UIID::UI_None);
}

}  // namespace game
