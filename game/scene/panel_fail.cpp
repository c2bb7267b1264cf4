// UI_Fail's layout: over a dimmed backdrop, a card with the red mark of a failed mission, the
// title and the reason, and one action: try again. The card moves down below the large top
// banner when it shows.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_fail.h"

namespace game::scene {
using namespace engine;

// Lays out the failure screen and connects it to a UI_Fail component. Everything but the backdrop
// hangs under one Content object, and that object is what the component receives, so moving it
// shifts the card with all its parts while the backdrop keeps covering the screen.
GameObject* BuildFailPanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_Fail", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);

    GameObject* content = GameObject::CreateUI("Content", p);
    ui::SetRect(content->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {900, 720});
    Image* card = CreateCard("Card", content->transform(), {900, 720})->GetComponent<Image>();
    // The card now follows the size of Content instead of its own, so a resize has to be made on
    // Content.
    card->rectTransform()->Stretch();
    Transform* c = card->transform();
    Image* mark = ui::CreateImage("Mark", c, {190, 190}, Vec4{1, 1, 1, 1}, Art(art::kButtonDanger));
    ui::SetRect(mark->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {190, 190}, {0.5f, 1});
    Image* cross = ui::CreateImage("Cross", mark->transform(), {120, 120}, Vec4{1, 1, 1, 1},
                                   Art(art::kIconClose));
    ui::SetRect(cross->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 5}, {120, 120});
    Text* title = CreateLabel("txt_fail_title", c, {820, 120}, kTitleSize, ui::colours::kRed);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -300}, {820, 120});
    title->fontStyle = FontStyle::Bold;
    Text* info = CreateLabel("txt_fail_info", c, {780, 130}, kBodySize, ui::colours::kNavy);
    // The rows are stacked by hand. From the card's top the title covers 240 to 360, this text 365
    // to 495, and the button 515 to 665, so a taller row needs the others moved.
    ui::SetRect(info->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -430}, {780, 130});
    Button* restart = CreateLabelButton("ReStart_Btn", "txt_fail_restart", c, {640, 150});
    ui::SetRect(restart->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 130}, {640, 150});
    Image* icon = ui::CreateImage("Icon", restart->transform(), {80, 80}, Vec4{1, 1, 1, 1},
                                  Art(art::kIconRestart));
    ui::SetRect(icon->rectTransform(), {0, 0.5f}, {0, 0.5f}, {24, 5}, {80, 80}, {0, 0.5f});
    // Keeps the icon out of hit testing, so a press on it lands on the button beneath.
    icon->raycastTarget = false;

    auto* fail = panel->AddComponent<UI_Fail>();
    fail->uiPos = {0, 330, 0};
    fail->m_UI_Obj = content;
    fail->m_Restart_Btn_Obj = restart->gameObject();
    return panel;
}

}  // namespace game::scene
