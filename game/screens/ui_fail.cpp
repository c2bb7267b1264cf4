/*
 * Shows the lost-level panel and restarts the level from it. Opening swaps the normal banner for
 * the large one, places the content and records the loss; closing swaps the banners back.
 */
#include "game/screens/ui_fail.h"

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/services/game_advert.h"
#include "game/services/statistic_data.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

void UI_Fail::Awake() {
    instance = this;
    if (wired_) return;
    wired_ = true;
    // Recorded once, before Init first moves the content; taken later, it would be a position
    // already shifted.
    if (GameObject* content = m_UI_Obj.Get()) uiStartPos = content->transform()->localPosition();
    if (GameObject* b = m_Restart_Btn_Obj.Get())
        if (auto* button = b->GetComponent<Button>())
            button->onClick.AddListener([this] { OnClick_ReStart_Btn(); });
}

void UI_Fail::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Fail::OpenPanel() {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->DestroyBanner();
        ads->RequestBanner_2();
    }
    // Init also sends the loss report, so each opening of the panel counts as one failed level.
    Init();
    UIParent::OpenPanel();
}

void UI_Fail::ClosePanel(bool isAnim) {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->RequestBanner();
        ads->DestroyBanner_2();
    }
    UIParent::ClosePanel(isAnim);
}

void UI_Fail::Init() {
    // With the large banner at the top the content moves down, more on wider screens.
    if (GameObject* content = m_UI_Obj.Get())
        content->transform()->SetLocalPosition(
            UI_Config::IsAdaptiveUI() ? uiStartPos
                                      : uiStartPos - uiPos * (1 - UI_Config::screenVar));
    UserData::SetFirstEvent("First_Result");
    UserData::SetFirstEvent("First_Fail");
    if (StatisticData* stats = StatisticData::instance)
        stats->OnStatistic_LevelFail(UserData::GetRecentLevel());
}

void UI_Fail::OnClick_ReStart_Btn() {
    UIManager::CloseUI(gameObject(), false);
    progression::RestartPlay();  // the shooting panel builds the same level again
}

}  // namespace game
