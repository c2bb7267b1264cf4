/*
 * Forwards a click on a palette entry to the drawing screen, which picks the colour by index and
 * decides which entry shows its tick.
 */
#include "game/screens/ui_draw_color_item.h"

#include "engine/ui/ui.h"
#include "game/screens/ui_draw.h"

namespace game {
using namespace engine;

void UI_Draw_Color_Item::Awake() {
    if (wired_) return;
    wired_ = true;
    if (auto* button = gameObject()->GetComponent<Button>())
        button->onClick.AddListener([this] { OnClick_Color_Btn(); });
}

void UI_Draw_Color_Item::Init(int _id, Vec4 _color) {
    id = _id;
    m_Color = _color;
    if (Image* img = m_Color_Img.Get()) img->color = _color;
    // Hidden for every entry at first; UI_Draw::Init then selects the kept colour.
    if (GameObject* tick = m_Tick_Img_Obj.Get()) tick->SetActive(false);
}

void UI_Draw_Color_Item::OnClick_Color_Btn() {
    if (UI_Draw* draw = UI_Draw::instance) draw->OnDrawColor(id, m_Color);
}

}  // namespace game
