/*
 * Draws three target ids at each opening and hands the one picked to FP_Game. OpenPanel runs Init
 * before the base class opens the panel, so targetID_0 to targetID_2 are already set by then. The
 * ordinary buttons choose at once, while the special one waits for the reward callback of
 * GameAdvert; each route ends in Choose, which passes the id on and closes the panel.
 */
#include "game/screens/ui_select_target.h"

#include <vector>

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/services/game_advert.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "game/world/slash_list.h"

namespace game {
using namespace engine;

namespace {

/// Takes an entry of `list` at random and removes it; when `list` is empty, an entry of
/// `fallback` (left in place), and when that is empty too, 0.
int TakeAny(std::vector<int>& list, const std::vector<int>& fallback) {
    if (list.empty())
        return fallback.empty() ? 0 : fallback[size_t(Random::Range(0, int(fallback.size())))];
    const size_t i = size_t(Random::Range(0, int(list.size())));
    const int id = list[i];
    list.erase(list.begin() + std::ptrdiff_t(i));
    return id;
}

}  // namespace

void UI_SelectTarget::Awake() {
    instance = this;
    // AddListener adds to what is there, so without this guard a repeated Awake would make one
    // click run its handler twice.
    if (wired_) return;
    wired_ = true;
    // The second target's button is wired by the scene.
    if (GameObject* b = m_Target_Btn_Obj_1.Get())
        if (auto* button = b->GetComponent<Button>())
            button->onClick.AddListener([this] { OnClick_Target_Btn_1(); });
    if (GameObject* b = m_SpecialTarget_Btn_Obj.Get())
        if (auto* button = b->GetComponent<Button>())
            button->onClick.AddListener([this] { OnClick_SpecialTarget_Btn(); });
}

void UI_SelectTarget::OnDestroy() {
    // A newer panel may have taken over instance in its own Awake; that one must stay.
    if (instance == this) instance = nullptr;
}

void UI_SelectTarget::OpenPanel() {
    Init();
    UIParent::OpenPanel();
}

void UI_SelectTarget::Init() {
    UserData::SetFirstEvent("First_OpenSelectTarget");
    if (UserData::GetFirstEvent("First_OpenSelectTarget") == 1)
        UserData::SetFirstEvent("Second_OpenSelectTarget");
    if (FP_Player::instance) FP_Player::instance->OnShow_Weapon_False();

    // A target goes to special when SplitSlash cuts its enemyNums into more than one part. The
    // list all is the fallback for TakeAny; without a table it is empty and the drawn offers are
    // 0.
    std::vector<int> ordinary, special, all;
    if (const auto& table = UI_Config::targetConfig)
        for (const TargetData& t : table->targets) {
            (SplitSlash(t.enemyNums).size() > 1 ? special : ordinary).push_back(t.id);
            all.push_back(t.id);
        }
    // A table too small for three different offers repeats one rather than offering nothing.
    targetID_0 = TakeAny(ordinary, all);
    // With ordinary ids {4} and special ids {9}, the first offer takes 4 and empties ordinary, so
    // this one is drawn from {4, 9}.
    targetID_1 = TakeAny(ordinary, all);
    targetID_2 = special.empty() ? TakeAny(ordinary, all) : TakeAny(special, all);
    if (isTest) targetID_0 = targetID_1 = targetID_2 = testTargetID;
}

void UI_SelectTarget::Choose(int id) {
    if (FP_Game* game = FP_Game::instance) game->SetTargetID(id);
    OnClose();
}

void UI_SelectTarget::OnClick_Target_Btn_1() {
    Choose(targetID_0);
}

void UI_SelectTarget::OnClick_Target_Btn_2() {
    Choose(targetID_1);
}

// The panel stays open when no advert is ready: ShowRequestRewardBasedVideo then returns without
// running the callback.
void UI_SelectTarget::OnClick_SpecialTarget_Btn() {
    if (GameAdvert* ads = GameAdvert::instance)
        ads->ShowRequestRewardBasedVideo("SpecialTarget", [this] { OnSpecialTarget(); });
}

void UI_SelectTarget::OnSpecialTarget() {
    Choose(targetID_2);
}

void UI_SelectTarget::OnClose() {
    UserData::SetFirstEvent("First_SelectTarget");
    if (UserData::GetFirstEvent("First_SelectTarget") == 1)
        UserData::SetFirstEvent("Second_SelectTarget");
    UIManager::CloseUI(gameObject(), false);
}

}  // namespace game
