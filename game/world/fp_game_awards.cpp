// FP_Game's awards: how each award is shown, and the fly-in that pays it.
#include <string>

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/tables/award_type.h"
#include "game/ui/ui_manager.h"
#include "game/world/add_award_anim.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "game/world/play_screen.h"

namespace game {
using namespace engine;

namespace {

/// The picture of a whole item (types 50, 60, 70), or null for any other type or no record.
std::shared_ptr<Sprite> ItemPicture(int type, int id) {
    const std::string* path = nullptr;
    if (type == award_type::Weapon) {
        if (const WeaponData* w = UI_Config::GetWeaponData(id)) path = &w->sprite;
    } else if (type == award_type::Scope) {
        if (const ScopeData* s = UI_Config::GetScopeData(id)) path = &s->shopSprite;
    } else if (type == award_type::Pendant) {
        if (const PendantData* p = UI_Config::GetPendantData(id)) path = &p->sprite;
    }
    return path ? UI_Config::LoadSprite(*path) : nullptr;
}

}  // namespace

// The meaning of `num` depends on the type: an amount for types 0 to 4, an item id for a whole
// item. A weapon award with num 3 therefore shows the picture of weapon 3 and no number. Other
// types leave both widgets as they were.
void FP_Game::SetAwardObj(Image* awardImg, Text* numText, int type, int num) {
    if (type >= 0 && type <= 4) {
        if (awardImg) awardImg->sprite = m_Award_Sprites[size_t(type)];
        if (numText) numText->text = std::to_string(num);
    } else if (award_type::IsWholeItem(type)) {
        if (awardImg) awardImg->sprite = ItemPicture(type, num);
        if (numText) numText->text.clear();
    }
}

void FP_Game::SetAwardObj(Image* awardImg, int type, int num) {
    SetAwardObj(awardImg, nullptr, type, num);
}

// The empty function selects the built-in credit.
void FP_Game::OnAddAwardAnim(int type, int num, Vec3 startPos, Vec3 endPos, int createNum) {
    OnAddAwardAnim(type, num, startPos, endPos, createNum, {});
}

void FP_Game::OnAddAwardAnim(int type, int num, Vec3 startPos, Vec3 endPos, int createNum,
                             std::function<void()> credit) {
    StartSequence(IOnAddAwardAnim(type, num, startPos, endPos, createNum, std::move(credit)));
}

// The parameters are taken by value because the sequence outlives the call that started it; `num`
// and `credit` are still needed after the wait.
Sequence FP_Game::IOnAddAwardAnim(int type, int num, Vec3 startPos, Vec3 endPos, int createNum,
                                  std::function<void()> credit) {
    if (type >= 0 && type <= 4) {
        const ObjTemplate& icon = m_AddAward_Prefabs[size_t(type)];
        // `createNum` sets only how many icons fly. With num 100 and createNum 5, five icons
        // appear and 100 is credited once. A type without an icon template shows nothing but is
        // still credited.
        for (int i = 0; i < createNum && !icon.path.empty(); ++i)
            if (GameObject* copy = icon.Instantiate(transform())) {
                copy->SetActive(true);
                if (auto* fly = copy->GetComponent<AddAward_Anim>())
                    fly->Init(startPos, endPos, transform());
            }
    } else if (type == award_type::Weapon) {
        // Whole items are stored at once, before the wait. The unlock and the new selection are
        // written first, and only then is the player told to set up its weapon.
        UserData::SetUnlockWeapon(num, 1);
        UserData::SetRecentWeapon(num);
        if (FP_Player::instance) FP_Player::instance->OnInit_Weapon();
    } else if (type == award_type::Scope) {
        UserData::SetUnlockScope(num, 1);
        UserData::SetRecentScope(num);
        // The scope is refreshed only while the shooting screen is open; otherwise the stored
        // selection is all that changes.
        GameObject* play = UIManager::GetUi(UIID::UI_Play);
        if (play && play->activeSelf() && PlayScreen::instance)
            PlayScreen::instance->OnInit_Scope();
    } else if (type == award_type::Pendant) {
        UserData::SetUnlockPendant(num, 1);
        UserData::SetRecentPendant(num);
        if (FP_Player::instance) FP_Player::instance->OnInit_Pendant();
    }
    co_await WaitForSeconds(1.0f);
    // Only gold and fragments can be paid through `credit`. For a whole item or the shown-only
    // type 1 the callback is not run, so a caller must not rely on it there.
    const bool credited = type == award_type::Gold || award_type::IsFragments(type);
    if (credited && credit) {
        credit();
        // Leaving here keeps the amount from being paid a second time by the switch.
        co_return;
    }
    switch (type) {
        case 0:
            UserData::AddGold(num);
            break;
        case 2:
            UserData::AddWeaponDebris(num);
            break;
        case 3:
            UserData::AddScopeDebris(num);
            break;
        case 4:
            UserData::AddPendantDebris(num);
            break;
        // Reached by type 1, which pays nothing, and by whole items, which were stored before the
        // wait.
        default:
            break;
    }
}

}  // namespace game
