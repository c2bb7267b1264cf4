// NavMeshAgent, and the scene system that steps every mesh's crowd and moves the agents' objects.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/nav/nav_private.h"

namespace engine {
namespace {

// An agent this close to its destination has arrived (the crowd's own approach only slows down
// towards the goal and never reports arrival), metres.
constexpr float kArriveDistance = 0.1f;
// A transform this far from where the agent last put it was moved from outside, metres.
constexpr float kMovedOutside = 1e-3f;
// Below this speed the agent keeps its facing, metres per second.
constexpr float kTurnMinSpeed = 0.1f;

// The agents of one scene, stepped by that scene's navigation system. The entry, and the system
// with it, lives while the scene has agents: when the last one leaves (as every agent does when
// its scene goes), both go, so a later scene at the same address starts clean.
struct SceneAgents {
    std::vector<Ref<NavMeshAgent>> agents;
    // The copy a step walks, as components may change the list; kept to reuse its memory.
    std::vector<Ref<NavMeshAgent>> stepping;
    int systemId = 0;
    bool inStep = false;  // the entry stays while its step runs, even when emptied
};

std::unordered_map<Scene*, SceneAgents>& Scenes() {
    static auto* scenes = new std::unordered_map<Scene*, SceneAgents>();  // outlives every scene
    return *scenes;
}

void ReleaseIfEmpty(Scene* scene) {
    auto it = Scenes().find(scene);
    if (it == Scenes().end() || it->second.inStep) return;
    std::erase_if(it->second.agents, [](const Ref<NavMeshAgent>& r) { return !r; });
    if (!it->second.agents.empty()) return;
    scene->RemoveSystem(it->second.systemId);
    Scenes().erase(it);
}

void StepScene(Scene* scene) {
    auto it = Scenes().find(scene);
    if (it == Scenes().end()) return;
    // References into the map stay valid when other scenes' entries come and go.
    SceneAgents& entry = it->second;
    std::erase_if(entry.agents, [](const Ref<NavMeshAgent>& r) { return !r; });
    std::vector<Ref<NavMeshAgent>>& agents = entry.stepping;
    agents.assign(entry.agents.begin(), entry.agents.end());
    entry.inStep = true;
    const float dt = Time::deltaTime();

    for (auto& r : agents)
        if (NavMeshAgent* a = r.Get()) a->PreCrowdUpdate();
    const uint64_t frame = Time::frameCount();
    for (auto& r : agents) {
        NavMeshAgent* a = r.Get();
        if (!a || !a->navMesh()) continue;
        NavMesh::Impl& m = a->navMesh()->impl();
        if (m.crowdFrame == frame) continue;
        m.crowdFrame = frame;
        a->navMesh()->UpdateCrowd(dt);
    }
    for (auto& r : agents)
        if (NavMeshAgent* a = r.Get()) a->PostCrowdUpdate(dt);
    entry.inStep = false;
    ReleaseIfEmpty(scene);
}

void Register(NavMeshAgent* agent) {
    Scene* scene = agent->gameObject()->scene();
    if (!scene) return;
    auto [it, fresh] = Scenes().try_emplace(scene);
    // The system captures a plain pointer: the frame loop copies it for each call, and a
    // capture that owns something would allocate each time.
    if (fresh)
        it->second.systemId =
            scene->AddSystem(FramePhase::BeforeUpdate, [scene] { StepScene(scene); });
    auto& list = it->second.agents;
    if (std::find(list.begin(), list.end(), Ref<NavMeshAgent>(agent)) == list.end())
        list.emplace_back(agent);
}

void Unregister(NavMeshAgent* agent) {
    Scene* scene = agent->gameObject() ? agent->gameObject()->scene() : nullptr;
    auto it = Scenes().find(scene);
    if (it == Scenes().end()) return;
    std::erase_if(it->second.agents,
                  [agent](const Ref<NavMeshAgent>& r) { return !r || r.Get() == agent; });
    ReleaseIfEmpty(scene);
}

Vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // OnDestroy normally left the crowd already; this covers an agent that never woke.
    if (crowdIndex_ >= 0 && mesh_) {
        mesh_->impl().crowd->removeAgent(crowdIndex_);
        --mesh_->impl().agents;
    }
}

void NavMeshAgent::OnEnable() {
    if (!ownMesh_) mesh_ = NavMesh::Current();
    if (!mesh_) {
        Log::Warning(DebugName(),
                     ": no navigation mesh to stand on (NavMesh::SetCurrent was not called)");
        return;
    }
    Register(this);
    Place(transform()->position());
}

void NavMeshAgent::OnDisable() {
    Leave();
    hasPath_ = requested_ = false;
}

void NavMeshAgent::OnDestroy() {
    Leave();
}

void NavMeshAgent::Place(const Vec3& position) {
    NavMesh::Impl& m = mesh_->impl();
    Vec3 snapped;
    if (!m.Nearest(position, kPlacementExtents, &snapped)) {
        Log::Warning(DebugName(), ": no navigation mesh near (", position.x, ", ", position.y, ", ",
                     position.z, "); the agent stays off the mesh");
        return;
    }
    dtCrowdAgentParams p{};
    crowdIndex_ = m.crowd->addAgent(&snapped.x, &p);
    if (crowdIndex_ < 0) {
        Log::Warning(DebugName(), ": the navigation crowd is full (", m.source.maxAgents,
                     " agents); raise NavMeshSource::maxAgents");
        return;
    }
    ++m.agents;
    PushParameters();
    transform()->SetPosition(snapped + Vec3(0, baseOffset_, 0));
    lastWritten_ = transform()->position();
}

void NavMeshAgent::Leave() {
    if (crowdIndex_ >= 0 && mesh_) {
        NavMesh::Impl& m = mesh_->impl();
        m.crowd->removeAgent(crowdIndex_);
        --m.agents;
    }
    crowdIndex_ = -1;
    Unregister(this);
}

void NavMeshAgent::PushParameters() {
    if (crowdIndex_ < 0) return;
    dtCrowdAgentParams p{};
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    // A stopped agent keeps its target and corridor; with no top speed it just brakes to a halt.
    p.maxSpeed = stopped_ ? 0.0f : speed_;
    // Neighbours and walls are looked for within 8 radii (2.4 m for a person at 0.3 m): two
    // walkers coming at each other at 1.4 m/s start to give way some 0.6 s before they would
    // touch, time enough to step aside by a body's width. At 12 radii a hundred walkers cost
    // some 5 % more a crowd update, for more neighbours weighed and more agents avoiding.
    p.collisionQueryRange = radius_ * 8.0f;
    p.pathOptimizationRange = radius_ * 30.0f;
    p.separationWeight = 2.0f;
    // Paths are string-pulled along their corridor and the corridor is re-planned locally twice a
    // second (topology); the per-frame visibility shortcut costs a ray cast per agent per frame
    // (about 15 % of a crowd update) for little gain on city streets, so it stays off.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance runs while another agent is in range (NavMesh::UpdateCrowd switches it).
    NavMesh::Impl& m = mesh_->impl();
    const bool avoid = avoidance_ != ObstacleAvoidance::None;
    m.wantsAvoidance[size_t(crowdIndex_)] = avoid;
    if (avoid && m.crowd->getAgent(crowdIndex_)->nneis > 0)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, int(avoidance_) - 1));
    p.queryFilterType = 0;
    m.crowd->updateAgentParameters(crowdIndex_, &p);
}

bool NavMeshAgent::RequestTarget() {
    NavMesh::Impl& m = mesh_->impl();
    const dtPolyRef ref = m.Nearest(destination_, kPlacementExtents, nullptr);
    return ref && m.crowd->requestMoveTarget(crowdIndex_, ref, &destination_.x);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (crowdIndex_ < 0) {
        Log::Warning(DebugName(),
                     ": SetDestination needs an enabled agent standing on a navigation mesh");
        return false;
    }
    NavMesh::Impl& m = mesh_->impl();
    Vec3 snapped;
    const dtPolyRef endRef = m.Nearest(target, kPlacementExtents, &snapped);
    if (!endRef) return false;

    // Only a destination that a complete path reaches is accepted: the crowd would otherwise walk
    // to the nearest point of another island and stop there, looking stuck. Two polygons of one
    // island always have one (the islands are known since the build), so no search is needed.
    const dtCrowdAgent* ag = m.crowd->getAgent(crowdIndex_);
    if (!m.SameIsland(ag->corridor.getFirstPoly(), endRef)) return false;
    if (!m.crowd->requestMoveTarget(crowdIndex_, endRef, &snapped.x)) return false;
    destination_ = snapped;
    hasPath_ = requested_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (crowdIndex_ >= 0) mesh_->impl().crowd->resetMoveTarget(crowdIndex_);
    hasPath_ = requested_ = false;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!isActiveAndEnabled() || !mesh_) {
        // Not walking: just move the object, as for any other object.
        transform()->SetPosition(position);
        return false;
    }
    Vec3 snapped;
    if (!mesh_->impl().Nearest(position, kPlacementExtents, &snapped)) {
        Log::Warning(DebugName(), ": Warp to a point with no navigation mesh near it");
        return false;
    }
    // The crowd owns agent positions: the only way to move one is to take it out and add it again.
    Leave();
    Register(this);
    Place(snapped);
    hasPath_ = requested_ = false;
    return crowdIndex_ >= 0;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || crowdIndex_ < 0) return 0;
    if (pathPending()) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = mesh_->impl().crowd->getAgent(crowdIndex_);
    float d = 0;
    Vec3 at = ToVec(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = ToVec(&ag->cornerVerts[i * 3]);
        d += glm::distance(at, c);
        at = c;
    }
    // The corners are only the next few; beyond them the straight line is a lower bound.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(at, ToVec(ag->targetPos));
    return d;
}

bool NavMeshAgent::pathPending() const {
    if (!requested_ || crowdIndex_ < 0) return false;
    const dtCrowdAgent* ag = mesh_->impl().crowd->getAgent(crowdIndex_);
    return ag->targetState != DT_CROWDAGENT_TARGET_VALID &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

Vec3 NavMeshAgent::velocity() const {
    if (crowdIndex_ < 0) return {0, 0, 0};
    return ToVec(mesh_->impl().crowd->getAgent(crowdIndex_)->vel);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    PushParameters();
}

void NavMeshAgent::SetSpeed(float v) {
    speed_ = std::max(0.0f, v);
    PushParameters();
}

void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = std::max(0.01f, v);
    PushParameters();
}

void NavMeshAgent::SetRadius(float v) {
    radius_ = std::max(0.01f, v);
    PushParameters();
}

void NavMeshAgent::SetHeight(float v) {
    height_ = std::max(0.01f, v);
    PushParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidance quality) {
    avoidance_ = quality;
    PushParameters();
}

void NavMeshAgent::PreCrowdUpdate() {
    if (crowdIndex_ < 0) return;
    const Vec3 now = transform()->position();
    if (glm::distance(now, lastWritten_) <= kMovedOutside) return;
    // Moved from outside while walking: stand where it was put and keep going to the destination.
    const bool had = hasPath_;
    Leave();
    Register(this);
    Place(now - Vec3(0, baseOffset_, 0));
    hasPath_ = requested_ = false;
    if (had && crowdIndex_ >= 0) hasPath_ = requested_ = RequestTarget();
}

void NavMeshAgent::PostCrowdUpdate(float seconds) {
    if (crowdIndex_ < 0) return;
    NavMesh::Impl& m = mesh_->impl();
    const dtCrowdAgent* ag = m.crowd->getAgent(crowdIndex_);
    Transform* t = transform();
    // What was set, not read back: reading would rebuild the matrix only for the turn below to
    // spoil it again. Under a parent the two differ by rounding, far below kMovedOutside.
    lastWritten_ = ToVec(ag->npos) + Vec3(0, baseOffset_, 0);
    t->SetPosition(lastWritten_);

    const Vec3 v(ag->vel[0], 0, ag->vel[2]);
    const float horizontalSpeed = glm::length(v);
    if (updateRotation_ && horizontalSpeed > kTurnMinSpeed && seconds > 0) {
        const Vec3 dir = v / horizontalSpeed;
        const Quat from = t->rotation();
        // Already facing the motion (the usual case on a straight stretch): nothing to turn.
        if (glm::dot(from * math::Forward, dir) < 0.99999f) {
            const Quat to = math::LookRotation(dir);
            const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
            const float step = angularSpeed_ * seconds;
            t->SetRotation(angle <= step ? to : glm::slerp(from, to, step / angle));
        }
    }

    if (requested_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            requested_ = false;
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            Log::Debug(DebugName(), ": the crowd could not plan a path; the path is dropped");
            requested_ = hasPath_ = false;
        }
    }
    // Arrival: the distance left along the path is at least the one to the next corner, which
    // rules out most frames without the whole sum.
    const float arrive = std::max(stoppingDistance_, kArriveDistance);
    const Vec3 toNext =
        (ag->ncorners > 0 ? ToVec(ag->cornerVerts) : ToVec(ag->targetPos)) - ToVec(ag->npos);
    if (hasPath_ && !requested_ && glm::dot(toNext, toNext) <= arrive * arrive &&
        remainingDistance() <= arrive) {
        m.crowd->resetMoveTarget(crowdIndex_);
        hasPath_ = false;
    }
}

}  // namespace engine
