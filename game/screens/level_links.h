#pragma once
// What the level loop's screens read of the shooting screen, which is built elsewhere: the hits
// of the level just won. The shooting panel sets these when it wakes; a hook left empty reads 0,
// so the win panel also runs in tests and scenes without it.
#include <functional>

namespace game {

struct LevelLinks {
    /// UI_Play.instance.deathEnemyNum: hits on living targets in this level. Empty: 0.
    std::function<int()> deathEnemyNum;
    /// UI_Play.instance.HeadshotNum: those hits that struck a head. Empty: 0.
    std::function<int()> headshotNum;
};

/// The hooks of the running scene (tests reset them with `levelLinks = {}`).
inline LevelLinks levelLinks;

}  // namespace game
