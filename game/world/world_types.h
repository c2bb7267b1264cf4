#pragma once
// The states and kinds shared by the level world and the screens that watch it.
#include <cstdint>

namespace game {

/// State of the running level, held in FP_Game::gameState.
enum class GameState : int32_t { Start = 0, Playing = 1, Pause = 2, Win = 3, Fail = 4 };

/// What a person's body is doing.
enum class PersonState : int32_t { Idle = 0, Walk = 1, Run = 2, Death = 3 };

/// What a person of the crowd is up to.
enum class EnemyState : int32_t {
    Stand = 0,
    ByVehicle = 1,
    Patrol = 2,
    WatchHostage = 3,
    Combat = 4,
    RunAway = 5,
};

/// What a bullet template fires; both kinds behave alike.
enum class BulletType : int32_t { Bullet = 0, Rocket = 1 };

/// Person kinds (FP_Enemy::enemyType).
namespace person_kind {
constexpr int Target = 0;     ///< wears all four clues of its group
constexpr int LookAlike = 1;  ///< wears exactly one revealed clue
constexpr int Bystander = 2;  ///< wears no revealed clue
constexpr int Plain = 3;      ///< plain figure: no clue at all
}  // namespace person_kind

/// Clue types (ClueData::type).
namespace clue_type {
constexpr int Body = 0;
constexpr int Face = 1;
constexpr int Hair = 2;
constexpr int Legs = 3;
constexpr int RightHand = 4;
constexpr int LeftHand = 5;
}  // namespace clue_type

}  // namespace game
