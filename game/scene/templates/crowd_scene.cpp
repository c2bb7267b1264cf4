/*
 * Prepares the world's templates and holders and can fill a city with bystanders. BuildCrowd runs
 * the whole chain: register templates, make the holders, place and initialise the city, then put
 * persons on its spawn positions. When there are more persons than positions, Variant derives
 * further positions from the existing patrol or escape points. The order matters, since
 * Instantiate relies on registered templates and the persons need the city's list of positions.
 */
#include "game/scene/templates/crowd_scene.h"

#include "game/scene/templates/city_template.h"
#include "game/scene/templates/person_template.h"
#include "game/world/fp_enemy_parts.h"
#include "game/world/fp_enemy_pos.h"

namespace game::scene {
using namespace engine;

// The flag is set after the last step succeeds, so a failed call is tried again from the start
// next time. An empty list of cities counts as failure.
bool RegisterWorldTemplates(std::string* error) {
    static bool registered = false;
    if (registered) return true;
    auto catalog = LoadPartCatalog(error);
    if (!catalog) return false;
    RegisterPersonTemplate();
    RegisterHandItemTemplates(*catalog);
    std::string why;
    if (RegisterCityTemplates(&why).empty()) {
        if (error) *error = why;
        return false;
    }
    registered = true;
    return true;
}

// Reads the catalogue even when the parts object exists, and returns null if that fails. The parts
// object itself is made just once.
FP_GameTra* BuildWorldHolders(std::string* error) {
    auto catalog = LoadPartCatalog(error);
    if (!catalog) return nullptr;
    if (!FP_Enemy_Parts::instance) CreateEnemyParts(nullptr, *catalog);
    return BuildHolderObjects();
}

// An existing instance is returned untouched. A new one stays inactive until its seven containers
// are assigned, so it never wakes with empty slots.
FP_GameTra* BuildHolderObjects() {
    if (FP_GameTra::instance) return FP_GameTra::instance;
    GameObject* world = GameObject::Create("FP_GameTra", nullptr, false);
    auto* tra = world->AddComponent<FP_GameTra>();
    for (auto [name, slot] : {std::pair{"PlayerBullet", &tra->m_PlayerBullet_Tra},
                              {"EnemyBullet", &tra->m_EnemyBullet_Tra},
                              {"Enemy", &tra->m_Enemy_Tra},
                              {"DeathEnemy", &tra->m_DeathEnemy_Tra},
                              {"Person", &tra->m_Person_Tra},
                              {"City", &tra->m_City_Tra},
                              {"Obstacle", &tra->m_Obstacle_Tra}})
        *slot = GameObject::Create(name, world->transform())->transform();
    world->SetActive(true);
    return tra;
}

namespace {

/// A spawn position like `pos` but starting at another of its points (a second person there).
FP_EnemyPos* Variant(FP_EnemyPos* pos, int round, Transform* parent) {
    // Prefers a patrol of two or more points, else uses the escape points. With neither there is
    // nowhere else to stand, and the result is null.
    std::vector<Ref<Transform>> points = pos->PatrolTargetPos_Tra;
    if (points.size() < 2) points = pos->RunTargetPos_Tra;
    if (points.empty()) return nullptr;
    GameObject* go = GameObject::Create(pos->gameObject()->name() + "_" + std::to_string(round),
                                        parent);
    auto* v = go->AddComponent<FP_EnemyPos>();
    v->startState = pos->startState;
    v->combatState = pos->combatState;
    v->RunTargetPos_Tra = pos->RunTargetPos_Tra;
    // The same round, entered at a later point.
    const size_t shift = size_t(round) % points.size();
    // Points A, B, C in round 1 become B, C, A, and the person starts at B. Round 3 shifts by 0
    // and starts at A again.
    std::rotate(points.begin(), points.begin() + long(shift), points.end());
    if (!pos->PatrolTargetPos_Tra.empty() && pos->PatrolTargetPos_Tra.size() >= 2)
        v->PatrolTargetPos_Tra = points;
    v->EnemyPos_Tra = points.front();
    // Points borrowed from the escape list are not a patrol, so a patrolling start state would
    // have no route to follow.
    if (v->PatrolTargetPos_Tra.empty() && v->startState == EnemyState::Patrol)
        v->startState = EnemyState::Stand;
    return v;
}

}  // namespace

// On failure the result is returned as far as it got, so callers must check city and persons as
// well as holders.
CrowdScene BuildCrowd(const std::string& cityName, int persons, std::string* error) {
    CrowdScene out;
    if (!RegisterWorldTemplates(error)) return out;
    out.holders = BuildWorldHolders(error);
    if (!out.holders) return out;
    GameObject* cityObj = Instantiate("Prefabs/City/" + cityName, out.holders->m_City_Tra.Get());
    if (!cityObj) {
        if (error) *error = "no city " + cityName;
        return out;
    }
    cityObj->SetActive(true);
    out.city = cityObj->GetComponent<FP_City>();
    out.city->Init();
    std::vector<FP_EnemyPos*> spawns;
    for (const auto& p : out.city->m_Enemy_Pos_List) spawns.push_back(p->GetComponent<FP_EnemyPos>());
    if (spawns.empty()) return out;
    Transform* extra = GameObject::Create("ExtraEnemyPos", cityObj->transform())->transform();
    for (int i = 0; i < persons; ++i) {
        // With 3 positions and 5 persons, persons 0 to 2 take the positions themselves in round 0;
        // persons 3 and 4 get round 1 variants of positions 0 and 1.
        const int round = i / int(spawns.size());
        FP_EnemyPos* pos = spawns[size_t(i) % spawns.size()];
        if (round > 0) pos = Variant(pos, round, extra);
        // A skipped person leaves a gap in the numbered names, and persons then holds fewer
        // entries than were asked for.
        if (!pos) continue;
        GameObject* go = Instantiate(kPersonTemplate, out.holders->m_Person_Tra.Get());
        go->SetName("Person_2_" + std::to_string(i));
        go->SetActive(true);
        auto* e = go->GetComponent<FP_Enemy>();
        e->Init({}, pos, false, 2, -1);
        out.persons.push_back(e);
    }
    return out;
}

}  // namespace game::scene
