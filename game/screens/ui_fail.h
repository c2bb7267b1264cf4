#pragma once
// UI_Fail: a lost level. Reports the loss and offers to play the same level again, with the same
// target and clues, on the shooting panel that is still open beneath it.
#include "game/ui/ui_parent.h"

namespace game {

class UI_Fail : public UIParent {
public:
    static inline UI_Fail* instance = nullptr;

    // Scene settings.
    /// Offset the content moves by to make room for the large top banner (canvas units).
    engine::Vec3 uiPos{0, 0, 0};
    /// The content's position as laid out, recorded when the panel is created.
    engine::Vec3 uiStartPos{0, 0, 0};
    engine::Ref<engine::GameObject> m_UI_Obj;
    engine::Ref<engine::GameObject> m_Restart_Btn_Obj;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel() override;
    void ClosePanel(bool isAnim) override;

    /// Layout below the banner, first-time events, the loss report.
    void Init();
    void OnClick_ReStart_Btn();

private:
    bool wired_ = false;
};

}  // namespace game
