#pragma once
// FP_Game: the level controller, one in the scene (FP_Game::instance). It holds the running
// level's state and its assignment: which target groups the level has, the four clues of each
// group and the two or three of them the player is shown. It builds the level into the city
// (level construction lives in its own files) and shows and pays awards.
//
// The assignment (SetTargetID) draws, in this order, through WorldRandom:
//   content-defined level (levelType 1): one count in [2, 4) per group, in group order;
//   generated level: per group and per clue type 0..3 one clue index in [0, |list|), then per
//   group one count in [2, 4) followed by that many positions of a partial Fisher-Yates draw.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/tables/content_records.h"
#include "game/tables/content_tables.h"
#include "game/world/clue_choice.h"
#include "game/world/fp_enemy_pos.h"
#include "game/world/world_types.h"

namespace engine {
class Image;
class Text;
class Sprite;
}  // namespace engine

namespace game {

class FP_Game : public engine::Component {
public:
    /// The level controller; null when none is alive.
    static inline FP_Game* instance = nullptr;

    /// State of the running level; written by the shooting screen and the screens that pause it.
    /// = Start
    GameState gameState = GameState::Start;

    // ---- Scene settings: templates ----
    /// Bullet fired when a weapon has no bullet of its own.
    ObjTemplate playerBulletPrefab;
    /// Not read.
    ObjTemplate enemyBulletPrefab;
    /// Not read.
    ObjTemplate playerPrefab;
    /// Every person of the crowd is a copy of it.
    ObjTemplate enemyPrefab;
    /// Copied by the shooting screen's win sequence.
    ObjTemplate winEffectPrefab;
    /// Copied where an alerted person escapes to.
    ObjTemplate runAwayPrefab;

    // ---- The level in place ----
    /// The city in place, or null.
    engine::Ref<engine::GameObject> m_City_Obj;
    /// Name of the city in place. = ""
    std::string lastCityName;
    /// The obstacle set in place, or null.
    engine::Ref<engine::GameObject> m_Obstacle_Obj;
    /// Scene setting: the player object (carries FP_Player).
    engine::Ref<engine::GameObject> m_Player_Obj;
    /// The level being built. = 0, 0
    int mode = 0;
    int level = 0;

    // ---- The assignment ----
    /// 1: content-defined level; anything else (in practice 0): generated. = 0
    int levelType = 0;
    /// 4 clue ids per target group; group g holds entries 4g..4g+3 (permuted by the draw of a
    /// generated level: the first revealed clue at 4g+3, the second at 4g+2, the third at 4g+1).
    std::vector<int> clueID_List;
    /// The revealed clues of each group (2 or 3 ids, in the order drawn), by group index.
    std::map<int, std::vector<int>> clueDic;
    /// Id of the chosen TargetData. = 0
    int targetID = 0;
    /// One entry per target group: the number of persons in it, as decimal text.
    std::vector<std::string> enemyNums;
    /// The free spawn positions of the build.
    std::vector<engine::Ref<FP_EnemyPos>> EnemyPos_List;
    /// Number of look-alikes, from the target record. = 0
    int similarEnemyNum = 0;
    /// Content-defined levels: the spawn-position choices of the target persons, in creation
    /// order. Left as it was for a generated level.
    std::vector<std::string> curEnemyPosIDs;

    // ---- Camera values (replaced by the player position's at every camera set-up) ----
    /// Metres per second the camera slides between its start and end points. = 10
    float cameraPosSpeed = 10;
    /// Field of view with the scope closed, degrees. = 100
    float cameraStartView = 100;
    /// Field of view with the scope fully open, degrees. = 60
    float cameraEndView = 60;
    /// Zoom speed, degrees per second. = 600
    float cameraViewSpeed = 600;
    /// Reward multiplier read by the win screen. = 1
    int totalVar = 1;

    // ---- Scene settings: more templates and the award art ----
    /// Not read.
    ObjTemplate cubePrefab;
    /// Award pictures by type 0..4 (gold, shown only, weapon, scope, pendant fragments).
    std::array<std::shared_ptr<engine::Sprite>, 5> m_Award_Sprites;
    /// Award fly-in icon templates by type 0..4.
    std::array<ObjTemplate, 5> m_AddAward_Prefabs;

    // ---- Life cycle ----
    void Awake() override;
    void OnDestroy() override;

    // ---- The assignment ----
    /// Makes the assignment for the picked target (or, in a content-defined level, the level's
    /// own target) and opens the drawing panel.
    void SetTargetID(int targetID);
    /// The same for the very first level, which skips the target selection: keeps the current
    /// targetID unless the level is content-defined.
    void SetTargetID();

    /// The revealed clue list of the assignment: the records of every group's revealed ids,
    /// group by group (a record stands twice when two groups reveal it; unknown ids are left
    /// out).
    std::vector<const ClueData*> RevealedClues() const;
    /// The four clue records of group g in their block order (unknown ids give null).
    std::vector<const ClueData*> GroupClues(int group) const;

    /// The clue dictionary: UI_Config's when it is running, else built from the loaded tables.
    static const ClueDictionary& ClueDic();

    // ---- Level construction ----
    /// Builds the level of this mode and level: clears the holders, city and obstacle, player
    /// and camera, then the crowd.
    void OnCreatLevel(int mode, int level);
    /// Puts the target's city in place (kept when the same city is there) and its obstacle.
    void OnCreate_City(const TargetData& data);
    /// The main screen's backdrop: targetID := id, its city (no obstacle) and the free spawn
    /// positions; no crowd.
    void OnCreate_City(int targetID);
    /// Camera and player at the target's player position.
    void OnCreate_Player(const TargetData& data);
    void OnCreate_Camera(int targetID);
    /// Target persons group by group, then OnCreate_SimilarEnemy.
    void OnCreate_Enemy();
    /// Look-alikes, then bystanders or plain figures on every free position.
    void OnCreate_SimilarEnemy();
    /// Called after each shot; has no effect.
    void OnPlayerAttack() {}

    // ---- Awards ----
    /// Shows an award's picture in `awardImg` and its number in `numText`.
    void SetAwardObj(engine::Image* awardImg, engine::Text* numText, int type, int num);
    /// Shows an award's picture only.
    void SetAwardObj(engine::Image* awardImg, int type, int num);
    /// Starts the fly-in of an award and credits it a second later.
    void OnAddAwardAnim(int type, int num, engine::Vec3 startPos, engine::Vec3 endPos,
                        int createNum);
    /// The same, with `credit` (when set) run in place of the built-in credit of gold and
    /// fragments, so that a caller can credit and settle its own records together.
    void OnAddAwardAnim(int type, int num, engine::Vec3 startPos, engine::Vec3 endPos,
                        int createNum, std::function<void()> credit);

private:
    /// The target's city in place (kept when a city of that name is there already).
    void PlaceCity(const TargetData& data);
    /// EnemyPos_List := the city's spawn positions that the target lists, in its order.
    void CollectSpawnPositions(const TargetData& data);
    engine::Sequence IOnAddAwardAnim(int type, int num, engine::Vec3 startPos, engine::Vec3 endPos,
                                     int createNum, std::function<void()> credit);
    void Assign(const int* argument);
    void AssignContentDefined(const LevelData& record);
    void AssignGenerated();
};

}  // namespace game
