#pragma once
// UI_Result: a result panel with restart, return-to-main and next-level buttons. It has no panel
// id and nothing opens it; the scene may show it.
#include "game/ui/ui_parent.h"

namespace game {

class UI_Result : public UIParent {
public:
    static inline UI_Result* instance = nullptr;

    // Scene settings.
    engine::Ref<engine::GameObject> m_ReStart_Btn_Obj;
    engine::Ref<engine::GameObject> m_ReturnMain_Btn_Obj;
    engine::Ref<engine::GameObject> m_NextLevel_Btn_Obj;

    void Awake() override;
    void OnDestroy() override;

    /// With `_type` 1 the profile moves on to the next level; any other value does nothing.
    void Init(int _type);
    /// The shooting panel builds the same level again; this panel closes.
    void OnClick_Restart_Btn();
    void OnClick_ReturnMain_Btn();
    void OnClick_NextLevel_Btn();

private:
    bool wired_ = false;
};

}  // namespace game
