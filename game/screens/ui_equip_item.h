#pragma once
// UI_Equip_Item: one cell of the equipment list. Shows an item locked (grey card, no picture),
// owned (white card with its picture) or equipped (owned, with the equipped marker). Clicking an
// owned cell selects and equips it through the panel; a locked cell ignores the click.
#include "engine/core/core.h"
#include "game/tables/content_records.h"

namespace engine {
class Image;
}

namespace game {

class UI_Equip_Item : public engine::Component {
public:
    // Scene settings.
    /// Cell background (an Image); also what the click pulse scales.
    engine::Ref<engine::GameObject> m_BG_Obj;
    /// The item's picture.
    engine::Ref<engine::Image> m_Equip_Img;
    /// The equipped marker.
    engine::Ref<engine::GameObject> m_PromptEquip_Obj;
    /// Selection highlight; when the scene leaves it empty the cell's child 1 is used.
    engine::Ref<engine::GameObject> m_CurClick_Obj;

    bool isUnlock = false;
    bool isEquip = false;
    /// Category: 2 weapons, 3 scopes, 4 pendants.
    int type = 0;
    /// Index of the cell (and of the record in its table).
    int itemID = 0;
    /// Equipment id (the record's id).
    int equipID = 0;

    void Awake() override;

    void Init(int _type, int _itemID, const WeaponData& record);
    void Init(int _type, int _itemID, const ScopeData& record);
    void Init(int _type, int _itemID, const PendantData& record);

    /// The cell's own button: an owned cell is selected and equipped, with the click pulse.
    void OnClick_Equip_Btn();
    void OnClickAnim();
    void OnShow_CurClick_True();
    void OnShow_CurClick_False();

private:
    void Setup(int _type, int _itemID, int id, const std::string& picture);
    engine::Sequence IOnClickAnim();
    bool wired_ = false;
};

}  // namespace game
