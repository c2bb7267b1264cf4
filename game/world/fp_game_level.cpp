// FP_Game's level construction: the city and its obstacle, the player and the camera, and the
// crowd on the city's spawn positions.
#include <optional>
#include <string>

#include "game/content/ui_config.h"
#include "game/world/fp_camera_pos.h"
#include "game/world/fp_city.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_player_pos.h"
#include "game/world/slash_list.h"
#include "game/world/world_random.h"

namespace game {
using namespace engine;

namespace {

/// The city's name: the third "/" part of its resource path ("Prefabs/City/Harbour").
std::string CityName(const std::string& cityUrl) {
    // "Prefabs/City" has only two parts and gives an empty name, which PlaceCity treats as a path
    // that names no city.
    const std::vector<std::string> parts = SplitSlash(cityUrl);
    return parts.size() >= 3 ? parts[2] : std::string();
}

/// A decimal list entry, or nothing when it is not one.
std::optional<int> Decimal(const std::string& text) {
    // std::stoi throws on text with no leading number and on overflow, and both end as nothing. It
    // also stops quietly at the first foreign character, so "12a" reads 12 with two of three
    // characters used and is refused. A sign is accepted, so callers must check for negatives
    // themselves.
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

/// Out of its holder at once (so that nothing counts it there any more), freed at the end of
/// the frame.
void Remove(Ref<GameObject>& object) {
    // An empty reference skips the detaching and is simply reset, so callers need not test it
    // first.
    if (GameObject* old = object.Get()) {
        old->transform()->SetParent(nullptr, true);
        Destroy(old);
    }
    object.Reset();
}

/// A copy of the template at `path` under `holder` at the world origin, active; null (logged)
/// when no template has the path.
GameObject* PlaceAtOrigin(const std::string& path, Transform* holder, const char* what) {
    auto prefab = UI_Config::LoadObj(path);
    if (!prefab) {
        Log::Error("FP_Game: no ", what, " template at \"", path, "\"");
        return nullptr;
    }
    GameObject* copy = prefab->Instantiate(holder);
    if (!copy) return nullptr;
    // Set after parenting and in world space, so an offset of the holder does not shift the copy.
    copy->transform()->SetPosition({0, 0, 0});
    copy->SetActive(true);
    return copy;
}

// Takes a pointer to member, so a caller can name a holder without touching the instance, which
// may be absent. The result is then null, and callers pass it on as the parent.
Transform* Holder(Ref<Transform> FP_GameTra::*which) {
    return FP_GameTra::instance ? (FP_GameTra::instance->*which).Get() : nullptr;
}

/// Takes the free position at `index` out of the list; null (logged) when there is none.
FP_EnemyPos* TakePosition(std::vector<Ref<FP_EnemyPos>>& free, int index) {
    // This check also covers an empty list, for which no index is valid, so callers may draw first
    // and test the result.
    if (index < 0 || size_t(index) >= free.size()) {
        Log::Error("FP_Game: spawn pick ", index, " with ", free.size(),
                   " positions free: the level needs more spawn positions");
        return nullptr;
    }
    FP_EnemyPos* pos = free[size_t(index)].Get();
    // Erasing closes the gap, so later positions move down by one. With A, B, C free, taking index
    // 0 twice yields A and then B.
    free.erase(free.begin() + index);
    return pos;
}

}  // namespace

// The order matters: the old crowd is cleared first, the city must stand before the camera and
// spawn positions are looked up in it, and OnCreate_Enemy reads the members filled just before it.
void FP_Game::OnCreatLevel(int newMode, int newLevel) {
    if (FP_GameTra::instance) FP_GameTra::instance->Init();
    mode = newMode;
    level = newLevel;
    levelType = 0;
    if (const LevelData* record = UI_Config::GetLevelData(mode, level)) {
        levelType = record->levelType;
        // Only level type 1 takes its target from the record. Other levels play whichever targetID
        // is already set, for example by OnCreate_City(int).
        if (levelType == 1) targetID = record->targetID;
    }
    const TargetData* target = UI_Config::GetTargetData(targetID);
    // By now the person and bullet holders are emptied and mode and level are changed, while the
    // previous city still stands.
    if (!target) {
        Log::Error("FP_Game: no target record with id ", targetID, "; no level built");
        return;
    }
    OnCreate_City(*target);
    OnCreate_Player(*target);
    similarEnemyNum = target->similarEnemyNum;
    enemyNums = SplitSlash(target->enemyNums);
    CollectSpawnPositions(*target);
    OnCreate_Enemy();
}

// Rebuilds the free list that OnCreate_Enemy and OnCreate_SimilarEnemy use up, so it must run
// again for each crowd. Bad entries are skipped without leaving a hole: of "3/x/5" the usable
// entries land at indices 0 and 1, and later picks count by those, not by the city's own numbers.
void FP_Game::CollectSpawnPositions(const TargetData& data) {
    EnemyPos_List.clear();
    GameObject* cityObj = m_City_Obj.Get();
    FP_City* city = cityObj ? cityObj->GetComponent<FP_City>() : nullptr;
    for (const std::string& entry : SplitSlash(data.enemyPosIDs)) {
        const std::optional<int> index = Decimal(entry);
        GameObject* posObj = nullptr;
        if (city && index && *index >= 0 && size_t(*index) < city->m_Enemy_Pos_List.size())
            posObj = city->m_Enemy_Pos_List[size_t(*index)].Get();
        FP_EnemyPos* pos = posObj ? posObj->GetComponent<FP_EnemyPos>() : nullptr;
        if (!pos) {
            Log::Error("FP_Game: target ", data.id, " names spawn position \"", entry,
                       "\", which its city does not have");
            continue;
        }
        EnemyPos_List.emplace_back(pos);
    }
}

void FP_Game::PlaceCity(const TargetData& data) {
    const std::string name = CityName(data.cityUrl);
    if (name.empty()) {
        Log::Error("FP_Game: target ", data.id, " has the city path \"", data.cityUrl,
                   "\", which names no city (its third \"/\" part)");
        return;
    }
    // A city of the same name stays as it is, with everything in it.
    if (m_City_Obj && lastCityName == name) return;
    Remove(m_City_Obj);
    // Forgotten before loading and set again only on success, so a city that failed to load is
    // tried again at the next call.
    lastCityName.clear();
    GameObject* city = PlaceAtOrigin(data.cityUrl, Holder(&FP_GameTra::m_City_Tra), "city");
    if (!city) return;
    m_City_Obj = city;
    // Runs only for a newly placed city; one that is kept is not initialised a second time.
    if (auto* c = city->GetComponent<FP_City>()) c->Init();
    lastCityName = name;
}

void FP_Game::OnCreate_City(const TargetData& data) {
    PlaceCity(data);
    // Replaced at every call, even when the city is kept, because two targets can share a city and
    // differ in obstacles. An empty path leaves none.
    Remove(m_Obstacle_Obj);
    if (!data.obstacleUrl.empty())
        m_Obstacle_Obj =
            PlaceAtOrigin(data.obstacleUrl, Holder(&FP_GameTra::m_Obstacle_Tra), "obstacle");
}

// Shows a target's city without building a level: obstacle, camera and crowd are left as they are,
// but the spawn list is refreshed to match the target.
void FP_Game::OnCreate_City(int id) {
    targetID = id;
    const TargetData* target = UI_Config::GetTargetData(id);
    if (!target) {
        Log::Error("FP_Game: no target record with id ", id, "; no city shown");
        return;
    }
    PlaceCity(*target);
    CollectSpawnPositions(*target);
}

// Places the camera and copies the zoom settings from a position of the city in place, so
// PlaceCity has to come first.
void FP_Game::OnCreate_Player(const TargetData& data) {
    GameObject* cityObj = m_City_Obj.Get();
    FP_City* city = cityObj ? cityObj->GetComponent<FP_City>() : nullptr;
    GameObject* posObj = nullptr;
    if (city && data.playerPosID >= 0 && size_t(data.playerPosID) < city->m_Player_Pos_List.size())
        posObj = city->m_Player_Pos_List[size_t(data.playerPosID)].Get();
    FP_PlayerPos* pp = posObj ? posObj->GetComponent<FP_PlayerPos>() : nullptr;
    // Both points are dereferenced below, so a position lacking either is refused, and the earlier
    // camera settings stay in force.
    if (!pp || !pp->m_Camera_Tra || !pp->m_CameraLook_Tra) {
        Log::Error("FP_Game: target ", data.id, " names player position ", data.playerPosID,
                   ", which its city does not have");
        return;
    }
    cameraPosSpeed = pp->cameraPosSpeed;
    cameraStartView = pp->cameraStartView;
    cameraEndView = pp->cameraEndView;
    cameraViewSpeed = pp->cameraViewSpeed;
    if (FP_CameraPos* rig = FP_CameraPos::instance)
        rig->Init(pp->m_Camera_Tra->position(), pp->m_CameraLook_Tra->position());
}

void FP_Game::OnCreate_Camera(int id) {
    const TargetData* target = UI_Config::GetTargetData(id);
    if (!target) {
        Log::Error("FP_Game: no target record with id ", id, "; the camera stays");
        return;
    }
    // The position id is looked up in the city now standing, since no city is placed here.
    OnCreate_Player(*target);
}

void FP_Game::OnCreate_Enemy() {
    const ObjTemplate& person = enemyPrefab;
    Transform* holder = Holder(&FP_GameTra::m_Enemy_Tra);
    int picks = 0;
    for (size_t g = 0; g < enemyNums.size(); ++g) {
        // One list of the group's four clues, shared by all its persons.
        const std::vector<const ClueData*> clues = GroupClues(int(g));
        // An entry that is not a number counts as zero persons, but the group keeps its index, so
        // later groups still get their own clues.
        const int count = Decimal(enemyNums[g]).value_or(0);
        for (int k = 0; k < count; ++k) {
            // A content-defined level names its target persons' positions, as indices into the
            // positions still free; beyond its list they are drawn at random.
            std::optional<int> index;
            // picks counts the persons of earlier groups, so the id list runs on across groups:
            // with counts "2/1", group 0 uses entries 0 and 1, and group 1 uses entry 2.
            if (levelType == 1 && size_t(picks + k) < curEnemyPosIDs.size())
                index = Decimal(curEnemyPosIDs[size_t(picks + k)]);
            // Only a missing or unreadable entry falls back to chance. A readable index that is
            // out of range makes TakePosition log it, and that person is left out.
            if (!index) index = WorldRandom::Range(0, int(EnemyPos_List.size()));
            FP_EnemyPos* pos = TakePosition(EnemyPos_List, *index);
            if (!pos) continue;
            GameObject* copy = person.Instantiate(holder);
            if (!copy) continue;
            copy->SetActive(true);
            if (auto* enemy = copy->GetComponent<FP_Enemy>())
                enemy->Init(clues, pos, true, 0, int(g));
            copy->SetName("Enemy_" + std::to_string(g) + "_" + std::to_string(k));
        }
        // A negative count runs no loop and must not lower picks, which would shift the list
        // entries of the groups after it.
        if (count > 0) picks += count;
    }
    // Comes last because it fills every position the target persons left free.
    OnCreate_SimilarEnemy();
}

// Places the look-alikes first and then fills what is left. All of them share the revealed clues
// and carry group -1, as they belong to no target group.
void FP_Game::OnCreate_SimilarEnemy() {
    const std::vector<const ClueData*> revealed = RevealedClues();
    Transform* holder = Holder(&FP_GameTra::m_Person_Tra);
    auto place = [&](int kind, const std::string& name) {
        FP_EnemyPos* pos =
            TakePosition(EnemyPos_List, WorldRandom::Range(0, int(EnemyPos_List.size())));
        if (!pos) return;
        GameObject* copy = enemyPrefab.Instantiate(holder);
        if (!copy) return;
        copy->SetActive(true);
        if (auto* enemy = copy->GetComponent<FP_Enemy>())
            enemy->Init(revealed, pos, false, kind, -1);
        copy->SetName(name);
    };
    for (int i = 0; i < similarEnemyNum; ++i) place(1, "Person_1_" + std::to_string(i));
    // Counted once before the loop, because place shrinks the list. Testing the live size against
    // j would stop halfway: with 10 free, at j = 5.
    const int rest = int(EnemyPos_List.size());
    const int kind = levelType == 1 ? 3 : 2;
    for (int j = 0; j < rest; ++j) place(kind, "Person_2_" + std::to_string(j));
}

}  // namespace game
