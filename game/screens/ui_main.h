#pragma once
// UI_Main: the title screen. A city backdrop behind the menu, a short intro of the title, and
// one button into the level loop: the target selection, or on the very first level straight to
// the drawing screen.
#include "game/ui/ui_parent.h"

namespace game {

class UI_Main : public UIParent {
public:
    static inline UI_Main* instance = nullptr;

    // Scene settings.
    /// The title; its idle animation is the first component that is not a transform.
    engine::Ref<engine::GameObject> m_Main_Anim_Obj;
    /// The start button.
    engine::Ref<engine::GameObject> m_SelectTarget_Btn_Obj;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel() override;

    void Init();
    void OnClick_SelectTarget_Btn();
    void OnClose();

private:
    engine::Sequence IOnInit();
    engine::Sequence IOnClick_SelectTarget_Btn();
    void SetTitleAnimation(bool on);
    /// The start button has nowhere to go: the menu back as it was.
    void StayOnTitle();
    bool wired_ = false;
};

}  // namespace game
