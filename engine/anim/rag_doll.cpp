#include "engine/anim/rag_doll.h"

#include <atomic>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct PartSpec {
    HumanoidBone bone;
    Vec3 center;  ///< in bone axes, fractions of the height
    float radius;
    float height;  ///< total length, caps included
    int direction;
    float massShare;
};

// Sized as fractions of the height: for a 1.75 m figure these are the capsules of the
// reference person (head r 0.11 m, torso r 0.17 m, thighs r 0.075 m, ...).
constexpr PartSpec kPartSpecs[] = {
    {HumanoidBone::Pelvis, {0, 0, 0}, 0.0686f, 0.206f, 0, 0.14f},
    {HumanoidBone::Spine, {0, 0.168f, 0}, 0.0971f, 0.343f, 1, 0.30f},
    {HumanoidBone::Head, {0, 0.0806f, 0}, 0.0629f, 0.16f, 1, 0.08f},
    {HumanoidBone::UpperArm_L, {0, -0.085f, 0}, 0.0286f, 0.171f, 1, 0.03f},
    {HumanoidBone::LowerArm_L, {0, -0.081f, 0}, 0.0257f, 0.166f, 1, 0.025f},
    {HumanoidBone::UpperArm_R, {0, -0.085f, 0}, 0.0286f, 0.171f, 1, 0.03f},
    {HumanoidBone::LowerArm_R, {0, -0.081f, 0}, 0.0257f, 0.166f, 1, 0.025f},
    {HumanoidBone::UpperLeg_L, {0, -0.137f, 0}, 0.0429f, 0.246f, 1, 0.11f},
    {HumanoidBone::LowerLeg_L, {0, -0.12f, 0}, 0.0343f, 0.24f, 1, 0.07f},
    {HumanoidBone::UpperLeg_R, {0, -0.137f, 0}, 0.0429f, 0.246f, 1, 0.11f},
    {HumanoidBone::LowerLeg_R, {0, -0.12f, 0}, 0.0343f, 0.24f, 1, 0.07f},
};

enum class JointKind { Cone, Hinge };
struct JointSpec {
    HumanoidBone parent, child;
    JointKind kind;
    float a, b, c;  ///< cone: forward swing, side swing, twist; hinge: min, max (degrees of bend)
};

// Knees bend the shin back (a positive turn about the figure's right), elbows the forearm
// forward (a negative one).
constexpr JointSpec kJointSpecs[] = {
    {HumanoidBone::Pelvis, HumanoidBone::Spine, JointKind::Cone, 30, 20, 20},
    {HumanoidBone::Spine, HumanoidBone::Head, JointKind::Cone, 40, 30, 45},
    {HumanoidBone::Spine, HumanoidBone::UpperArm_L, JointKind::Cone, 80, 70, 40},
    {HumanoidBone::Spine, HumanoidBone::UpperArm_R, JointKind::Cone, 80, 70, 40},
    {HumanoidBone::UpperArm_L, HumanoidBone::LowerArm_L, JointKind::Hinge, -140, 0, 0},
    {HumanoidBone::UpperArm_R, HumanoidBone::LowerArm_R, JointKind::Hinge, -140, 0, 0},
    {HumanoidBone::Pelvis, HumanoidBone::UpperLeg_L, JointKind::Cone, 70, 35, 20},
    {HumanoidBone::Pelvis, HumanoidBone::UpperLeg_R, JointKind::Cone, 70, 35, 20},
    {HumanoidBone::UpperLeg_L, HumanoidBone::LowerLeg_L, JointKind::Hinge, 0, 140, 0},
    {HumanoidBone::UpperLeg_R, HumanoidBone::LowerLeg_R, JointKind::Hinge, 0, 140, 0},
};

/// The most a part keeps of the animation's motion when the figure falls, m/s and rad/s.
constexpr float kMaxInheritedSpeed = 8;
constexpr float kMaxInheritedSpin = 15;

int NextIgnoreGroup() {
    static std::atomic<int> next{1};
    return next++;
}

/// The signed turn of `q` about unit axis `axis`, degrees (its twist part).
float TurnAbout(const Quat& q, const Vec3& axis) {
    float along = glm::dot(Vec3(q.x, q.y, q.z), axis);
    return glm::degrees(2 * std::atan2(along, q.w));
}

}  // namespace

bool RagDoll::Build(const HumanoidRig& rig, const RagDollConfig& config) {
    if (built_) {
        Log::Error(DebugName(), ": Build: the rag doll is already built");
        return false;
    }
    if (!rig.IsValid()) {
        Log::Error(DebugName(), ": Build needs a rig whose bones all exist");
        return false;
    }
    rig_ = rig;
    config_ = config;
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        restPosition_[size_t(i)] = rig.bones[size_t(i)]->localPosition();
        restRotation_[size_t(i)] = rig.bones[size_t(i)]->localRotation();
    }
    if (!(config_.totalMass > 0)) {
        Log::Error(DebugName(), ": total mass must be > 0 kg, got ", config.totalMass,
                   "; using 70");
        config_.totalMass = 70;
    }
    float shares = 0;
    for (const PartSpec& p : kPartSpecs) shares += p.massShare;
    const float h = rig.height;
    const int group = NextIgnoreGroup();
    for (const PartSpec& p : kPartSpecs) {
        GameObject* go = rig.bone(p.bone)->gameObject();
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(p.radius * h);
        cap->SetHeight(p.height * h);
        cap->SetCenter(p.center * h);
        cap->SetDirection(p.direction);
        // The parts overlap where they meet; they must not push each other apart.
        cap->SetIgnoreGroup(group);
        // Capsules lying on the ground would otherwise roll on slowly for ever.
        cap->SetRollingFriction(config_.rollingFriction);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(config_.totalMass * p.massShare / shares);
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        // Once it falls the figure moves at the physics rate; drawn interpolated it falls
        // smoothly at any frame rate.
        rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        bodies_[size_t(p.bone)] = rb;
        capsules_[size_t(p.bone)] = cap;
    }
    SetLayer(config_.layer);
    built_ = true;
    return true;
}

void RagDoll::SetLayer(int layer) {
    config_.layer = layer;
    for (const auto& b : rig_.bones)
        if (Transform* t = b.Get()) t->gameObject()->SetLayer(layer);
}

std::optional<HumanoidBone> RagDoll::BoneOf(const Collider* collider) const {
    if (!collider) return std::nullopt;
    for (HumanoidBone b : kParts)
        if (capsules_[size_t(b)].Get() == collider) return b;
    return std::nullopt;
}

Rigidbody* RagDoll::body(HumanoidBone b) const {
    return bodies_[size_t(b)].Get();
}
CapsuleCollider* RagDoll::capsule(HumanoidBone b) const {
    return capsules_[size_t(b)].Get();
}

int RagDoll::jointCount() const {
    int n = 0;
    for (JointId j : joints_)
        if (Physics::HasJoint(j)) ++n;
    return n;
}

void RagDoll::FixedUpdate() {
    if (!built_ || activated_) return;
    for (HumanoidBone b : kParts)
        if (Rigidbody* rb = body(b); rb && rb->useGravity()) {
            Activate();
            return;
        }
}

void RagDoll::Activate() {
    if (!built_ || activated_) return;
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning(DebugName(), ": Activate on an inactive figure does nothing");
        return;
    }
    Animator* animator = gameObject()->GetComponent<Animator>();
    if (!animator && rig_.root) animator = rig_.root->gameObject()->GetComponent<Animator>();
    if (animator) animator->SetEnabled(false);
    // The parts take the pose the animation left them in before the joints fix their frames.
    Physics::SyncTransforms();
    for (HumanoidBone b : kParts) {
        Rigidbody* rb = body(b);
        if (!rb) continue;
        rb->SetDrag(config_.drag);
        rb->SetAngularDrag(config_.angularDrag);
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        // A part keeps the speed the animation gave it, but a figure teleported just before
        // (a spawn, a warp) would carry that jump as speed and fly off.
        Vec3 v = rb->velocity(), w = rb->angularVelocity();
        if (glm::length(v) > kMaxInheritedSpeed)
            rb->SetVelocity(glm::normalize(v) * kMaxInheritedSpeed);
        if (glm::length(w) > kMaxInheritedSpin)
            rb->SetAngularVelocity(glm::normalize(w) * kMaxInheritedSpin);
    }
    MakeJoints();
    activated_ = true;
}

void RagDoll::MakeJoints() {
    for (const JointSpec& j : kJointSpecs) {
        Rigidbody* parent = body(j.parent);
        Rigidbody* child = body(j.child);
        if (!parent || !child || !parent->inWorld() || !child->inWorld()) continue;
        Transform* pt = parent->transform();
        Transform* ct = child->transform();
        const Vec3 pivot = ct->position();
        const Vec3 right = pt->rotation() * Vec3(1, 0, 0);
        JointId id;
        if (j.kind == JointKind::Cone) {
            id = Physics::AddConeTwist(*parent, *child, pivot,
                                       ct->rotation() * HumanoidRig::RestAxis(j.child), j.a, j.b,
                                       j.c, right);
        } else {
            // A hinge's angle counts from the pose it is made in: shift the limits by the bend
            // the joint already has.
            Quat rel = glm::inverse(pt->rotation()) * ct->rotation();
            float bent = TurnAbout(rel, Vec3(1, 0, 0));
            id = Physics::AddHinge(*parent, *child, pivot, right, j.a - bent, j.b - bent);
        }
        if (id.IsValid()) joints_.push_back(id);
    }
}

void RagDoll::Deactivate() {
    if (!built_ || !activated_) return;
    for (JointId j : joints_) Physics::RemoveJoint(j);
    joints_.clear();
    for (HumanoidBone b : kParts) {
        Rigidbody* rb = body(b);
        if (!rb) continue;
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
    }
    // The fall moved every bone; back to the rest offsets, the animator poses the rest.
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        Transform* t = rig_.bones[size_t(i)].Get();
        if (!t) continue;
        t->SetLocalPosition(restPosition_[size_t(i)]);
        t->SetLocalRotation(restRotation_[size_t(i)]);
    }
    Animator* animator = gameObject()->GetComponent<Animator>();
    if (!animator && rig_.root) animator = rig_.root->gameObject()->GetComponent<Animator>();
    if (animator) animator->SetEnabled(true);
    activated_ = false;
}

}  // namespace engine
