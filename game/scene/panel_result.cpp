// UI_Result's layout: a card with the title and three actions, the next level first and
// largest, then replay and the main menu side by side. No panel id: it is built hidden and shown
// only if something shows it.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_result.h"

namespace game::scene {
using namespace engine;

GameObject* BuildResultPanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_Result", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);
    Image* card = CreateCard("Card", p, {900, 760})->GetComponent<Image>();
    Transform* c = card->transform();
    Image* star = ui::CreateImage("Star", c, {170, 170}, Vec4{1, 1, 1, 1}, Art(art::kIconStar));
    ui::SetRect(star->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {170, 170}, {0.5f, 1});
    Text* title = CreateLabel("txt_result_title", c, {820, 120}, kTitleSize, ui::colours::kNavy);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -290}, {820, 120});
    title->fontStyle = FontStyle::Bold;
    Button* next = CreateLabelButton("NextLevel_Btn", "txt_next_level", c, {640, 150});
    ui::SetRect(next->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 290}, {640, 150});
    Button* restart =
        CreateLabelButton("ReStart_Btn", "txt_result_restart", c, {360, 130}, ui::colours::kTeal);
    ui::SetRect(restart->rectTransform(), {0.5f, 0}, {0.5f, 0}, {-200, 120}, {360, 130});
    Button* home =
        CreateLabelButton("ReturnMain_Btn", "txt_main_menu", c, {360, 130}, ui::colours::kTeal);
    ui::SetRect(home->rectTransform(), {0.5f, 0}, {0.5f, 0}, {200, 120}, {360, 130});

    auto* result = panel->AddComponent<UI_Result>();
    result->m_ReStart_Btn_Obj = restart->gameObject();
    result->m_ReturnMain_Btn_Obj = home->gameObject();
    result->m_NextLevel_Btn_Obj = next->gameObject();
    // The restart button is the scene's to wire.
    restart->onClick.AddListener([result] { result->OnClick_Restart_Btn(); });
    return panel;
}

}  // namespace game::scene
