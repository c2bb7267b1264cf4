/*
 * Fills a progress bar from frame time and, once it is full, closes the panel and opens the main
 * one. Init resets the counter and the bar, Update advances both while isStart holds, and OnClose
 * hands over.
 */
#include "game/screens/ui_loading.h"

#include "game/tables/static_data.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/services/game_advert.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

void UI_Loading::OpenPanel() {
    Init();
    UIParent::OpenPanel();
}

void UI_Loading::Init() {
    // Each start of the game moves the interstitial meter on; nothing is shown here.
    if (GameAdvert::instance) GameAdvert::instance->IsShowInterstitial_2(StaticData::AD_LoginVar);
    UserData::SetFirstEvent("First_Login");
    isStart = false;
    if (infoSum > 0 && UI_Config::Instance) {
        int tip = Random::Range(0, infoSum);
        if (Text* t = m_LoadingInfo_Text.Get())
            t->text = UI_Config::Instance->GetTxt("txt_loading_info_" + std::to_string(tip));
    }
    curValue = 0;
    if (Slider* s = m_Loading_Slider.Get()) {
        s->SetMaxValue(maxValue);
        s->SetValue(0);
    }
    isStart = true;
}

void UI_Loading::Update() {
    if (!isStart) return;
    // Tested before the step is added, so the full bar stays up for one frame before the panel
    // closes. Clearing isStart keeps a later Update from calling OnClose again.
    if (curValue >= maxValue) {
        isStart = false;
        OnClose();
        return;
    }
    curValue += Time::deltaTime() * loadingSpeed;
    if (Slider* s = m_Loading_Slider.Get())
        s->SetValue(curValue);  // the bar shows at most its maximum
}

void UI_Loading::OnClose() {
    UserData::SetFirstEvent("First_CloseLogin");
    UIManager::CloseUI(gameObject(), false);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
}

}  // namespace game
