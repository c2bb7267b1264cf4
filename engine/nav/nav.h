#pragma once
// Navigation: a navigation mesh built from walkable ground and box obstacles, and agents that walk
// it with crowd avoidance.
//
//   NavMeshSource src = NavMeshSource::Rectangle({-50, -50}, {50, 50});
//   src.boxes.push_back({.center = {0, 5, 0}, .halfExtents = {4, 5, 4}});
//   auto mesh = NavMesh::Build(src);     // built once per layout, then served from the cache
//   NavMesh::SetCurrent(mesh);           // agents enabled from now on walk this mesh
//   auto* agent = person->AddComponent<NavMeshAgent>();
//   agent->SetDestination({20, 0, 20});
//
// Agents are moved by a scene system in FramePhase::BeforeUpdate, so Update sees this frame's
// positions. The Recast, Detour and DetourCrowd objects stay inside this module.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace engine {

/// A solid box standing in the way: nothing walks on, under or through its footprint (grown by
/// the agent radius).
struct NavBox {
    /// Centre in world space, metres.
    Vec3 center{0, 0, 0};
    /// Half the size along the box's own axes, metres. [Limit: > 0]
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    /// Turn about +Y in degrees (the box's only allowed rotation). = 0
    float yawDegrees = 0;
    bool operator==(const NavBox&) const = default;
};

/// What a navigation mesh is built from, and how finely. Two equal sources give the same mesh.
struct NavMeshSource {
    /// Walkable ground as triangles: vertices in world space and three indices per triangle.
    std::vector<Vec3> groundVertices;
    std::vector<int> groundTriangles;
    /// Obstacles standing on (or above) the ground.
    std::vector<NavBox> boxes;
    /// Radius of the walking agents, metres: walkable ground keeps this far from obstacles. = 0.3
    float agentRadius = 0.3f;
    /// Height of the agents, metres: ground with less clearance is not walkable. = 2
    float agentHeight = 2.0f;
    /// Highest step an agent climbs, metres. = 0.4
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope, degrees. = 45
    float agentMaxSlope = 45.0f;
    /// Horizontal voxel size, metres: smaller follows obstacles closer and builds slower. = 0.3
    float cellSize = 0.3f;
    /// Vertical voxel size, metres. = 0.2
    float cellHeight = 0.2f;
    /// Agents the mesh's crowd can hold at once. [Limit: 1..4096] = 256
    int maxAgents = 256;

    /// A flat rectangle of ground at height y from `min` to `max` (x, z).
    static NavMeshSource Rectangle(Vec2 min, Vec2 max, float y = 0);
    /// A hash of every field: equal sources have equal hashes.
    uint64_t Hash() const;
    bool operator==(const NavMeshSource&) const = default;
};

/// A point found on a navigation mesh.
struct NavMeshHit {
    Vec3 position{0, 0, 0};
    /// Straight-line distance from the point asked about, metres.
    float distance = 0;
    bool hit = false;
};

class NavMeshAgent;

/// A navigation mesh and the crowd of agents walking it. Built by NavMesh::Build, shared.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The mesh of `source`: from the cache when this layout was built before (no work at all),
    /// else built now (tens of milliseconds for a city) and cached. Null, with a log line, when the
    /// source is malformed or yields no walkable ground.
    static std::shared_ptr<NavMesh> Build(const NavMeshSource& source);
    /// Number of meshes actually built since start (cache hits do not count).
    static int BuildCount();
    /// Forgets every cached mesh (meshes still held elsewhere live on).
    static void ClearCache();

    /// The mesh that agents use when they are enabled without one of their own.
    static void SetCurrent(std::shared_ptr<NavMesh> mesh);
    static const std::shared_ptr<NavMesh>& Current();

    /// The nearest mesh point within `maxDistance` of `point`. False (and out.hit false) if none.
    bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& out) const;
    /// A random point anywhere on the mesh, drawn from engine::Random. False if the mesh is empty.
    bool RandomPoint(Vec3& out) const;
    /// A random point of the part of the mesh reachable from `from` (within `radius` of it along
    /// the ground), drawn from engine::Random. False when `from` is not on the mesh.
    bool RandomReachablePoint(const Vec3& from, Vec3& out, float radius = 1e6f) const;
    /// The corners of the shortest path from `from` to `to`, both first snapped to the mesh.
    /// Returns true only for a complete path (it reaches `to`); a partial one is still filled in.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    /// Polygons of the mesh (for tests and diagnostics).
    int PolygonCount() const;
    /// Total walkable area in square metres.
    float WalkableArea() const;
    const NavMeshSource& source() const;
    /// Agents currently in this mesh's crowd.
    int AgentCount() const;

    /// Advances this mesh's crowd by `seconds` (the navigation system does this once per frame;
    /// simulations that run without a scene call it themselves).
    void UpdateCrowd(float seconds);

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    NavMesh();
    std::unique_ptr<Impl> impl_;
};

/// Obstacle avoidance quality of an agent: better costs more time per crowd update.
enum class ObstacleAvoidance { None, Low, Medium, Good, High };

/// Walks its object over a navigation mesh towards a destination, avoiding other agents.
/// Enabled, the object stands on the mesh (it snaps to the nearest point) and belongs to the
/// crowd; disabled, it can be moved freely and keeps where it is put.
class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    /// Walks `mesh` instead of NavMesh::Current().
    explicit NavMeshAgent(std::shared_ptr<NavMesh> mesh)
        : mesh_(std::move(mesh)), ownMesh_(mesh_ != nullptr) {}
    ~NavMeshAgent() override;

    /// Sets the target and starts walking. False (and nothing changes) when the agent is not on
    /// a mesh, the point is more than a few metres off the mesh, or no path reaches it.
    bool SetDestination(const Vec3& target);
    /// The target last accepted by SetDestination (the point snapped to the mesh).
    Vec3 destination() const { return destination_; }
    /// Drops the path; the agent slows to a halt.
    void ResetPath();
    /// Moves the agent (and its object) to the mesh point nearest `position`, dropping the path.
    /// False when there is no mesh point near it.
    bool Warp(const Vec3& position);

    /// Metres left along the path; 0 without a path, +infinity while the path is still pending.
    float remainingDistance() const;
    /// A path is being followed (true from SetDestination until arrival or ResetPath).
    bool hasPath() const { return hasPath_; }
    /// The path was asked for and the crowd has not planned it yet.
    bool pathPending() const;
    /// Standing on a navigation mesh (enabled and placed).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Current velocity in metres per second.
    Vec3 velocity() const;
    /// Holds the agent still while keeping its path. = false
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);

    /// Top speed, metres per second. [Limit: >= 0] = 3.5
    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond);
    /// Acceleration, metres per second squared. [Limit: > 0] = 8
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float metresPerSecond2);
    /// Turning speed towards the direction of motion, degrees per second. [Limit: >= 0] = 120
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) {
        angularSpeed_ = degreesPerSecond < 0 ? 0 : degreesPerSecond;
    }
    /// Radius used to keep agents apart, metres. [Limit: > 0] = 0.5
    float radius() const { return radius_; }
    void SetRadius(float metres);
    /// Height of the agent, metres. = 2
    float height() const { return height_; }
    void SetHeight(float metres);
    /// Arrival distance: the path ends this far from the destination, metres. [Limit: >= 0] = 0
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres) { stoppingDistance_ = metres < 0 ? 0 : metres; }
    /// Height of the object's pivot above the mesh surface, metres. = 0
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float metres) { baseOffset_ = metres; }
    /// Whether the agent turns its object to face the motion. = true
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }
    ObstacleAvoidance obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidance quality);

    /// The mesh the agent walks (or will walk once enabled); may be null.
    const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Driven by the navigation system (and by simulations without a scene system).
    /// Before the crowd update: follows a transform that was moved from outside.
    void PreCrowdUpdate();
    /// After the crowd update: moves and turns the object, detects arrival.
    void PostCrowdUpdate(float seconds);

private:
    void Place(const Vec3& position);
    void Leave();
    void PushParameters();
    bool RequestTarget();

    std::shared_ptr<NavMesh> mesh_;
    bool ownMesh_ = false;  // given at construction; otherwise NavMesh::Current() at each enable
    int crowdIndex_ = -1;
    Vec3 destination_{0, 0, 0};
    Vec3 lastWritten_{0, 0, 0};
    bool hasPath_ = false;
    bool requested_ = false;  // a move request the crowd has not planned yet
    bool stopped_ = false;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0;
    float baseOffset_ = 0;
    bool updateRotation_ = true;
    ObstacleAvoidance avoidance_ = ObstacleAvoidance::Good;
};

}  // namespace engine
