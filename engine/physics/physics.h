#pragma once
// The physics module: layers, colliders, rigid bodies, queries, contact and trigger events,
// joints. Built on Bullet (single precision); nothing of Bullet shows through this header.
//
// Each scene gets its own physics world, made when its first collider or body is enabled and
// freed when its last one leaves, so tests can build and tear down scenes one after another.
// The world steps in FramePhase::FixedStep: colliders and kinematic bodies take their
// Transforms, Bullet steps, dynamic bodies write their Transforms back, then trigger and
// contact events go out, one per pair of colliders, outside Bullet's callbacks.
//
// Queries see the scene as it is: before each query, colliders whose Transform changed since
// the last look are moved in the world (PhysicsConfig::autoSyncTransforms).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

namespace engine {

/// Settings shared by every scene's physics world; fields carry their defaults.
struct PhysicsConfig {
    /// Metres per second squared. = (0, -9.81, 0)
    Vec3 gravity{0, -9.81f, 0};
    /// Whether queries see trigger colliders unless a query says otherwise. = false
    bool queriesHitTriggers = false;
    /// Whether each query first moves the colliders whose Transform changed. With false, queries
    /// see the world as of the last step or Physics::SyncTransforms(). = true
    bool autoSyncTransforms = true;
    /// Constraint solver iterations per step. [Limit: 1..100] = 10
    int solverIterations = 10;
};

enum class QueryTriggerInteraction {
    UseGlobal,  ///< PhysicsConfig::queriesHitTriggers decides
    Ignore,     ///< triggers are never hit
    Collide,    ///< triggers are hit like solid colliders
};

/// One hit of a query. The pointers are valid for the rest of the frame; keep a Ref to hold on.
struct RaycastHit {
    Vec3 point{0};       ///< world point of the hit
    Vec3 normal{0};      ///< surface normal at the point, unit length, facing the query
    float distance = 0;  ///< metres along the query from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the collider's body, or null
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

/// One contact point of a collision.
struct ContactPoint {
    Vec3 point{0};         ///< world point between the two surfaces
    Vec3 normal{0};        ///< unit normal pointing from the other collider towards this one
    float separation = 0;  ///< metres; negative while the shapes overlap
};

/// What OnCollisionEnter receives: the other collider and how they met. Valid during the call.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or null
    GameObject* gameObject = nullptr;  ///< the other collider's object
    std::vector<ContactPoint> contacts;
    /// This collider's body velocity minus the other's, just before the step, m/s.
    Vec3 relativeVelocity{0};
    /// Total impulse the solver applied along the normals this step, newton seconds.
    Vec3 impulse{0};
};

/// A joint between two bodies: a generational handle, null when zero. Physics::HasJoint tells
/// whether the joint still exists (it goes when removed or when one of its bodies leaves).
struct JointId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(const JointId&, const JointId&) = default;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Every layer except "Ignore Raycast": what a ray sees unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << layers::IgnoreRaycast);
    static constexpr int AllLayers = ~0;
    /// Queries longer than this are cut to it, metres.
    static constexpr float kMaxQueryDistance = 100000.0f;

    /// Applies a configuration to every scene's world, now and later.
    static void Setup(const PhysicsConfig& config = {});
    /// Back to the default configuration, layer names and collision matrix.
    static void Shutdown();
    static const PhysicsConfig& config();
    static Vec3 gravity() { return config().gravity; }
    static void SetGravity(const Vec3& g);

    // ---- Layers ----
    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name) { return LayerMask::NameToLayer(name); }
    /// The name of a layer, or "".
    static std::string LayerToName(int layer) { return LayerMask::LayerToName(layer); }
    /// Names (or renames) a layer; false with an error for a bad index, an empty name, or a
    /// name another layer already has.
    static bool SetLayerName(int layer, std::string name);
    /// Whether objects on layers a and b touch (contacts and triggers). = true for every pair
    static void SetLayerCollision(int a, int b, bool collides);
    static bool GetLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        SetLayerCollision(a, b, !ignore);
    }

    // ---- Queries (on the current scene) ----
    /// The nearest collider along the ray within maxDistance on the mask's layers. A zero
    /// direction, a negative or NaN distance hit nothing.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider a capsule touches when swept from its place along direction for
    /// maxDistance, nearest first. point1 and point2 are the centres of its two end spheres.
    /// Colliders that already overlap the capsule at its start come first, at distance 0, with
    /// the normal facing against the sweep.
    static std::vector<RaycastHit> CapsuleCastAll(
        const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider overlapping a sphere.
    static std::vector<Collider*> OverlapSphere(
        const Vec3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Moves every collider whose Transform changed into place now (queries do it themselves
    /// unless autoSyncTransforms is off).
    static void SyncTransforms();

    // ---- Joints (bodies of the current scene, both in the world) ----
    /// A ball joint with a cone limit. The twist axis runs through the pivot (world space);
    /// swing1 is the cone's half angle for turns about worldSwing1Axis (made square to the
    /// twist axis; zero: the world's X axis, or any axis across when that is parallel), swing2
    /// about the third axis, twist the turn about the twist axis either way, all degrees. The
    /// joint's frame is fixed in both bodies as they are now, which is the cone's centre.
    /// Invalid handle (with an error) for bad bodies or axes.
    static JointId AddConeTwist(Rigidbody& a, Rigidbody& b, const Vec3& worldPivot,
                                const Vec3& worldTwistAxis, float swing1Degrees,
                                float swing2Degrees, float twistDegrees,
                                const Vec3& worldSwing1Axis = Vec3(0));
    /// A hinge about worldAxis through worldPivot. The angle is b's turn relative to a about
    /// the axis, positive as glm::angleAxis(+angle, worldAxis) turns (0 as the bodies are now),
    /// limited to [minDegrees, maxDegrees].
    static JointId AddHinge(Rigidbody& a, Rigidbody& b, const Vec3& worldPivot,
                            const Vec3& worldAxis, float minDegrees, float maxDegrees);
    /// Removes a joint; unknown or stale handles are ignored.
    static void RemoveJoint(JointId joint);
    /// Whether the joint still exists.
    static bool HasJoint(JointId joint);
    /// The hinge's current angle in degrees (0 for anything but a live hinge).
    static float HingeAngle(JointId joint);
    /// Number of live joints in the current scene.
    static int JointCount();
};

}  // namespace engine
