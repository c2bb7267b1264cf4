#pragma once
// What the level loop's screens ask of parts of the level built elsewhere: the shooting screen's
// hit counts and its restart, the player's weapon, the level controller's reward multiplier and
// award burst, and the gift lottery's set-up. The part that owns each one sets its hook when it
// wakes; a hook left empty is skipped (as noted on each), so the screens also run in tests and
// scenes without that part.
#include <functional>

#include "engine/core/core.h"

namespace game {

struct LevelLinks {
    /// UI_Play.instance.deathEnemyNum: hits on living targets in this level. Empty: 0.
    std::function<int()> deathEnemyNum;
    /// UI_Play.instance.HeadshotNum: those hits that struck a head. Empty: 0.
    std::function<int()> headshotNum;
    /// UI_Play.instance.Init(): the shooting panel builds the same level again. Empty: nothing.
    std::function<void()> restartLevel;
    /// FP_Player.OnShow_Weapon_False: hides the player's weapon. Empty: nothing.
    std::function<void()> hideWeapon;
    /// FP_Game.totalVar: the level's reward multiplier. Empty: 1.
    std::function<int()> totalVar;
    /// FP_Game.OnAddAwardAnim(type, num, startPos, endPos, count): flies `count` award objects
    /// from startPos to endPos (world positions) and one second later pays `num` of award type
    /// `type`. Empty: gold is paid at once, with no flight.
    std::function<void(int type, int num, engine::Vec3 startPos, engine::Vec3 endPos, int count)>
        addAwardAnim;
    /// UI_Gift.Init(_type) on the gift panel just opened. Empty: nothing.
    std::function<void(engine::GameObject* giftPanel, int type)> initGift;
};

/// The hooks of the running scene (tests reset them with `levelLinks = {}`).
inline LevelLinks levelLinks;

}  // namespace game
