#pragma once
// UI_Loading: the first panel. A progress bar paces the start for a fixed time under a random
// tip, then the main panel opens. The content has already loaded when it shows.
#include "engine/ui/ui.h"
#include "game/ui/ui_parent.h"

namespace game {

class UI_Loading : public UIParent {
public:
    // Scene settings.
    engine::Ref<engine::GameObject> m_Panel_Obj;
    engine::Ref<engine::Slider> m_Loading_Slider;
    engine::Ref<engine::Text> m_LoadingInfo_Text;
    /// Tips available as "txt_loading_info_0" upwards; 0 shows none. = 0
    int infoSum = 0;
    /// Bar units per second. = 5
    float loadingSpeed = 5;
    /// Bar length. = 10 (two seconds with the default speed)
    float maxValue = 10;

    float curValue = 0;
    bool isStart = false;

    void OpenPanel() override;
    void Init();
    void Update() override;
    void OnClose();
};

}  // namespace game
