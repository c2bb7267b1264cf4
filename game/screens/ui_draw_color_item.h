#pragma once
// UI_Draw_Color_Item: one colour of the drawing screen's palette, with its own button.
#include "engine/ui/ui.h"

namespace game {

class UI_Draw_Color_Item : public engine::Component {
public:
    // Scene settings.
    /// The image that shows the colour.
    engine::Ref<engine::Image> m_Color_Img;
    /// The tick shown while this colour is selected.
    engine::Ref<engine::GameObject> m_Tick_Img_Obj;

    /// Index in the palette.
    int id = 0;
    engine::Vec4 m_Color{1, 1, 1, 1};

    void Awake() override;
    /// Stores the index and colour, paints the image with it, hides the tick.
    void Init(int _id, engine::Vec4 _color);
    /// Selects this colour on the drawing screen.
    void OnClick_Color_Btn();

private:
    bool wired_ = false;
};

}  // namespace game
