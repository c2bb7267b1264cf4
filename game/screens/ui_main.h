#pragma once
// UI_Main: the title screen. A city backdrop behind the menu, a short intro of the title, and
// one button into the level loop: the target selection, or on the very first level straight to
// the drawing screen.
#include <functional>

#include "game/ui/ui_parent.h"

namespace game {

/// What the main panel asks of the level world beyond the holders (FP_GameTra) and the level
/// controller (FP_Game), which it calls itself. The world sets these when it is built; each one
/// left empty is skipped, so the panel works before any level world exists.
struct MainPanelWorld {
    /// Builds the city of a target record as the backdrop and makes it the current target.
    std::function<void(int targetId)> createCity;
};

class UI_Main : public UIParent {
public:
    static inline UI_Main* instance = nullptr;
    static inline MainPanelWorld world;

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
    /// The start button's way on does not exist yet: a prompt, and the menu back.
    void ComingSoon();
    bool wired_ = false;
};

}  // namespace game
