#pragma once
// The template of one equipment cell (UI_Equip_Item): a card background holding the item's
// picture, the selection frame (child 1) and the equipped badge.
#include "engine/core/core.h"

namespace game::scene {

/// The template's resource path.
inline constexpr char kEquipItemTemplate[] = "UI/Equip/Item";
/// Registers the template (again, harmlessly, on later calls).
void RegisterEquipItemTemplate();

}  // namespace game::scene
