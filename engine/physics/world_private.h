#pragma once
// Private to engine/physics: the Bullet side. Nothing outside this folder includes it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"

namespace engine::detail {

/// Pairs closer than this count as touching for contact events, metres.
constexpr float kContactOffset = 0.01f;
/// Broadphase bits: every object is in kObjectGroup; queries use their own bit.
constexpr int kObjectGroup = 1 << 0;
constexpr int kQueryGroup = 1 << 1;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
/// The shortest rotation turning unit vector a onto unit vector b.
inline Quat FromTo(const Vec3& a, const Vec3& b) {
    float d = glm::dot(a, b);
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

/// What every Bullet object of ours carries as its user pointer.
struct PhysObject {
    Collider* collider = nullptr;  ///< a collider with an object of its own (null for a body)
    Rigidbody* body = nullptr;     ///< a body (null for a collider of its own)
    GameObject* go = nullptr;
    int layer = 0;
    int ignoreGroup = 0;
    bool trigger = false;
    bool dynamic = false;  ///< a body that is not kinematic
};

inline const PhysObject* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysObject*>(o->getUserPointer()) : nullptr;
}

struct ColliderState {
    PhysicsWorld* world = nullptr;
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  ///< only while not attached to a body
    PhysObject info;
    Mat4 last{0.0f};            ///< the world matrix the object was last placed from
    Rigidbody* body = nullptr;  ///< the body whose compound holds the shape
    bool shapeDirty = true;
    bool readd = false;
    size_t slot = 0;  ///< index in PhysicsWorld::colliders_
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    PhysObject info;
    std::vector<Collider*> colliders;  ///< in the compound's child order
    Vec3 com{0};  ///< centre of mass from the object's origin, object axes, scaled
    Vec3 lastScale{1};
    Mat4 last{0.0f};  ///< the world matrix the body was last placed from
    btTransform lastWritten;
    Vec3 preStepVelocity{0};
    // Interpolation (RigidbodyInterpolation::Interpolate): the body's pose (centre of mass)
    // before and after the last step, and whether the Transform shows `stepTo` itself.
    btTransform stepFrom, stepTo;
    bool interpolated = false;  ///< stepFrom and stepTo hold a step to draw across
    bool drawnAtTo = true;
    bool shapeDirty = true;
    bool readd = false;
    size_t slot = 0;
};

/// One scene's Bullet world.
class PhysicsWorld {
public:
    /// The scene's world, or null.
    static PhysicsWorld* Get(const Scene* scene);
    static PhysicsWorld* GetOrCreate(Scene* scene);
    /// Calls fn on every live world.
    template <typename Fn>
    static void ForEach(Fn&& fn) {
        for (auto& [scene, world] : Registry()) fn(*world);
    }

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& c);
    /// May free this world (when it was the last member): touch nothing after it.
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    /// May free this world, as RemoveCollider.
    void RemoveBody(Rigidbody& b);
    /// Mass, kinematic switch, gravity, drag or sleep thresholds changed.
    void BodySettingsChanged(Rigidbody& b);

    /// Moves into place every collider and body whose Transform changed and rebuilds changed
    /// shapes. `full` (before a step) also takes layer changes, which decide pairs; queries
    /// read layers live and need not.
    void Sync(bool full = false);
    /// One fixed step: sync, simulate, write bodies back, send events.
    void Step(float dt);
    /// Places interpolated bodies' Transforms between their last two step poses, `fraction`
    /// (0..1) of the way; a Transform that something else moved since is left alone.
    void Interpolate(float fraction);
    void ApplyConfig();

    btDiscreteDynamicsWorld& bt() { return *world_; }
    Scene* scene() const { return scene_; }
    /// The collider a hit on `object` (child `index` of a body's compound) belongs to.
    static Collider* ColliderOf(const btCollisionObject* object, int index);
    static BodyState* BodyStateOf(const Rigidbody& b) { return b.state_.get(); }
    static ColliderState* ColliderStateOf(const Collider& c) { return c.state_.get(); }

    // Joints.
    JointId AddJoint(std::unique_ptr<btTypedConstraint> c, Rigidbody& a, Rigidbody& b, bool hinge);
    btTypedConstraint* FindJoint(JointId id, bool* hinge = nullptr) const;
    void RemoveJoint(JointId id);
    int JointCount() const;

private:
    using Registry_t = std::unordered_map<const Scene*, std::unique_ptr<PhysicsWorld>>;
    static Registry_t& Registry();
    static void StepScene(Scene* scene);

    struct PairKey {
        uint64_t a = 0, b = 0;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct PairEntry {
        Ref<Collider> a, b;
        std::vector<ContactPoint> contacts;  ///< oriented for a (normals from b towards a)
        Vec3 impulse{0};                     ///< on a
    };
    using PairMap = std::unordered_map<PairKey, PairEntry, PairHash>;
    struct Event {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        PairEntry pair;
    };
    /// What Sync checks for each body and each collider, kept dense so that the check of an
    /// unchanged scene is one pass over this array and the Transforms.
    /// The matrix each one was last placed from lives in its state (ColliderState::last,
    /// BodyState::last), which a pass over unmoved ones never needs to touch.
    struct Watch {
        Transform* transform = nullptr;   ///< null for a collider that moves with its body
        uint64_t version = ~uint64_t(0);  ///< the Transform's version when it was last taken
        bool attention = true;            ///< a shape, setting or layer change waits
    };
    struct JointSlot {
        uint32_t generation = 0;
        std::unique_ptr<btTypedConstraint> constraint;
        Rigidbody* a = nullptr;
        Rigidbody* b = nullptr;
        bool hinge = false;
    };

    static PairKey KeyOf(Collider* a, Collider* b, bool& swapped);
    void MaybeFree();
    bool Empty() const { return colliders_.empty() && bodies_.empty(); }
    void MakeStandalone(Collider& c);
    void PlaceStandalone(Collider& c, const Mat4& m);
    void SyncCollider(Collider& c, const Mat4& m);
    void SyncBody(Rigidbody& b, const Mat4& m);
    void RebuildBody(Rigidbody& b);
    void PlaceBody(Rigidbody& b, const Mat4& m);
    void ApplyBodySettings(Rigidbody& b);
    void Readd(btCollisionObject* o, bool isBody, bool staticSolid);
    void WriteBack();
    void CollectEvents(std::vector<Event>& events);
    void Dispatch(std::vector<Event>& events);
    void ForgetPairs(Collider& c);
    void RemoveJointsOf(Rigidbody& b);

    Scene* scene_;
    int systemId_ = 0;
    int interpolationSystemId_ = 0;
    int depth_ = 0;  // > 0 while stepping or dispatching: the world is not freed then
    uint64_t matrixEpoch_ = 0;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Watch& WatchOf(Collider& c) { return colliderWatch_[c.state_->slot]; }
    Watch& WatchOf(Rigidbody& b) { return bodyWatch_[b.state_->slot]; }
    /// Flags a watch for the next Sync, which otherwise skips its pass when no Transform moved.
    void Attend(Watch& w) {
        w.attention = true;
        attentionPending_ = true;
    }
    /// Remembers the matrix the world took from a Transform, and the Transform's version.
    static void Took(Watch& w, Mat4& last, const Transform& t, const Mat4& m) {
        last = m;
        w.version = t.version();
    }

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Watch> colliderWatch_;  // aligned with colliders_
    std::vector<Watch> bodyWatch_;      // aligned with bodies_
    // Transform::changeCount() when the last Sync ended, and whether a watch wants attention
    // since: with neither moved, Sync has nothing to look at.
    uint64_t syncedChanges_ = ~uint64_t(0);
    bool attentionPending_ = true;
    // Slots of the colliders with an object of their own (the ones Sync looks at), found again
    // after colliders come, go or join a body.
    std::vector<uint32_t> standalone_;
    bool standaloneChanged_ = true;
    void FindStandalone();
    std::vector<JointSlot> joints_;
    std::vector<uint32_t> freeJoints_;
    PairMap triggers_, contacts_;  // pairs touching after the last step
    int triggerCount_ = 0;         // trigger colliders in the world
};

/// Whether the two objects may touch at all (layers, ignore groups, something that reacts).
bool PairAllowed(const PhysObject* a, const PhysObject* b);
/// The layer matrix's change counter: worlds refresh their pairs when it moves.
uint64_t LayerMatrixEpoch();
/// Back to the built-in layer names and a matrix where every pair touches.
void ResetLayers();
/// The share of velocity Bullet keeps out per second for a Unity-style drag value.
float DragToDamping(float drag, float fixedStep);
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d);

}  // namespace engine::detail
