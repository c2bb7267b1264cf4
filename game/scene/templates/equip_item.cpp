/*
 * Builds one cell of the equipment grid and registers the builder under the cell's template path.
 * A transparent image on the cell takes the press, while background, selection frame and badge sit
 * below it as children. The cell's script is connected to them before the cell is switched on.
 */
#include "game/scene/templates/equip_item.h"

#include "engine/core/core.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/screens/ui_equip_item.h"

namespace game::scene {
using namespace engine;

namespace {

constexpr float kSize = 280;

GameObject* BuildEquipItem(Transform* parent) {
    // Built inactive so every scene setting is in place before the cell wakes.
    GameObject* cell = GameObject::CreateUI("EquipItem", parent, false);
    cell->rectTransform()->SetSizeDelta({kSize, kSize});
    // The whole cell takes the press; its background is what the click pulse scales.
    auto* hit = cell->AddComponent<Image>(Vec4(0, 0, 0, 0));
    auto* button = cell->AddComponent<Button>();
    // The target image is invisible, so the button's own colour transition is turned off.
    button->targetGraphic = hit;
    button->transition = Transition::None;

    Image* bg = ui::CreateImage("BG", cell->transform(), {kSize, kSize}, Vec4{1, 1, 1, 1},
                                Art(art::kCellLockedItem));
    // The visible images ignore presses, which leaves the cell's own image to receive them. The
    // picture is a child of the background and so scales along with it.
    bg->raycastTarget = false;
    Image* picture = CreatePicture("Equip_Img", bg->transform(), art::kIconWeapon, {236, 190});

    // Has to be the second object created under the cell, because the script finds it as child 1.
    // A new child must go after it.
    Image* selection = ui::CreateImage("CurClick", cell->transform(), {kSize + 24, kSize + 24},
                                       Vec4{1, 1, 1, 1}, Art(art::kCellSelection));
    selection->raycastTarget = false;
    selection->gameObject()->SetActive(false);

    GameObject* marker = GameObject::CreateUI("PromptEquip", cell->transform(), false);
    ui::SetRect(marker->rectTransform(), {1, 1}, {1, 1}, {-40, -40}, {84, 84});
    Image* badge = ui::CreateImage("Badge", marker->transform(), {84, 84}, ui::colours::kTeal,
                                   Resources::Load<Sprite>("Engine/UI/Circle"));
    badge->raycastTarget = false;
    CreatePicture("Check", marker->transform(), art::kIconCheck, {60, 60});

    auto* item = cell->AddComponent<UI_Equip_Item>();
    item->m_BG_Obj = bg->gameObject();
    item->m_Equip_Img = picture;
    item->m_PromptEquip_Obj = marker;
    // m_CurClick_Obj is left to the cell, which takes its child 1.
    cell->SetActive(true);
    return cell;
}

}  // namespace

// Stores the builder only; a cell is made when the template is instantiated.
void RegisterEquipItemTemplate() {
    Scene::RegisterTemplate(kEquipItemTemplate, BuildEquipItem);
}

}  // namespace game::scene
