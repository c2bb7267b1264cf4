/*
 * Shows one stored lottery slot: the prize's type, number and weight are read from the profile, a
 * whole item already owned is swapped for fragments, and a won slot has its visuals switched off.
 */
#include "game/screens/ui_gift_item.h"

#include "engine/ui/ui.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/tables/award_type.h"

namespace game {
using namespace engine;

void UI_Gift_Item::Init(int itemid) {
    itemID = itemid;
    type = UserData::GetGiftItemAwardType(itemID);
    num = UserData::GetGiftItemAwardNum(itemID);
    odds = UserData::GetGiftItemAwardOdds(itemID);

    // A whole item the player has come to own is offered (and paid) as its category's fragments.
    if (type == award_type::Pendant && UserData::GetUnlockPendant(num) == 1) {
        // The ownership test has to read num first, because num changes meaning here from an item
        // id to an amount. An owned weapon with id 3 becomes type WeaponDebris with num 50.
        type = award_type::PendantDebris;
        num = 50;
    } else if (type == award_type::Scope && UserData::GetUnlockScope(num) == 1) {
        type = award_type::ScopeDebris;
        num = 50;
    } else if (type == award_type::Weapon && UserData::GetUnlockWeapon(num) == 1) {
        type = award_type::WeaponDebris;
        num = 50;
    }

    isLotto = UserData::IsLottoGift(itemID);
    if (GameObject* g = m_Effect_Obj.Get()) g->SetActive(!isLotto);
    if (GameObject* g = m_Award_Obj.Get()) g->SetActive(!isLotto);
    if (Image* own = gameObject()->GetComponent<Image>()) own->SetEnabled(!isLotto);
    for (const Ref<GameObject>* g : {&m_IsUnlockImg_Obj, &m_LotteryImg_Obj, &m_Gift_Obj})
        if (GameObject* obj = g->Get()) obj->SetActive(false);

    // Comes after the swap, so the picture and number match the type and num that the slot now
    // holds.
    progression::SetAwardObj(m_Award_Img.Get(), m_AwardNum_Text.Get(), type, num);
}

}  // namespace game
