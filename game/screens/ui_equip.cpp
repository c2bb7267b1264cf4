/*
 * Runs the equipment screen from one piece of state, initType: choosing a tab sets it and calls
 * OnShow_UI_Obj_1, which rebuilds the list, the title and the two fragment buttons for that
 * category. A press on an owned cell comes back through OnClick_CurEquipItem and ends in
 * OnClick_Equip_Btn, which writes the choice to the profile and refreshes the level. An unlock
 * pays, draws, unlocks and equips inside one commit before the gift is opened, so the opening
 * animation changes no profile data. Closing the gift rebuilds the list from the profile.
 */
#include "game/screens/ui_equip.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/content/fp_music.h"
#include "game/content/ui_config.h"
#include "game/profile/profile_commit.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/tables/award_type.h"
#include "game/screens/ui_equip_item.h"
#include "game/screens/ui_prompt.h"
#include "game/screens/ui_top.h"
#include "game/services/game_advert.h"
#include "game/tables/static_data.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

namespace {

// Wires a button to a handler of `owner`, for as long as the owner lives.
void Bind(const Ref<GameObject>& obj, const Object* owner, std::function<void()> fn) {
    // A missing object or Button leaves the handler unattached without any error.
    if (GameObject* g = obj.Get())
        if (Button* b = g->GetComponent<Button>()) b->onClick.AddListener(owner, std::move(fn));
}

// Null when the object, the child or the component is missing, so callers have one pointer to
// test.
template <typename T>
T* ChildComponent(const Ref<GameObject>& obj, int index) {
    GameObject* g = obj.Get();
    Transform* child = g ? g->transform()->GetChild(index) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

void ShowPrompt(int message) {
    if (GameObject* p = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None))
        if (auto* prompt = p->GetComponent<UI_Prompt>()) prompt->Init(message);
}

// A row counts when its unlock value is 0 and its weight is positive: an owned row with odds 5 and
// a locked row with odds 0 together give false.
template <typename Row, typename Unlocked>
bool AnyDrawable(const std::vector<Row>& rows, Unlocked unlocked) {
    for (const Row& row : rows)
        if (unlocked(row.id) == 0 && row.odds > 0) return true;
    return false;
}

}  // namespace

void UI_Equip::Awake() {
    instance = this;
    // A second Awake must not add the listeners again, or one press would run its handler twice.
    if (wired_) return;
    wired_ = true;
    Bind(m_Return_Btn_Obj, this, [this] { OnClick_Return_Btn(); });
    Bind(m_Weapon_Btn_Obj, this, [this] { OnClick_Weapon_Btn(); });
    Bind(m_Scope_Btn_Obj, this, [this] { OnClick_Scope_Btn(); });
    Bind(m_Pendant_Btn_Obj, this, [this] { OnClick_Pendant_Btn(); });
    Bind(m_FreeDebris_Btn_Obj, this, [this] { OnClick_FreeDebris_Btn(); });
    Bind(m_DebrisUnlock_Btn_Obj, this, [this] { OnClick_DebrisUnlock_Btn(); });
    Bind(m_OpenGift_Btn_Obj, this, [this] { OnClick_OpenGift_Btn(); });
    Bind(m_CloseGift_Btn_Obj, this, [this] { OnClick_CloseGift_Btn(); });
}

void UI_Equip::OnDestroy() {
    // Another panel may have registered itself since; its pointer must survive the end of this
    // one.
    if (instance == this) instance = nullptr;
}

void UI_Equip::OpenPanel() {
    // The content is built before the base class opens the panel. initType is not reset here, so
    // the screen comes back on the category it last held.
    OnShow_UI_Obj_1();
    UIParent::OpenPanel();
}

void UI_Equip::OnShow_UI_Obj_1() {
    if (GameObject* g = m_UI_Obj_1.Get()) g->SetActive(true);
    if (GameObject* g = m_UI_Obj_2.Get()) g->SetActive(false);
    for (const auto& title : m_Title_Text_Objs)
        if (GameObject* g = title.Get()) g->SetActive(false);
    // Keeps initType - 2 within 0 to 2, the index range of the title and icon arrays; a value
    // outside falls back to weapons.
    if (initType < 2 || initType > 4) initType = 2;
    if (initType == 2) OnInit_Weapon();
    if (initType == 3) OnInit_Scope();
    if (initType == 4) OnInit_Pendant();
    OnInit_Btn();
    if (GameObject* g = m_Title_Text_Objs[size_t(initType - 2)].Get()) g->SetActive(true);
}

void UI_Equip::SetTabs() {
    const Ref<GameObject>* tabs[3] = {&m_Weapon_Btn_Obj, &m_Scope_Btn_Obj, &m_Pendant_Btn_Obj};
    // Tab i stands for category i + 2: with initType 3, i = 1 gets the selected sprite and the
    // other two the plain one.
    for (int i = 0; i < 3; ++i)
        if (GameObject* tab = tabs[i]->Get())
            if (Image* img = tab->GetComponent<Image>())
                img->sprite = m_Btn_Sprites[i + 2 == initType ? 0 : 1];
    // Hides the cells of the previous category; ShowCell turns back on as many as the new one has
    // rows. Going from 10 rows to 6 leaves 4 cells hidden for later reuse.
    if (Transform* content = m_Equip_Content_Tra.Get())
        for (Transform* c : content->children()) c->gameObject()->SetActive(false);
}

template <typename Record>
void UI_Equip::ShowCell(int i, const Record& record) {
    Transform* content = m_Equip_Content_Tra.Get();
    if (!content) return;
    Transform* cell = content->GetChild(i);
    // Rows arrive in ascending order from 0, so cells are added one by one as a list outgrows
    // them. An empty container has no template to copy, and then the row is skipped.
    if (!cell) {
        Transform* first = content->GetChild(0);
        GameObject* copy = first ? Instantiate(*first->gameObject(), content) : nullptr;
        if (!copy) return;
        cell = copy->transform();
    }
    cell->gameObject()->SetActive(true);
    if (auto* item = cell->gameObject()->GetComponent<UI_Equip_Item>())
        item->Init(initType, i, record);
}

void UI_Equip::OnInit_Weapon() {
    SetTabs();
    curEquipID = UserData::GetRecentWeapon();
    if (!UI_Config::weaponConfig) return;
    const auto& rows = UI_Config::weaponConfig->weapons;
    for (int i = 0; i < int(rows.size()); ++i) {
        // Notes which cell must lose its highlight at the next selection. With no matching row
        // curItemID keeps its former value.
        if (rows[size_t(i)].id == curEquipID) curItemID = i;
        ShowCell(i, rows[size_t(i)]);
    }
}

void UI_Equip::OnInit_Scope() {
    SetTabs();
    curEquipID = UserData::GetRecentScope();
    if (!UI_Config::scopeConfig) return;
    const auto& rows = UI_Config::scopeConfig->scopes;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (rows[size_t(i)].id == curEquipID) curItemID = i;
        ShowCell(i, rows[size_t(i)]);
    }
}

void UI_Equip::OnInit_Pendant() {
    // The pendant build leaves curEquipID and curItemID as the last build left them.
    SetTabs();
    if (!UI_Config::pendantConfig) return;
    const auto& rows = UI_Config::pendantConfig->pendants;
    for (int i = 0; i < int(rows.size()); ++i) ShowCell(i, rows[size_t(i)]);
}

void UI_Equip::OnInit_Btn() {
    // Relies on the range check in OnShow_UI_Obj_1, which runs before this call.
    const auto& icon = m_debris_Sprites[size_t(initType - 2)];
    if (Image* img = ChildComponent<Image>(m_FreeDebris_Btn_Obj, 1)) img->sprite = icon;
    if (Text* t = ChildComponent<Text>(m_FreeDebris_Btn_Obj, 2))
        t->text = "+" + std::to_string(StaticData::freeAddDebris);
    // Kept in a field because OnClick_DebrisUnlock_Btn takes this same amount, so the price
    // charged is the price shown.
    debrisPrice = UI_Config::GetEquipLottoPrice(initType);
    if (Image* img = ChildComponent<Image>(m_DebrisUnlock_Btn_Obj, 1)) img->sprite = icon;
    if (Text* t = ChildComponent<Text>(m_DebrisUnlock_Btn_Obj, 2))
        t->text = std::to_string(debrisPrice);
}

void UI_Equip::OnClick_Weapon_Btn() {
    initType = 2;
    OnShow_UI_Obj_1();
}
void UI_Equip::OnClick_Scope_Btn() {
    initType = 3;
    OnShow_UI_Obj_1();
}
void UI_Equip::OnClick_Pendant_Btn() {
    initType = 4;
    OnShow_UI_Obj_1();
}

void UI_Equip::OnClick_FreeDebris_Btn() {
    if (!GameAdvert::instance) return;
    // The reward may arrive after the panel is gone; the Ref then yields null and the callback
    // does nothing.
    Ref<UI_Equip> self(this);
    GameAdvert::instance->ShowRequestRewardBasedVideo("AddDebris_" + std::to_string(initType),
                                                      [self] {
                                                          if (UI_Equip* p = self.Get())
                                                              p->OnAddDebris();
                                                      });
}

void UI_Equip::OnAddDebris() {
    GameObject* from = m_FreeDebris_Btn_Obj.Get();
    GameObject* to = nullptr;
    if (UI_Top* top = UI_Top::instance) {
        to = initType == 3   ? top->m_ScopeDebris_Obj.Get()
             : initType == 4 ? top->m_PendantDebris_Obj.Get()
                             : top->m_WeaponDebris_Obj.Get();
    }
    // Icons fly from the advert button to the category's counter in the top bar. Without the
    // button they start at the panel, and without a target they end where they start.
    const Vec3 start = from ? from->transform()->position() : transform()->position();
    const Vec3 end = to ? to->transform()->position() : start;
    // The category number serves directly as the award type.
    progression::AddAwardAnim(initType, StaticData::freeAddDebris, start, end, 10);
}

// A category whose table is not loaded counts as having nothing to draw, so its unlock is refused.
bool UI_Equip::CanDrawLocked(int category) {
    switch (category) {
        case 2:
            return UI_Config::weaponConfig &&
                   AnyDrawable(UI_Config::weaponConfig->weapons, UserData::GetUnlockWeapon);
        case 3:
            return UI_Config::scopeConfig &&
                   AnyDrawable(UI_Config::scopeConfig->scopes, UserData::GetUnlockScope);
        case 4:
            return UI_Config::pendantConfig &&
                   AnyDrawable(UI_Config::pendantConfig->pendants, UserData::GetUnlockPendant);
        default:
            return false;
    }
}

void UI_Equip::OnClick_DebrisUnlock_Btn() {
    // With nothing left to draw the unlock is refused before any fragment is taken.
    if (!CanDrawLocked(initType)) {
        ShowPrompt(ownedAllPrompt);
        return;
    }
    // The price, the new item and its equipping are one change of the profile.
    ProfileCommit commit;
    // Stays false when the subtraction is refused, and then no item is drawn.
    bool taken = false;
    if (initType == 2) taken = UserData::SubWeaponDebris(debrisPrice);
    if (initType == 3) taken = UserData::SubScopeDebris(debrisPrice);
    if (initType == 4) taken = UserData::SubPendantDebris(debrisPrice);
    if (taken)
        OnShow_UI_Obj_2();
    else
        ShowPrompt(2);
}

// Settles the prize first and leaves only its reveal for later: the item is drawn, unlocked and
// equipped here, while its picture waits in the hidden award group behind the closed gift. The
// commit opened here lies within the caller's, which also holds the price.
void UI_Equip::OnShow_UI_Obj_2() {
    for (const Ref<GameObject>* g : {&m_UI_Obj_2, &m_Gift_Obj, &m_OpenGift_Btn_Obj})
        if (GameObject* obj = g->Get()) obj->SetActive(true);
    for (const Ref<GameObject>* g : {&m_Award_Obj, &m_CloseGift_Btn_Obj, &m_OpenAnim_Obj})
        if (GameObject* obj = g->Get()) obj->SetActive(false);

    lottoID = 0;
    ProfileCommit commit;
    if (initType == 2) {
        // lottoID chooses the picture and names the item to unlock. A whole item has no amount to
        // show, hence the null text.
        lottoID = UI_Config::GetRandom_WeaponID();
        progression::SetAwardObj(m_Award_Img.Get(), nullptr, award_type::Weapon, lottoID);
        UserData::SetUnlockWeapon(lottoID, 1);
    } else if (initType == 3) {
        lottoID = UI_Config::GetRandom_ScopeID();
        progression::SetAwardObj(m_Award_Img.Get(), nullptr, award_type::Scope, lottoID);
        UserData::SetUnlockScope(lottoID, 1);
    } else if (initType == 4) {
        lottoID = UI_Config::GetRandom_PendantID();
        progression::SetAwardObj(m_Award_Img.Get(), nullptr, award_type::Pendant, lottoID);
        UserData::SetUnlockPendant(lottoID, 1);
    }
    // OnClick_Equip_Btn equips whatever curEquipID holds, so it is set first.
    curEquipID = lottoID;
    OnClick_Equip_Btn();
}

void UI_Equip::OnClick_OpenGift_Btn() {
    StartSequence(IOnOpenGift());
}

Sequence UI_Equip::IOnOpenGift() {
    // Hidden before the first wait so that a second press cannot start the sequence again.
    if (GameObject* g = m_OpenGift_Btn_Obj.Get()) g->SetActive(false);
    if (GameObject* burst = m_OpenAnim_Obj.Get()) {
        // From zero the burst grows to 50 over 0.5 seconds, the same time the sequence waits
        // before it swaps the gift for the award.
        burst->transform()->SetLocalScale({0, 0, 0});
        burst->SetActive(true);
        Tween::Scale(burst->transform(), 50.0f, 0.5f);
    }
    if (FP_Music::instance) FP_Music::instance->OnPlay_OpenEquipGift();
    co_await WaitForSeconds(0.5f);
    // The objects are looked up again because they may have been destroyed during the wait.
    if (GameObject* g = m_OpenAnim_Obj.Get()) g->SetActive(false);
    if (GameObject* g = m_Gift_Obj.Get()) g->SetActive(false);
    if (GameObject* g = m_Award_Obj.Get()) g->SetActive(true);
    if (GameObject* g = m_CloseGift_Btn_Obj.Get()) g->SetActive(true);
}

void UI_Equip::OnClick_CloseGift_Btn() {
    if (GameObject* g = m_UI_Obj_2.Get()) g->SetActive(false);
    // The rebuild reads the profile again, which is how the new item's cell turns from locked to
    // owned.
    OnShow_UI_Obj_1();
}

void UI_Equip::OnClick_Return_Btn() {
    // When no shooting panel is active there is no level to resume.
    if (progression::PanelActive(int(UIID::UI_Play))) progression::SetPlaying();
    UIManager::CloseUI(gameObject(), false);
}

UI_Equip_Item* UI_Equip::Cell(int index) const {
    Transform* content = m_Equip_Content_Tra.Get();
    Transform* cell = content ? content->GetChild(index) : nullptr;
    return cell ? cell->gameObject()->GetComponent<UI_Equip_Item>() : nullptr;
}

// The old highlight goes off before curItemID is overwritten, since that index leads back to the
// old cell. curEquipID is then read from the new cell, because OnClick_Equip_Btn takes the item
// from there. If the cell is missing, nothing is equipped.
void UI_Equip::OnClick_CurEquipItem(int itemID) {
    if (curItemID >= 0 && curEquipID >= 0)
        if (UI_Equip_Item* previous = Cell(curItemID)) previous->OnShow_CurClick_False();
    curItemID = itemID;
    UI_Equip_Item* cell = Cell(itemID);
    if (!cell) return;
    curEquipID = cell->equipID;
    cell->OnShow_CurClick_True();
    OnClick_Equip_Btn();
}

// The profile is written before the level is refreshed, so a refresh that reads the profile finds
// the new item.
void UI_Equip::OnClick_Equip_Btn() {
    if (initType == 2) {
        UserData::SetRecentWeapon(curEquipID);
        progression::ReArmWeapon();
    } else if (initType == 3) {
        UserData::SetRecentScope(curEquipID);
        progression::RefreshPlayScope();
    } else if (initType == 4) {
        UserData::SetRecentPendant(curEquipID);
        progression::ReArmPendant();
    }
}

}  // namespace game
