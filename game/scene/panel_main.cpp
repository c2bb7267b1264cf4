// UI_Main's layout: the city shows through; the title floats in the upper third and the start
// button sits in the lower third, within thumb reach.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/title_idle.h"
#include "game/screens/ui_main.h"
#include "game/ui/ui_animation.h"

namespace game::scene {
using namespace engine;

// Lays out the main screen and connects it to a UI_Main component, which receives the title group,
// the start button and the currency bar made elsewhere. Both groups are anchored at a fraction of
// the screen's height, so they keep their relative places on any aspect ratio.
GameObject* BuildMainPanel(Transform* root, GameObject* currencyBar) {
    GameObject* panel = CreatePanel("UI_Main", root);
    Transform* p = panel->transform();

    GameObject* title = GameObject::CreateUI("Title", p);
    ui::SetRect(title->rectTransform(), {0.5f, 0.7f}, {0.5f, 0.7f}, {0, 0}, {1000, 280});
    ui::CreateStretchedImage("Plate", title->transform(), Vec4{1, 1, 1, 1}, Art(art::kPanelCard));
    Image* emblem = ui::CreateImage("Emblem", title->transform(), {300, 300}, Vec4{1, 1, 1, 1},
                                    Art(art::kTitleEmblem));
    // The pivot is at the emblem's bottom and the anchor at the plate's top, so 280 of its 300
    // units rise above the plate and 20 overlap it. The name starts 40 below the plate's top and
    // stays clear.
    ui::SetRect(emblem->gameObject()->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {300, 300},
                {0.5f, 0});
    Text* name =
        CreateLabel("txt_main_title", title->transform(), {960, 200}, 120, ui::colours::kNavy);
    name->fontStyle = FontStyle::Bold;
    ui::SetRect(name->gameObject()->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                {960, 200});
    // Attached to the group's root, so that plate, emblem and name move as one.
    title->AddComponent<TitleIdle>();

    Button* start = CreateLabelButton("SelectTarget_Btn", "txt_main_start", p, {560, 170});
    ui::SetRect(start->gameObject()->rectTransform(), {0.5f, 0.22f}, {0.5f, 0.22f}, {0, 0},
                {560, 170});
    auto* pulse = start->gameObject()->AddComponent<UIAnimation>();
    pulse->animtype = UIAnimation::ZoomIn;
    pulse->scalespeed = 0.12f;
    pulse->autoPlay = true;

    auto* main = panel->AddComponent<UI_Main>();
    main->m_Main_Anim_Obj = title;
    main->m_SelectTarget_Btn_Obj = start->gameObject();
    main->UI_Top_Obj = currencyBar;
    return panel;
}

}  // namespace game::scene
