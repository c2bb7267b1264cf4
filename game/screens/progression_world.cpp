/*
 * Carries requests from the progression panels to the level controller, the player, the profile
 * and the two level-loop screens, leaving out a step whose target does not exist at the moment.
 * Awards take one of two routes: AddAwardAnim hands them to the level controller's fly-in or,
 * without a controller, settles them at once through GrantItem, the caller's credit or
 * CreditAward. g_world holds the one replaceable hook.
 */
#include "game/screens/progression_world.h"

#include "engine/ui/ui.h"
#include "game/profile/profile_commit.h"
#include "game/profile/user_data.h"
#include "game/tables/award_type.h"
#include "game/screens/ui_draw.h"
#include "game/screens/ui_play.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "game/world/play_screen.h"

namespace game::progression {
using namespace engine;

namespace {

ProgressionWorld g_world;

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
    if (FP_Player::instance) FP_Player::instance->OnInit_Weapon();
}
void ReArmPendant() {
    if (FP_Player::instance) FP_Player::instance->OnInit_Pendant();
}
void RefreshPlayScope() {
    if (PlayScreen::instance && PanelActive(int(UIID::UI_Play))) PlayScreen::instance->OnInit_Scope();
}
void RestartPlay() {
    // The check comes before the hook, so a replacement is not called either while the panel is
    // closed. A set hook takes the place of UI_Play::Init.
    if (!PanelActive(int(UIID::UI_Play))) return;
    if (g_world.restartPlay)
        g_world.restartPlay();
    else if (UI_Play::instance)
        UI_Play::instance->Init();
}
void RefreshDrawLanguage() {
    if (UI_Draw::instance && PanelActive(int(UIID::UI_Draw))) UI_Draw::instance->OnRefresh_Language();
}

void SetAwardObj(Image* image, Text* text, int type, int num) {
    if (FP_Game::instance) FP_Game::instance->SetAwardObj(image, text, type, num);
}

// num is an amount for gold and fragments but the item's id for a whole item: without a
// controller, type 50 with num 3 unlocks weapon 3. Whole items are tested first there, so a credit
// passed along with one is not called.
void AddAwardAnim(int type, int num, Vec3 start, Vec3 end, int createNum,
                  std::function<void()> credit) {
    if (FP_Game::instance) {
        FP_Game::instance->OnAddAwardAnim(type, num, start, end, createNum, std::move(credit));
    } else if (award_type::IsWholeItem(type)) {
        GrantItem(type, num);
    } else if (credit) {
        credit();
    } else {
        CreditAward(type, num);
    }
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
            // The inner braces end the commit's scope before the player re-arms, so the unlock and
            // the equipped weapon share one commit that is closed when ReArmWeapon runs. The other
            // two cases keep the same order.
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
