#pragma once
// PlayScreen: what the persons of the level tell the shooting screen. The shooting panel
// implements it and registers itself as PlayScreen::instance when it sets itself up (beside its
// own UI_Play::instance); with no screen registered the reports go nowhere.
namespace engine {
class GameObject;
}

namespace game {

class PlayScreen {
public:
    virtual ~PlayScreen() = default;

    /// A target of group `enemyID` died (it has already left the holder of living targets).
    virtual void OnIsGameWin(int enemyID) = 0;
    /// A person who is not a target died.
    virtual void OnGame_Fail() = 0;
    /// A bullet struck a living target; `isHeadshot` when the part struck is named "head".
    virtual void SetDeathEnemyNum(bool isHeadshot) = 0;
    /// A target escaped.
    virtual void OnGame_Fail_EnemyRunAwayWin(engine::GameObject* enemyObj) = 0;
    /// The equipped scope changed: the screen shows the new scope's pictures.
    virtual void OnInit_Scope() {}

    /// The shooting screen, or null.
    static inline PlayScreen* instance = nullptr;
};

}  // namespace game
