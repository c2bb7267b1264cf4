/*
 * Fills one list cell from a weapon, scope or pendant record and reacts to its click. The Init
 * overloads reduce their record to an id and a picture name for Setup, which compares the id with
 * the profile to decide between locked, owned and equipped. A click hands the cell's index to the
 * panel in UI_Equip::instance, which does the selecting and equipping, and the cell then plays its
 * pulse.
 */
#include "game/screens/ui_equip_item.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_equip.h"

namespace game {
using namespace engine;

namespace {

int Unlocked(int type, int id) {
    switch (type) {
        case 2:
            return UserData::GetUnlockWeapon(id);
        case 3:
            return UserData::GetUnlockScope(id);
        case 4:
            return UserData::GetUnlockPendant(id);
        default:
            return 0;
    }
}

// The -1 for an unknown category keeps ordinary ids from matching as equipped.
int Equipped(int type) {
    switch (type) {
        case 2:
            return UserData::GetRecentWeapon();
        case 3:
            return UserData::GetRecentScope();
        case 4:
            return UserData::GetRecentPendant();
        default:
            return -1;
    }
}

}  // namespace

void UI_Equip_Item::Awake() {
    if (wired_) return;
    wired_ = true;
    if (Button* b = gameObject()->GetComponent<Button>())
        b->onClick.AddListener(this, [this] { OnClick_Equip_Btn(); });
    // A highlight linked in the scene takes precedence over the child lookup.
    if (!m_CurClick_Obj.Get())
        if (Transform* child = transform()->GetChild(1)) m_CurClick_Obj = child->gameObject();
}

void UI_Equip_Item::Init(int _type, int _itemID, const WeaponData& record) {
    Setup(_type, _itemID, record.id, record.sprite);
}
// Scopes take their list picture from shopSprite, unlike the other two records.
void UI_Equip_Item::Init(int _type, int _itemID, const ScopeData& record) {
    Setup(_type, _itemID, record.id, record.shopSprite);
}
void UI_Equip_Item::Init(int _type, int _itemID, const PendantData& record) {
    Setup(_type, _itemID, record.id, record.sprite);
}

// Cells are reused across categories, so each state that depends on the record is set again here,
// the off cases included.
void UI_Equip_Item::Setup(int _type, int _itemID, int id, const std::string& picture) {
    type = _type;
    itemID = _itemID;
    equipID = id;
    if (Image* img = m_Equip_Img.Get()) img->sprite = UI_Config::LoadSprite(picture);

    const bool owned = Unlocked(type, equipID) == 1;
    UI_Equip* panel = UI_Equip::instance;
    if (GameObject* bg = m_BG_Obj.Get())
        if (Image* img = bg->GetComponent<Image>(); img && panel)
            img->sprite = panel->m_Item_Sprites[owned ? 1 : 0];
    // A locked item's picture is loaded but hidden, unless the panel's isTest asks for it.
    if (Image* img = m_Equip_Img.Get())
        img->gameObject()->SetActive(owned || (panel && panel->isTest));
    isUnlock = owned;

    // Cleared first because a reused cell may still carry the marker of its former item.
    if (GameObject* marker = m_PromptEquip_Obj.Get()) marker->SetActive(false);
    isEquip = false;
    if (owned && equipID == Equipped(type)) {
        if (GameObject* marker = m_PromptEquip_Obj.Get()) marker->SetActive(true);
        isEquip = true;
    }
}

void UI_Equip_Item::OnClick_Equip_Btn() {
    // Uses the state stored by the last Setup; an unlock made since then counts only after the
    // list is rebuilt.
    if (!isUnlock) return;
    if (UI_Equip::instance) UI_Equip::instance->OnClick_CurEquipItem(itemID);
    OnClickAnim();
}

void UI_Equip_Item::OnClickAnim() {
    StartSequence(IOnClickAnim());
}

// Six poses with five waits of 0.1 seconds between them: the last tween starts after 0.5 seconds
// and ends at about 0.6. The final pose is (1, 1, 1), so the card returns to its normal size.
Sequence UI_Equip_Item::IOnClickAnim() {
    static const Vec3 kSteps[] = {{1.15f, 1, 1}, {1, 0.9f, 1},    {0.9f, 1.15f, 1},
                                  {1.15f, 1, 1}, {1, 0.9f, 1},    {1, 1, 1}};
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        if (i > 0) co_await WaitForSeconds(0.1f);
        if (GameObject* bg = m_BG_Obj.Get()) Tween::Scale(bg->transform(), kSteps[i], 0.1f);
    }
}

void UI_Equip_Item::OnShow_CurClick_True() {
    if (GameObject* g = m_CurClick_Obj.Get()) g->SetActive(true);
}

void UI_Equip_Item::OnShow_CurClick_False() {
    if (GameObject* g = m_CurClick_Obj.Get()) g->SetActive(false);
}

}  // namespace game
