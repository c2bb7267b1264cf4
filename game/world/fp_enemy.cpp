/*
 * Runs one person of the crowd through two linked state machines. The person state says how the
 * body moves (idle, walk, run, death), and the enemy state says what it is up to (stand, patrol,
 * flee, board a vehicle). SetEnemyState picks a destination and starts the movement, CheckArrival
 * ends it by raising isToTargetPos, and the behaviour updates react to that flag by choosing the
 * next point or escaping. Hits arrive through OnCollisionCoupleBack; death hands the body to
 * physics and reports to the play screen.
 */
#include "game/world/fp_enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/tables/static_data.h"
#include "game/world/fp_enemy_collision.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_vehicle.h"
#include "game/world/play_screen.h"
#include "game/world/world_random.h"

namespace game {
using namespace engine;

namespace {
/// Horizontal distance below which a destination counts as reached, metres.
constexpr float kArrivalDistance = 0.3f;

// Holds plain pointers, so a person must be taken out before it goes away; OnDisable and
// OnState_Death both do that.
std::vector<FP_Enemy*>& LivingList() {
    static std::vector<FP_Enemy*> list;
    return list;
}

void VisitHierarchy(Transform* t, const std::function<void(GameObject*)>& fn) {
    fn(t->gameObject());
    for (Transform* c : t->children()) VisitHierarchy(c, fn);
}
}  // namespace

void FP_Enemy::Awake() {
    animator = gameObject()->GetComponent<Animator>();
    agent = gameObject()->GetComponent<NavMeshAgent>();
    const int layer = Physics::NameToLayer(StaticData::Enemy);
    gameObject()->SetTag(StaticData::Enemy);
    GameObject* self = gameObject();
    // Each object with a rigid body becomes a hit part that points back to this person. Gravity
    // stays off while the animator poses the body and is switched on in OnState_Death.
    VisitHierarchy(transform(), [&](GameObject* go) {
        go->SetLayer(layer);
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        if (!rb) return;
        auto* part = go->GetComponent<FP_EnemyCollision>();
        if (!part) part = go->AddComponent<FP_EnemyCollision>();
        part->parent = self;
        rb->SetUseGravity(false);
        // Parts already listed are not added twice.
        if (std::find(m_Skeleton_List.begin(), m_Skeleton_List.end(), Ref<GameObject>(go)) ==
            m_Skeleton_List.end())
            m_Skeleton_List.push_back(go);
    });
}

void FP_Enemy::OnEnable() {
    // A dead person that is enabled again must not return to the living.
    if (personState != PersonState::Death) LivingList().push_back(this);
}

void FP_Enemy::OnDisable() {
    // Does nothing if death has already removed the entry.
    std::erase(LivingList(), this);
}

const std::vector<FP_Enemy*>& FP_Enemy::Living() {
    return LivingList();
}

void FP_Enemy::Init(const std::vector<const ClueData*>& clueDatas, FP_EnemyPos* pos,
                    bool target, int type, int group) {
    SetPersonState(PersonState::Idle);
    enemyID = group;
    enemyType = type;
    switch (type) {
    case person_kind::Bystander: SetRandomClue(clueDatas, 1); break;
    case person_kind::LookAlike: SetRandomClue(clueDatas, 0); break;
    case person_kind::Target: SetCreateClue(clueDatas); break;
    default: SetWhitePeople(); break;
    }
    m_EnemyPos_Data = pos;
    targetPosID = 0;
    isTarget = target;
    isPlayerAttack = false;
    isHasKey = false;
    // Off before the person is placed, so that the agent does not interfere with the move;
    // SetMoving turns it on when walking or running begins.
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    if (pos && pos->EnemyPos_Tra) {
        transform()->SetLocalPosition(pos->EnemyPos_Tra->position());
        transform()->SetRotation(pos->EnemyPos_Tra->rotation());
    }
    const EnemyState start = pos ? pos->startState : EnemyState::Stand;
    curState = start;
    // Comes last because it reads the position data and the point index set above, and may start a
    // walk at once.
    SetEnemyState(start);
}

void FP_Enemy::Update() {
    // Movement goes first, so an arrival is seen by the behaviour below in the same frame.
    switch (personState) {
    case PersonState::Walk: OnUpdata_Walk(); break;
    case PersonState::Run: OnUpdata_Run(); break;
    default: break;
    }
    if (personState == PersonState::Death) return;
    switch (curState) {
    case EnemyState::ByVehicle: OnUpdate_ByVehicle(); break;
    case EnemyState::Patrol: OnUpdate_Patrol(); break;
    case EnemyState::Combat:
    case EnemyState::RunAway: OnUpdate_Combat(); break;
    default: break;
    }
}

void FP_Enemy::OnUpdata_Walk() {
    CheckArrival();
}
void FP_Enemy::OnUpdata_Run() {
    CheckArrival();
}

void FP_Enemy::CheckArrival() {
    const Vec3 p = transform()->position();
    const float dx = p.x - curTargetPos.x, dz = p.z - curTargetPos.z;
    // Height is ignored, so a point slightly above or below the ground can still be reached.
    // Offsets of 0.2 and 0.2 give about 0.28, which counts as arrived.
    if (std::sqrt(dx * dx + dz * dz) < kArrivalDistance) {
        isToTargetPos = true;
        SetPersonState(PersonState::Idle);
    }
}

void FP_Enemy::OnUpdate_Patrol() {
    if (!isToTargetPos) return;
    // The clock was started at a random value by GoToNextPoint, so pauses differ: with standTime 4
    // and a start of 3, the person waits about one second. Entering Patrol again then sends it to
    // the next point.
    if (curStandTime >= standTime)
        SetEnemyState(EnemyState::Patrol);
    else
        curStandTime += Time::deltaTime();
}

void FP_Enemy::OnUpdate_Combat() {
    if (!isToTargetPos) return;
    if (isRumAway) {
        // Restarts the clock once on arrival, since GoToNextPoint left a random value in it;
        // without this the wait before escaping would be cut short.
        if (!waitingToEscape_) {
            waitingToEscape_ = true;
            curStandTime = 0;
        }
        curStandTime += Time::deltaTime();
        if (curStandTime >= runAwayWinTime) Escape();
        return;
    }
    // Entering the same state again moves the person on to its next run point.
    SetEnemyState(curState);
}

void FP_Enemy::Escape() {
    // OnUpdate_Combat calls this on every frame once the wait is over, so the flag keeps the
    // outcome from being reported repeatedly.
    if (escaped_) return;
    escaped_ = true;
    if (isTarget) {
        if (PlayScreen::instance) PlayScreen::instance->OnGame_Fail_EnemyRunAwayWin(gameObject());
    } else {
        Destroy(gameObject());
    }
}

void FP_Enemy::OnUpdate_ByVehicle() {
    // Once the vehicle is gone, those who were bound for it or sitting in it take to their run
    // points.
    if (!m_Vehicle_Obj && personState != PersonState::Death) SetEnemyState(EnemyState::Combat);
}

// Setting the current state again is not idle: it starts the next leg. States that cannot be
// carried out fall back by calling this again, so curState ends as the one really in force. A
// ByVehicle person with no vehicle and no run points goes through Combat to Stand.
void FP_Enemy::SetEnemyState(EnemyState state) {
    if (personState == PersonState::Death) return;
    curState = state;
    FP_EnemyPos* pos = m_EnemyPos_Data.Get();
    switch (state) {
    case EnemyState::Stand: SetPersonState(PersonState::Idle); break;
    case EnemyState::Patrol:
        if (!pos || pos->PatrolTargetPos_Tra.empty())
            SetEnemyState(EnemyState::Stand);
        else
            GoToNextPoint(pos->PatrolTargetPos_Tra, false);
        break;
    case EnemyState::Combat:
    case EnemyState::RunAway:
        // A new leg cancels a wait already begun, so the next arrival starts its clock afresh.
        waitingToEscape_ = false;
        if (!pos || pos->RunTargetPos_Tra.empty())
            SetEnemyState(EnemyState::Stand);
        else
            GoToNextPoint(pos->RunTargetPos_Tra, true);
        break;
    case EnemyState::ByVehicle: {
        GameObject* vehicleObj = m_Vehicle_Obj.Get();
        if (!vehicleObj) {
            SetEnemyState(EnemyState::Combat);
            break;
        }
        // Someone already seated needs no boarding point.
        if (isSitDown) break;
        FP_Vehicle* vehicle = vehicleObj->GetComponent<FP_Vehicle>();
        std::optional<Vec3> boarding = vehicle ? vehicle->GetByPos() : std::nullopt;
        // A full vehicle (or one without FP_Vehicle) refuses: the person waits where it is.
        curTargetPos = boarding.value_or(transform()->position());
        // The agent is still off from the set-up: the destination is only noted.
        if (NavMeshAgent* a = agent.Get(); a && a->isOnNavMesh()) a->SetDestination(curTargetPos);
        break;
    }
    case EnemyState::WatchHostage: break;
    }
}

// Needs a list that is not empty, since an index out of range becomes 0. The index is left at the
// following point, so three points are visited as 0, 1, 2, 0.
void FP_Enemy::GoToNextPoint(const std::vector<Ref<Transform>>& points, bool run) {
    if (targetPosID >= int(points.size()) || targetPosID < 0) targetPosID = 0;
    Transform* point = points[size_t(targetPosID)].Get();
    // A missing point makes the person's own place the destination, which counts as reached at the
    // next check.
    curTargetPos = point ? point->position() : transform()->position();
    ++targetPosID;
    curStandTime = WorldRandom::Range(0.0f, standTime);
    isToTargetPos = false;
    // Follows the new destination and the cleared flag, because SetMoving passes curTargetPos to
    // the agent when movement starts.
    SetPersonState(run ? PersonState::Run : PersonState::Walk);
}

void FP_Enemy::SetIsPlayerAttack(bool isAttack) {
    // Only the first alarm counts; later ones would send a fleeing person back to its first point.
    // Init clears the flag.
    if (personState == PersonState::Death || isPlayerAttack) return;
    isPlayerAttack = isAttack;
    if (!isAttack) return;
    // The index may still belong to the patrol list, so the run starts from its first point.
    targetPosID = 0;
    FP_EnemyPos* pos = m_EnemyPos_Data.Get();
    if (!pos) return;
    SetEnemyState(pos->combatState);
    if (pos->combatState == EnemyState::RunAway && !pos->RunTargetPos_Tra.empty() &&
        FP_Game::instance && FP_GameTra::instance) {
        // The marker shows where the run ends, not the point the person is heading for now.
        Transform* last = pos->RunTargetPos_Tra.back().Get();
        if (GameObject* marker =
                FP_Game::instance->runAwayPrefab.Instantiate(FP_GameTra::instance->m_DeathEnemy_Tra.Get());
            marker && last)
            marker->transform()->SetPosition(last->position());
    }
}

void FP_Enemy::SetMoving(bool walk, bool run, float speed) {
    if (NavMeshAgent* a = agent.Get()) {
        // Enabled before speed and destination are given, since an agent that is off cannot take a
        // path.
        a->SetEnabled(walk || run);
        if (walk || run) {
            a->SetSpeed(speed);
            a->SetDestination(curTargetPos);
        }
    }
    if (Animator* anim = animator.Get()) {
        anim->SetEnabled(true);
        anim->SetBool(Anim_Walk, walk);
        anim->SetBool(Anim_Run, run);
        anim->SetLayerWeight(1, 0);
        if (walk || run) anim->SetMoveSpeed(speed);
    }
}

void FP_Enemy::OnState_Idle() {
    SetMoving(false, false, 0);
}
void FP_Enemy::OnState_Walk() {
    SetMoving(true, false, walkSpeed);
}
void FP_Enemy::OnState_Run() {
    SetMoving(false, true, runSpeed);
}

void FP_Enemy::OnState_Death() {
    // Removed before the screen is told, so that Living() no longer holds this person when the
    // result is worked out.
    std::erase(LivingList(), this);
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    // The animator must stop, or it would keep posing the parts that gravity now pulls down.
    if (Animator* anim = animator.Get()) anim->SetEnabled(false);
    for (const Ref<GameObject>& part : m_Skeleton_List)
        if (GameObject* go = part.Get())
            if (Rigidbody* rb = go->GetComponent<Rigidbody>()) rb->SetUseGravity(true);
    if (isTarget) {
        // First out of the holder of living targets: the screen counts what is left there.
        if (FP_GameTra::instance)
            if (Transform* dead = FP_GameTra::instance->m_DeathEnemy_Tra.Get())
                transform()->SetParent(dead, true);
        if (PlayScreen::instance) PlayScreen::instance->OnIsGameWin(enemyID);
    } else if (PlayScreen::instance) {
        // Killing anyone who is not a target is reported as a failure.
        PlayScreen::instance->OnGame_Fail();
    }
}

void FP_Enemy::OnCollisionCoupleBack(GameObject* collision, float harm, Vec3 collisPos) {
    if (personState == PersonState::Death || !collision) return;
    if (Rigidbody* rb = collision->GetComponent<Rigidbody>()) {
        const Vec3 away = collision->transform()->position() - collisPos;
        const float length = glm::length(away);
        // Pushes from the hit point towards the part's origin. The offset is scaled to length 1,
        // so the push has the same strength wherever the part is hit; a zero offset gives no
        // direction and no push.
        if (length > 0) rb->AddForce(away / length * force, ForceMode::Force);
    }
    // Told before the harm is applied, so the screen knows whether the head was hit by the time a
    // resulting death reaches it.
    if (isTarget && PlayScreen::instance)
        PlayScreen::instance->SetDeathEnemyNum(collision->name() == kHeadPartName);
    OnHarm(harm);
}

}  // namespace game
