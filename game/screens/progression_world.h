#pragma once
// What the equipment, gift, gain and pause panels ask of the level world and of the level-loop
// screens: the level's game state (on FP_Game), re-arming the player, the shooting and drawing
// panels' refreshes, and the award pictures and fly-in. The world sets the hooks when it is
// built; each one left empty falls back to what the panels can do on their own (the profile
// changes are made, the world's part is skipped), so the panels work over the title screen
// before any level exists.
#include <functional>

#include "engine/core/core.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct ProgressionWorld {
    /// The player re-arms from the profile (FP_Player.OnInit_Weapon / OnInit_Pendant).
    std::function<void()> reArmWeapon;
    std::function<void()> reArmPendant;
    /// The shooting panel refreshes its scope pictures (UI_Play.OnInit_Scope) / builds and starts
    /// the level again (UI_Play.Init). Called only while that panel is active.
    std::function<void()> refreshPlayScope;
    std::function<void()> restartPlay;
    /// The drawing panel rewrites its clue text (UI_Draw.OnRefresh_Language); only while active.
    std::function<void()> refreshDrawLanguage;
    /// Shows an award's picture (and its number when `text` is given): FP_Game.SetAwardObj.
    std::function<void(engine::Image* image, engine::Text* text, int type, int num)> setAwardObj;
    /// The award fly-in (FP_Game.OnAddAwardAnim): `createNum` icons fly from `start` to `end`
    /// (world positions) and the award is credited one second later; items are unlocked and
    /// equipped at once. When `credit` is given it runs in place of the built-in crediting of
    /// types 0 to 4, so a caller can credit and settle its own records in one commit.
    std::function<void(int type, int num, engine::Vec3 start, engine::Vec3 end, int createNum,
                       std::function<void()> credit)>
        addAwardAnim;
};

namespace progression {

/// The hooks in use; tests and the world replace them, `Reset` empties them.
ProgressionWorld& World();
void Reset();

/// True while the panel of `id` (an int of UIID) is open.
bool PanelActive(int id);

/// The level controller's gameState becomes Pause / Playing (nothing without a controller);
/// IsPaused reads it.
void SetPause();
void SetPlaying();
bool IsPaused();
// Each of these calls its hook, or does what the panels can do without a world.
void ReArmWeapon();
void ReArmPendant();
/// Only while the shooting panel is open.
void RefreshPlayScope();
void RestartPlay();
/// Only while the drawing panel is open.
void RefreshDrawLanguage();
/// Without a world: types 0-4 show the award icon of that kind (and the number), 50/60/70 the
/// item's own picture (and an empty number); other types change nothing.
void SetAwardObj(engine::Image* image, engine::Text* text, int type, int num);
/// Without a world: no icons; items are unlocked and equipped at once (re-arming the player),
/// types 0, 2, 3, 4 are credited one second later (by `credit` when given).
void AddAwardAnim(int type, int num, engine::Vec3 start, engine::Vec3 end, int createNum,
                  std::function<void()> credit = {});
/// The built-in crediting of an award of type 0, 2, 3 or 4 (gold or fragments); others nothing.
void CreditAward(int type, int num);
/// Unlocks and equips a whole item (50 weapon, 60 scope, 70 pendant), re-arming the player or
/// refreshing the scope pictures; other types nothing.
void GrantItem(int type, int id);

}  // namespace progression
}  // namespace game
