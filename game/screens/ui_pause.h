#pragma once
// UI_Pause: the pause panel, opened by the pause buttons of the drawing and shooting screens. It
// pauses the level, swaps the bottom banner for the large top one, and holds the settings (sound,
// vibration, language) and three ways out: back to the game, restart the level, the main screen.
#include <array>
#include <memory>

#include "engine/core/core.h"
#include "game/ui/ui_parent.h"

namespace engine {
class Dropdown;
class Sprite;
}  // namespace engine

namespace game {

class UI_Pause : public UIParent {
public:
    // Scene settings.
    /// How far the content moves to make room for the large top banner (world units, scaled by
    /// 1 - screenVar).
    engine::Vec3 uiPos{0, 0, 0};
    /// World position of m_UI_Obj, recorded when the panel is created.
    engine::Vec3 uiStartPos{0, 0, 0};
    engine::Ref<engine::GameObject> m_UI_Obj;
    engine::Ref<engine::GameObject> m_Close_Btn_Obj;
    engine::Ref<engine::GameObject> m_ReturnMain_Btn_Obj;
    engine::Ref<engine::GameObject> m_RestartGame_Btn_Obj;
    /// Switches: child 0 the background image (its child 0 shown when on, child 1 when off),
    /// child 1 the icon image.
    engine::Ref<engine::GameObject> m_Sound_Btn_Obj;
    engine::Ref<engine::GameObject> m_Shake_Btn_Obj;
    engine::Ref<engine::GameObject> m_Language_Obj;
    engine::Ref<engine::Dropdown> m_Language_Dropdown;
    /// [0] background off, [1] background on, [2] icon off, [3] icon on.
    std::array<std::shared_ptr<engine::Sprite>, 4> m_Btn_Sprites;
    /// The vibration switch's own icons: [0] off, [1] on; an empty one uses m_Btn_Sprites' icon.
    std::array<std::shared_ptr<engine::Sprite>, 2> m_ShakeIcon_Sprites;

    void Awake() override;
    void OpenPanel() override;
    void ClosePanel(bool isAnim) override;
    /// Back to the game, as the close button.
    bool OnBack() override { return PressIfShown(m_Close_Btn_Obj); }

    void Init();
    void OnInit_Sound();
    void OnInit_Shake();
    void OnInit_Lang();

    void OnClick_ReturnMain_Btn();
    void OnClick_RestartGame_Btn();
    void OnClick_ReturnGame_Btn();
    void OnClick_Sound_Btn();
    void OnClick_Shake_Btn();
    /// The language drop-down's value-change handler.
    void OptionLang(int val);
    /// Closes the panel (shared by the three ways out).
    void OnClose();

private:
    void ShowSwitch(const engine::Ref<engine::GameObject>& button, bool on,
                    const std::shared_ptr<engine::Sprite>& icon);
    bool wired_ = false;
};

}  // namespace game
