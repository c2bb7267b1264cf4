#pragma once
// UI_Win: a won level. Counts up the level's gold, offers to collect it plainly or three times
// over after a rewarded advert, flies the coins to the currency bar, then fills the gift bar and
// leads on to the next target (or first to a free gift lottery when the bar is full). The level
// counter moves on as soon as the panel opens.
#include "engine/ui/ui.h"
#include "game/ui/ui_parent.h"

namespace game {

class UI_Win : public UIParent {
public:
    static inline UI_Win* instance = nullptr;

    // Scene settings.
    /// Offsets the two groups move by to make room for the large top banner (canvas units).
    engine::Vec3 UIPos_1{0, 0, 0};
    engine::Vec3 UIPos_2{0, 0, 0};
    /// The groups' positions as laid out, recorded when the panel is created.
    engine::Vec3 uiStartPos_1{0, 0, 0};
    engine::Vec3 uiStartPos_2{0, 0, 0};
    /// The reward group.
    engine::Ref<engine::GameObject> m_UI_Obj_1;
    /// The title; its object's name is the language key of its caption.
    engine::Ref<engine::Text> m_Win_Text;
    /// The two reward figures, each with a NumAddAnim.
    engine::Ref<engine::Text> m_LevelReward_Text;
    engine::Ref<engine::Text> m_HeadshotReward_Text;
    engine::Ref<engine::GameObject> m_DoubleDraw_Btn_Obj;
    engine::Ref<engine::GameObject> m_Draw_Btn_Obj;
    /// The gift group.
    engine::Ref<engine::GameObject> m_UI_Obj_2;
    engine::Ref<engine::GameObject> m_Gift_Title_Obj;
    engine::Ref<engine::Slider> m_Gift_Slider;
    engine::Ref<engine::GameObject> m_OpenGift_Btn_Obj;
    engine::Ref<engine::GameObject> m_NextLevel_Btn_Obj;

    // State.
    int levelReward = 0;     ///< gold for the hits on targets
    int headshotReward = 0;  ///< gold for the head shots
    int totalNum = 0;        ///< their sum
    /// The gold of this win has been claimed (at most once per win).
    bool isDraw = false;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel() override;
    void ClosePanel(bool isAnim) override;

    /// First-time events, the win report, layout, title, the reward sequence, the level advance.
    void Init();
    void OnClick_Draw_Btn();
    void OnClick_DoubleDraw_Btn();
    void OnClick_OpenGift_Btn();
    void OnClick_NextLevel_Btn();
    /// The "DoubleDraw" advert's reward: three times the total.
    void OnDoubleDraw();
    /// Claims `_var` times the total with `_var` × 6 coins.
    void OnDrawGold(int _var);

private:
    engine::Sequence IOnInit_TotalObj();
    engine::Sequence IOnAddGold(int num, int var);
    engine::Sequence IOnInit_GiftObj();
    static void Show(engine::GameObject* obj, bool on);
    bool wired_ = false;
};

}  // namespace game
