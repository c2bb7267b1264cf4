#pragma once
// UI_SelectTarget: the choice of the next level's target. Offers two ordinary targets (one
// target group each) and a special one (several groups) behind a rewarded advert, drawn afresh
// at every opening; the choice goes to the level controller, which opens the drawing screen.
#include "engine/ui/ui.h"
#include "game/ui/ui_parent.h"

namespace game {

class UI_SelectTarget : public UIParent {
public:
    static inline UI_SelectTarget* instance = nullptr;

    // Scene settings.
    engine::Ref<engine::GameObject> m_Target_Btn_Obj_1;
    engine::Ref<engine::Text> m_Target_Info_Text_1;
    engine::Ref<engine::GameObject> m_Target_Btn_Obj_2;
    engine::Ref<engine::Text> m_Target_Info_Text_2;
    engine::Ref<engine::GameObject> m_SpecialTarget_Btn_Obj;
    engine::Ref<engine::Text> m_SpecialTarget_Info_Text;

    /// Target ids of the first, the second and the special button.
    int targetID_0 = 0;
    int targetID_1 = 0;
    int targetID_2 = 0;
    /// Development switch: offer testTargetID on all three buttons. = false
    bool isTest = false;
    int testTargetID = 0;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel() override;

    /// First-time events, the weapon lowered, three new offers.
    void Init();
    void OnClick_Target_Btn_1();
    void OnClick_Target_Btn_2();
    /// Asks for a rewarded advert; the reward picks the special target.
    void OnClick_SpecialTarget_Btn();
    void OnSpecialTarget();
    void OnClose();

private:
    void Choose(int id);
    bool wired_ = false;
};

}  // namespace game
