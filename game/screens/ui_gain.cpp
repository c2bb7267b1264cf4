#include "game/screens/ui_gain.h"

#include "engine/ui/ui.h"
#include "game/profile/profile_commit.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/screens/ui_top.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

namespace {

bool IsItem(int type) {
    return type == 50 || type == 60 || type == 70;
}

Vec3 Position(const Ref<GameObject>& obj, Vec3 fallback) {
    GameObject* g = obj.Get();
    return g ? g->transform()->position() : fallback;
}

}  // namespace

void UI_Gain::Awake() {
    if (wired_) return;
    wired_ = true;
    if (GameObject* g = m_Close_Btn_Obj.Get())
        if (Button* b = g->GetComponent<Button>()) b->onClick.AddListener([this] { OnClick_Close_Btn(); });
}

void UI_Gain::Init(int _type, int _num, int _owedDraw) {
    type = _type;
    num = _num;
    owedDraw = _owedDraw;
    if (type >= 0 && type <= 4) {
        if (GameObject* g = m_Award_Obj_1.Get()) g->SetActive(false);
        if (GameObject* g = m_Award_Obj_2.Get()) g->SetActive(true);
        progression::SetAwardObj(m_Award_Img_2.Get(), m_AwardNum_Text_2.Get(), type, num);
    } else if (IsItem(type)) {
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
        case 0:
            if (top) end = Position(top->m_Gold_Obj, here);
            icons = Random::Range(10, 15);
            break;
        case 2:
            if (top) end = Position(top->m_WeaponDebris_Obj, here);
            icons = num / 5;
            break;
        case 3:
            if (top) end = Position(top->m_ScopeDebris_Obj, here);
            icons = num / 5;
            break;
        case 4:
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
    if (type == 0 || (type >= 2 && type <= 4)) {
        // Credited a second later, with its record settled in the same commit.
        progression::AddAwardAnim(type, num, start, end, icons, [type, num, owedDraw] {
            ProfileCommit commit;
            progression::CreditAward(type, num);
            if (owedDraw > 0) UserData::RemoveOwedGift(owedDraw);
        });
        return;
    }
    ProfileCommit commit;
    if (IsItem(type)) progression::AddAwardAnim(type, num, start, end, icons);
    // Any other type pays nothing; its record goes all the same.
    if (owedDraw > 0) UserData::RemoveOwedGift(owedDraw);
}

void UI_Gain::PayOwedGifts() {
    for (const UserData::OwedGift& g : UserData::GetOwedGifts()) {
        ProfileCommit commit;
        if (IsItem(g.type))
            progression::GrantItem(g.type, g.num);
        else
            progression::CreditAward(g.type, g.num);
        UserData::RemoveOwedGift(g.draw);
    }
}

}  // namespace game
