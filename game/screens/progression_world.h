#pragma once
// What the equipment, gift, gain and pause panels ask of the level world and of the level-loop
// screens. The level controller (game state, award pictures and fly-in), the player (re-arming),
// the shooting screen's scope pictures and the drawing screen's clue text are called directly;
// one hook remains for the shooting panel, which sets it when it is built: restarting the level.
// A hook left empty is skipped.
#include <functional>

#include "engine/core/core.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct ProgressionWorld {
    /// Replaces the restart of the level (UI_Play.Init) when set (tests count restarts with it).
    /// Called only while the shooting panel is open.
    std::function<void()> restartPlay;
};

namespace progression {

/// The hooks in use; the screens (and tests) set them, `Reset` empties them.
ProgressionWorld& World();
void Reset();

/// True while the panel of `id` (an int of UIID) is open.
bool PanelActive(int id);

/// The level controller's gameState becomes Pause / Playing (nothing without a controller);
/// IsPaused reads it.
void SetPause();
void SetPlaying();
bool IsPaused();
/// The player re-arms from the profile (FP_Player.OnInit_Weapon / OnInit_Pendant).
void ReArmWeapon();
void ReArmPendant();
/// The shooting screen shows the equipped scope's pictures; only while it is open.
void RefreshPlayScope();
/// The shooting panel builds and starts the level again (UI_Play.Init), only while it is open.
void RestartPlay();
/// The drawing screen rewrites its clue in the current language; only while it is open.
void RefreshDrawLanguage();
/// FP_Game.SetAwardObj: types 0-4 show the award picture (and the number), 50/60/70 the item's
/// own picture (and an empty number); other types change nothing.
void SetAwardObj(engine::Image* image, engine::Text* text, int type, int num);
/// FP_Game.OnAddAwardAnim: `createNum` icons fly from `start` to `end` (world positions); items
/// are unlocked and equipped at once; gold and fragments are credited one second later, by
/// `credit` when given (so a caller settles its own records in the same commit). Without a level
/// controller the award is granted or credited at once.
void AddAwardAnim(int type, int num, engine::Vec3 start, engine::Vec3 end, int createNum,
                  std::function<void()> credit = {});
/// The crediting of an award of type 0, 2, 3 or 4 (gold or fragments); others nothing.
void CreditAward(int type, int num);
/// Unlocks and equips a whole item (50 weapon, 60 scope, 70 pendant), re-arming the player or
/// refreshing the scope pictures; other types nothing.
void GrantItem(int type, int id);

}  // namespace progression
}  // namespace game
