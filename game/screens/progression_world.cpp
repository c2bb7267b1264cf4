#include "game/screens/progression_world.h"

#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/art_paths.h"
#include "game/content/ui_config.h"
#include "game/profile/profile_commit.h"
#include "game/profile/user_data.h"
#include "game/tables/award_type.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"

namespace game::progression {
using namespace engine;

namespace {

ProgressionWorld g_world;

// The award pictures of types 0 to 4 (gold, the shown-only award, three fragment kinds).
constexpr const char* kAwardIcons[5] = {art::kIconGold, art::kIconStar, art::kIconWeaponFragment,
                                        art::kIconScopeFragment, art::kIconPendantFragment};

std::shared_ptr<Sprite> ItemPicture(int type, int id) {
    if (type == award_type::Weapon)
        if (const WeaponData* w = UI_Config::GetWeaponData(id)) return UI_Config::LoadSprite(w->sprite);
    if (type == award_type::Scope)
        if (const ScopeData* s = UI_Config::GetScopeData(id))
            return UI_Config::LoadSprite(s->shopSprite);
    if (type == award_type::Pendant)
        if (const PendantData* p = UI_Config::GetPendantData(id))
            return UI_Config::LoadSprite(p->sprite);
    return nullptr;
}

Sequence ICredit(int type, int num, std::function<void()> credit) {
    co_await WaitForSeconds(1);
    if (credit)
        credit();
    else
        CreditAward(type, num);
}

}  // namespace

ProgressionWorld& World() {
    return g_world;
}

void Reset() {
    g_world = {};
}

bool PanelActive(int id) {
    GameObject* panel = UIManager::GetUi(id);
    return panel && panel->activeInHierarchy();
}

void SetPause() {
    if (FP_Game::instance) FP_Game::instance->gameState = GameState::Pause;
}
void SetPlaying() {
    if (FP_Game::instance) FP_Game::instance->gameState = GameState::Playing;
}
bool IsPaused() {
    return FP_Game::instance && FP_Game::instance->gameState == GameState::Pause;
}
void ReArmWeapon() {
    if (g_world.reArmWeapon) g_world.reArmWeapon();
}
void ReArmPendant() {
    if (g_world.reArmPendant) g_world.reArmPendant();
}
void RefreshPlayScope() {
    if (g_world.refreshPlayScope && PanelActive(int(UIID::UI_Play))) g_world.refreshPlayScope();
}
void RestartPlay() {
    if (g_world.restartPlay && PanelActive(int(UIID::UI_Play))) g_world.restartPlay();
}
void RefreshDrawLanguage() {
    if (g_world.refreshDrawLanguage && PanelActive(int(UIID::UI_Draw)))
        g_world.refreshDrawLanguage();
}

void SetAwardObj(Image* image, Text* text, int type, int num) {
    if (g_world.setAwardObj) {
        g_world.setAwardObj(image, text, type, num);
        return;
    }
    if (type >= award_type::Gold && type <= award_type::PendantDebris) {
        if (image) image->sprite = Resources::Load<Sprite>(kAwardIcons[type]);
        if (text) text->text = std::to_string(num);
    } else if (award_type::IsWholeItem(type)) {
        if (image) image->sprite = ItemPicture(type, num);
        if (text) text->text.clear();
    }
}

void AddAwardAnim(int type, int num, Vec3 start, Vec3 end, int createNum,
                  std::function<void()> credit) {
    if (g_world.addAwardAnim) {
        g_world.addAwardAnim(type, num, start, end, createNum, std::move(credit));
        return;
    }
    if (award_type::IsWholeItem(type)) {
        GrantItem(type, num);
        return;
    }
    // The one-second wait runs on the panel manager, which lives as long as the scene: the
    // panels that start a payout close at once.
    if (UIManager::Instance && UIManager::Instance->isActiveAndEnabled())
        UIManager::Instance->StartSequence(ICredit(type, num, std::move(credit)));
    else if (credit)
        credit();
    else
        CreditAward(type, num);
}

void CreditAward(int type, int num) {
    switch (type) {
        case award_type::Gold:
            UserData::AddGold(num);
            break;
        case award_type::WeaponDebris:
            UserData::AddWeaponDebris(num);
            break;
        case award_type::ScopeDebris:
            UserData::AddScopeDebris(num);
            break;
        case award_type::PendantDebris:
            UserData::AddPendantDebris(num);
            break;
        default:
            break;
    }
}

void GrantItem(int type, int id) {
    switch (type) {
        case award_type::Weapon: {
            ProfileCommit commit;
            UserData::SetUnlockWeapon(id, 1);
            UserData::SetRecentWeapon(id);
        }
            ReArmWeapon();
            break;
        case award_type::Scope: {
            ProfileCommit commit;
            UserData::SetUnlockScope(id, 1);
            UserData::SetRecentScope(id);
        }
            RefreshPlayScope();
            break;
        case award_type::Pendant: {
            ProfileCommit commit;
            UserData::SetUnlockPendant(id, 1);
            UserData::SetRecentPendant(id);
        }
            ReArmPendant();
            break;
        default:
            break;
    }
}

}  // namespace game::progression
