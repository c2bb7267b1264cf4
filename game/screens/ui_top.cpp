/*
 * Mirrors four UserData amounts in text fields. Init runs on opening and writes all four whatever
 * was shown before; FixedUpdate then goes through Poll, which rewrites a text only when the
 * profile differs from the stored amount. Those members, goldNum and the three debris counts, link
 * the two paths, so text and member must change together.
 */
#include "game/screens/ui_top.h"

#include "game/profile/user_data.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

namespace {

void Write(const Ref<Text>& text, int amount) {
    if (Text* t = text.Get()) t->text = std::to_string(amount);  // plain decimal, no grouping
}

// One counter's polling step: a hidden group is not polled.
void Poll(const Ref<GameObject>& group, const Ref<Text>& text, int& shown, int (*profile)()) {
    GameObject* g = group.Get();
    // A hidden group keeps its old shown value, so a change made meanwhile is written at the first
    // poll after it reappears: with 50 shown and 80 in the profile, that step writes 80.
    if (!g || !g->activeInHierarchy()) return;
    int now = profile();
    if (now == shown) return;
    shown = now;
    Write(text, shown);
}

}  // namespace

void UI_Top::Awake() {
    instance = this;
}

void UI_Top::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Top::OpenPanel() {
    Init();
    UIParent::OpenPanel();
}

void UI_Top::Init() {
    // The current screen is looked up only here, so a later change of curUIID does not affect the
    // fragment groups until Init runs again. Without a UIManager they are hidden.
    const bool fragments = UIManager::Instance && (UIManager::Instance->curUIID == UIID::UI_Equip ||
                                                   UIManager::Instance->curUIID == UIID::UI_Gift);
    for (const Ref<GameObject>* g : {&m_WeaponDebris_Obj, &m_ScopeDebris_Obj, &m_PendantDebris_Obj})
        if (GameObject* obj = g->Get()) obj->SetActive(fragments);
    OnInit_Gold();
    OnInit_WeaponDebris();
    OnInit_ScopeDebris();
    OnInit_PendantDebris();
}

void UI_Top::OnInit_Gold() {
    goldNum = UserData::GetGold();
    Write(m_GoldNum_Text, goldNum);
}
void UI_Top::OnInit_WeaponDebris() {
    weaponDebrisNum = UserData::GetWeaponDebris();
    Write(m_WeaponDebrisNum_Text, weaponDebrisNum);
}
void UI_Top::OnInit_ScopeDebris() {
    scopeDebrisNum = UserData::GetScopeDebris();
    Write(m_ScopeDebrisNum_Text, scopeDebrisNum);
}
void UI_Top::OnInit_PendantDebris() {
    pendantDebrisNum = UserData::GetPendantDebris();
    Write(m_PendantDebrisNum_Text, pendantDebrisNum);
}

void UI_Top::FixedUpdate() {
    OnUpdate_Gold();
    OnUpdate_WeaponDebris();
    OnUpdate_ScopeDebris();
    OnUpdate_PendantDebris();
}

void UI_Top::OnUpdate_Gold() {
    Poll(m_Gold_Obj, m_GoldNum_Text, goldNum, &UserData::GetGold);
}
void UI_Top::OnUpdate_WeaponDebris() {
    Poll(m_WeaponDebris_Obj, m_WeaponDebrisNum_Text, weaponDebrisNum, &UserData::GetWeaponDebris);
}
void UI_Top::OnUpdate_ScopeDebris() {
    Poll(m_ScopeDebris_Obj, m_ScopeDebrisNum_Text, scopeDebrisNum, &UserData::GetScopeDebris);
}
void UI_Top::OnUpdate_PendantDebris() {
    Poll(m_PendantDebris_Obj, m_PendantDebrisNum_Text, pendantDebrisNum,
         &UserData::GetPendantDebris);
}

}  // namespace game
