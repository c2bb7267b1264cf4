/*
 * Shows one lottery prize and pays it out when the panel is closed. Init stores the prize with the
 * number of its owed record, and the close button works out the fly-in before handing all of it to
 * Pay. Removing the owed record is what entitles a payout to go ahead, so a prize settled by
 * PayOwedGifts is not credited again by a fly-in that lands later.
 */
#include "game/screens/ui_gain.h"

#include "engine/ui/ui.h"
#include "game/profile/profile_commit.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/screens/ui_top.h"
#include "game/tables/award_type.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

namespace {

// Uses the fallback when the object is gone, so the fly-in still has an end point.
Vec3 Position(const Ref<GameObject>& obj, Vec3 fallback) {
    GameObject* g = obj.Get();
    return g ? g->transform()->position() : fallback;
}

}  // namespace

void UI_Gain::Awake() {
    if (wired_) return;
    wired_ = true;
    if (GameObject* g = m_Close_Btn_Obj.Get())
        if (Button* b = g->GetComponent<Button>()) b->onClick.AddListener(this, [this] { OnClick_Close_Btn(); });
}

// For gold and fragments num is an amount; for a whole item it is the item's id. A type in neither
// group leaves both display groups as they were.
void UI_Gain::Init(int _type, int _num, int _owedDraw) {
    type = _type;
    num = _num;
    owedDraw = _owedDraw;
    if (type >= award_type::Gold && type <= award_type::PendantDebris) {
        if (GameObject* g = m_Award_Obj_1.Get()) g->SetActive(false);
        if (GameObject* g = m_Award_Obj_2.Get()) g->SetActive(true);
        progression::SetAwardObj(m_Award_Img_2.Get(), m_AwardNum_Text_2.Get(), type, num);
    } else if (award_type::IsWholeItem(type)) {
        if (GameObject* g = m_Award_Obj_1.Get()) g->SetActive(true);
        progression::SetAwardObj(m_Award_Img_1.Get(), nullptr, type, num);
        if (GameObject* g = m_Award_Obj_2.Get()) g->SetActive(false);
    }
}

void UI_Gain::OnClick_Close_Btn() {
    const Vec3 here = transform()->position();
    Vec3 end = here;
    int icons = 0;
    UI_Top* top = UI_Top::instance;
    switch (type) {
        case award_type::Gold:
            if (top) end = Position(top->m_Gold_Obj, here);
            // The upper bound is exclusive, so 10 to 14 icons fly. Their number is for show only;
            // the amount paid is num.
            icons = Random::Range(10, 15);
            break;
        case award_type::WeaponDebris:
            if (top) end = Position(top->m_WeaponDebris_Obj, here);
            // Integer division gives one icon per five fragments: 23 fragments send 4.
            icons = num / 5;
            break;
        case award_type::ScopeDebris:
            if (top) end = Position(top->m_ScopeDebris_Obj, here);
            icons = num / 5;
            break;
        case award_type::PendantDebris:
            if (top) end = Position(top->m_PendantDebris_Obj, here);
            icons = num / 5;
            break;
        default:
            icons = 1;
            break;
    }
    Pay(type, num, owedDraw, here, end, icons);
    owedDraw = 0;
    UIManager::CloseUI(gameObject(), false);
}

void UI_Gain::Pay(int type, int num, int owedDraw, Vec3 start, Vec3 end, int icons) {
    // The callback captures plain values and not the panel, which is closed long before the credit
    // lands.
    if (type == award_type::Gold || award_type::IsFragments(type)) {
        // Credited a second later, with its record settled in the same commit.
        // A prize already paid from its record (PayOwedGifts) is not paid again.
        progression::AddAwardAnim(type, num, start, end, icons, [type, num, owedDraw] {
            ProfileCommit commit;
            if (owedDraw > 0 && !UserData::RemoveOwedGift(owedDraw)) return;
            progression::CreditAward(type, num);
        });
        return;
    }
    // Whole items are paid at once, so the removal of the record and the award share this commit.
    // An owedDraw of 0 skips the record check.
    ProfileCommit commit;
    if (owedDraw > 0 && !UserData::RemoveOwedGift(owedDraw)) return;
    // Any other type pays nothing; its record goes all the same.
    if (award_type::IsWholeItem(type)) progression::AddAwardAnim(type, num, start, end, icons);
}

void UI_Gain::PayOwedGifts() {
    for (const UserData::OwedGift& g : UserData::GetOwedGifts()) {
        // One commit per prize: credit and removal are saved together, so an interruption between
        // two prizes neither loses nor repeats one.
        ProfileCommit commit;
        if (award_type::IsWholeItem(g.type))
            progression::GrantItem(g.type, g.num);
        else
            progression::CreditAward(g.type, g.num);
        UserData::RemoveOwedGift(g.draw);
    }
}

}  // namespace game
