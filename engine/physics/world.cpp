#include "engine/physics/world_private.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {
namespace detail {
namespace {

PhysicsConfig& Config() {
    static PhysicsConfig c;
    return c;
}

// Pairs are kept only where something can happen: a trigger or a moving body on layers that
// touch. Checked when Bullet finds a pair, and again before each narrow phase so that a change
// of layer, matrix or kinematic switch takes effect at once.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return PairAllowed(InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                           InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }
};

constexpr int kContactPoolSize = 256;

struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(InfoOf(a), InfoOf(b));
    }
};

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

btTransform PoseOf(const Transform& t, const Mat4& m, const Vec3& offset) {
    Quat r = t.rotation();
    Vec3 p = Vec3(m[3]) + r * offset;
    return btTransform(ToBt(r), ToBt(p));
}

float Volume(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            return 8 * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
        case ShapeDesc::Kind::Sphere:
            return 4.18879f * d.radius * d.radius * d.radius;
        case ShapeDesc::Kind::Capsule: {
            float cyl = std::max(0.0f, d.height - 2 * d.radius);
            return 4.18879f * d.radius * d.radius * d.radius + 3.14159f * d.radius * d.radius * cyl;
        }
    }
    return 0;
}

/// Brings an object's broadphase box up to date after a move. Bullet keeps a moving object in
/// a box grown around it (and ahead of it) and re-sorts its tree only once the object leaves
/// that box; while the new bounds still lie inside, asking it costs several times this check.
/// Dynamic bodies are left to Bullet, whose step sets their boxes anyway.
void UpdateBounds(btCollisionWorld& world, btCollisionObject& o) {
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    if (proxy && proxy->leaf && o.isStaticOrKinematicObject()) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        // Bullet pads the bounds by the contact threshold before it stores them.
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
        if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo - pad, hi + pad))) return;
    }
    world.updateSingleAabb(&o);
}

/// What Bullet's step records of a kinematic body: the velocities that took it from its pose at
/// the last step to this one. The same sums as Bullet's, but the turn is worked out only when
/// the body turned (a walker mostly does not): that part costs a matrix inverse.
void SaveKinematicState(btRigidBody& rb, float dt) {
    if (!rb.isKinematicObject() || dt <= 0) return;
    const btTransform& from = rb.getInterpolationWorldTransform();
    const btTransform& to = rb.getWorldTransform();
    const btVector3 linear = (to.getOrigin() - from.getOrigin()) / dt;
    btVector3 angular(0, 0, 0);
    if (!(to.getBasis() == from.getBasis())) {
        btVector3 axis;
        btScalar angle;
        btTransformUtil::calculateDiffAxisAngle(from, to, axis, angle);
        angular = axis * (angle / dt);
    }
    rb.setLinearVelocity(linear);
    rb.setAngularVelocity(angular);
    rb.setInterpolationLinearVelocity(linear);
    rb.setInterpolationAngularVelocity(angular);
    rb.setInterpolationWorldTransform(to);
}

/// A Bullet object takes the surface of its collider (a body: of its first collider).
void ApplySurface(btCollisionObject& o, const Collider* c) {
    o.setFriction(c ? c->friction() : 0.6f);
    o.setRollingFriction(c ? c->rollingFriction() : 0.0f);
    o.setSpinningFriction(c ? c->rollingFriction() : 0.0f);
    o.setRestitution(c ? c->bounciness() : 0.0f);
}

}  // namespace

float DragToDamping(float drag, float fixedStep) {
    // Bullet keeps (1 - damping)^dt of the velocity; the drag rule keeps 1 / (1 + drag * dt) per
    // step. Matching them at the fixed step gives the same slowing.
    if (drag <= 0 || fixedStep <= 0) return 0;
    float keptPerStep = 1.0f / (1.0f + drag * fixedStep);
    return std::clamp(1.0f - std::pow(keptPerStep, 1.0f / fixedStep), 0.0f, 1.0f);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d) {
    constexpr float kMin = 1e-4f;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vec3 h = glm::max(d.halfExtents, Vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Bullet's margin sits inside the box; keep it small against thin boxes.
            box->setMargin(std::min(0.04f, 0.25f * std::min(h.x, std::min(h.y, h.z))));
            return box;
        }
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.radius, kMin));
        case ShapeDesc::Kind::Capsule: {
            float r = std::max(d.radius, kMin);
            float cyl = d.height - 2 * r;
            if (cyl <= kMin) return std::make_unique<btSphereShape>(r);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
    }
    return nullptr;
}

// ---- Registry ----

PhysicsWorld::Registry_t& PhysicsWorld::Registry() {
    static Registry_t r;
    return r;
}

PhysicsWorld* PhysicsWorld::Get(const Scene* scene) {
    auto& r = Registry();
    auto it = r.find(scene);
    return it == r.end() ? nullptr : it->second.get();
}

PhysicsWorld* PhysicsWorld::GetOrCreate(Scene* scene) {
    if (PhysicsWorld* w = Get(scene)) return w;
    auto w = std::make_unique<PhysicsWorld>(scene);
    PhysicsWorld* raw = w.get();
    Registry()[scene] = std::move(w);
    return raw;
}

void PhysicsWorld::StepScene(Scene* scene) {
    PhysicsWorld* w = Get(scene);
    if (!w) return;
    w->Step(Time::fixedDeltaTime());
    w->MaybeFree();
}

void PhysicsWorld::MaybeFree() {
    if (depth_ == 0 && Empty()) Registry().erase(scene_);  // deletes this
}

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene) {
    // Bullet's pools of contact manifolds and collision algorithms start at 4096 each (4.4 MB);
    // a city's contacts fit in a few hundred, and past its pool Bullet allocates each one.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // A moving object's box in the broadphase reaches a little ahead of it (half its size per
    // unit), so that an object walking a step a frame is re-sorted in the tree every few frames
    // instead of every other one.
    broadphase->setVelocityPrediction(0.5f);
    broadphase_ = std::move(broadphase);
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    // Objects that did not move keep their bounds; Sync refreshes the ones that did.
    world_->setForceUpdateAllAabbs(false);
    matrixEpoch_ = LayerMatrixEpoch();
    ApplyConfig();
    systemId_ = scene->AddSystem(FramePhase::FixedStep, [scene] { StepScene(scene); });
    // After the frame's steps and before Update: what Update reads and what is drawn is the
    // interpolated pose.
    interpolationSystemId_ = scene->AddSystem(FramePhase::BeforeUpdate, [scene] {
        if (PhysicsWorld* w = Get(scene)) w->Interpolate(scene->fixedStepFraction());
    });
}

PhysicsWorld::~PhysicsWorld() {
    scene_->RemoveSystem(systemId_);
    scene_->RemoveSystem(interpolationSystemId_);
    // Normally empty by now; anything left is let go so that nothing points at this world.
    for (auto& j : joints_)
        if (j.constraint) world_->removeConstraint(j.constraint.get());
    joints_.clear();
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) {
        world_->removeRigidBody(b->state_->rb.get());
        b->state_.reset();
    }
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        ColliderState& s = *c->state_;
        if (s.object) world_->removeCollisionObject(s.object.get());
        c->state_.reset();
    }
}

void PhysicsWorld::ApplyConfig() {
    const PhysicsConfig& c = Config();
    world_->setGravity(ToBt(c.gravity));
    world_->getSolverInfo().m_numIterations = std::clamp(c.solverIterations, 1, 100);
    for (Rigidbody* b : bodies_) ApplyBodySettings(*b);
}

// ---- Colliders ----

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.state_) return;
    c.state_ = std::make_unique<ColliderState>();
    ColliderState& s = *c.state_;
    s.world = this;
    s.slot = colliders_.size();
    colliders_.push_back(&c);
    standaloneChanged_ = true;
    colliderWatch_.push_back({});
    s.info.collider = &c;
    s.info.go = c.gameObject();
    s.info.layer = c.gameObject()->layer();
    s.info.trigger = c.isTrigger();
    s.info.ignoreGroup = c.ignoreGroup();
    if (c.isTrigger()) ++triggerCount_;
    if (!c.isTrigger()) {
        Rigidbody* rb = c.gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->state_ && rb->state_->world == this) {
            s.body = rb;
            WatchOf(c).transform = nullptr;
            rb->state_->colliders.push_back(&c);
            RebuildBody(*rb);
            return;
        }
    }
    MakeStandalone(c);
}

void PhysicsWorld::MakeStandalone(Collider& c) {
    ColliderState& s = *c.state_;
    s.body = nullptr;
    s.info.collider = &c;
    s.info.body = nullptr;
    s.info.dynamic = false;
    s.info.trigger = c.isTrigger();
    s.desc = c.Describe(c.transform()->lossyScale());
    s.shape = MakeShape(s.desc);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserPointer(&s.info);
    ApplySurface(*s.object, &c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // Solid static colliders rest; triggers stay awake so that they see other resting things.
    s.object->forceActivationState(s.info.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const Mat4& m = c.transform()->localToWorldMatrix();
    Watch& w = WatchOf(c);
    w.transform = c.transform();
    standaloneChanged_ = true;
    Took(w, s.last, *c.transform(), m);
    w.attention = false;
    s.object->setWorldTransform(PoseOf(*c.transform(), m, s.desc.center));
    world_->addCollisionObject(s.object.get(), kObjectGroup, btBroadphaseProxy::AllFilter);
    s.shapeDirty = false;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.state_) return;
    ColliderState& s = *c.state_;
    if (s.body) {
        auto& list = s.body->state_->colliders;
        std::erase(list, &c);
        Rigidbody* body = s.body;
        s.body = nullptr;
        RebuildBody(*body);  // drops the shape from the compound before it is freed
    } else if (s.object) {
        world_->removeCollisionObject(s.object.get());
    }
    ForgetPairs(c);
    if (s.info.trigger) --triggerCount_;
    standaloneChanged_ = true;  // slots move
    Collider* last = colliders_.back();
    colliders_[s.slot] = last;
    colliderWatch_[s.slot] = colliderWatch_.back();
    last->state_->slot = s.slot;
    colliders_.pop_back();
    colliderWatch_.pop_back();
    c.state_.reset();
    MaybeFree();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderState& s = *c.state_;
    s.shapeDirty = true;
    s.info.ignoreGroup = c.ignoreGroup();
    if (s.body) {
        s.body->state_->shapeDirty = true;
        Attend(WatchOf(*s.body));
    }
    s.readd = true;  // ignore groups decide pairs
    Attend(WatchOf(c));
}

void PhysicsWorld::PlaceStandalone(Collider& c, const Mat4& m) {
    ColliderState& s = *c.state_;
    s.object->setWorldTransform(PoseOf(*c.transform(), m, s.desc.center));
    Took(WatchOf(c), s.last, *c.transform(), m);
    UpdateBounds(*world_, *s.object);
}

void PhysicsWorld::SyncCollider(Collider& c, const Mat4& m) {
    ColliderState& s = *c.state_;
    if (s.body) return;  // moves with its body
    Transform& t = *c.transform();
    const bool moved = m != s.last;
    if (moved || s.shapeDirty) {
        ShapeDesc d = c.Describe(t.lossyScale());
        if (!(d == s.desc)) {
            bool sameShape = d.kind == s.desc.kind && d.halfExtents == s.desc.halfExtents &&
                             d.radius == s.desc.radius && d.height == s.desc.height &&
                             d.axis == s.desc.axis;
            s.desc = d;
            if (!sameShape) {
                s.shape = MakeShape(d);
                s.object->setCollisionShape(s.shape.get());
                s.readd = true;
            }
        }
        ApplySurface(*s.object, &c);
        s.shapeDirty = false;
        PlaceStandalone(c, m);
    }
    if (s.readd) {
        Readd(s.object.get(), false, !s.info.trigger);
        s.readd = false;
    }
    WatchOf(c).attention = false;
}

void PhysicsWorld::Readd(btCollisionObject* o, bool isBody, bool staticSolid) {
    // A new broadphase proxy makes Bullet look for pairs again under the current rules.
    if (isBody) {
        auto* rb = static_cast<btRigidBody*>(o);
        world_->removeRigidBody(rb);
        world_->addRigidBody(rb, kObjectGroup, btBroadphaseProxy::AllFilter);
    } else {
        world_->removeCollisionObject(o);
        world_->addCollisionObject(o, kObjectGroup, btBroadphaseProxy::AllFilter);
        if (staticSolid) o->forceActivationState(ISLAND_SLEEPING);
    }
}

// ---- Bodies ----

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.state_) return;
    b.state_ = std::make_unique<BodyState>();
    BodyState& s = *b.state_;
    s.world = this;
    s.slot = bodies_.size();
    bodies_.push_back(&b);
    bodyWatch_.push_back({.transform = b.transform(), .attention = false});
    s.info.body = &b;
    s.info.go = b.gameObject();
    s.info.layer = b.gameObject()->layer();
    s.info.dynamic = !b.isKinematic();
    s.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(b.mass(), nullptr, s.compound.get());
    s.rb = std::make_unique<btRigidBody>(ci);
    s.rb->setUserPointer(&s.info);
    s.rb->setFlags(s.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Solid colliders of the object that stood on their own now move with the body.
    for (Collider* c : b.gameObject()->GetComponents<Collider>()) {
        ColliderState* cs = c->state_.get();
        if (!cs || cs->world != this || c->isTrigger() || cs->body) continue;
        if (cs->object) world_->removeCollisionObject(cs->object.get());
        cs->object.reset();
        cs->body = &b;
        WatchOf(*c).transform = nullptr;
        standaloneChanged_ = true;
        ForgetPairs(*c);
        s.colliders.push_back(c);
    }
    s.lastScale = b.transform()->lossyScale();
    RebuildBody(b);
    ApplyBodySettings(b);
    if (!b.isKinematic()) {
        s.rb->setLinearVelocity(ToBt(b.pendingVelocity_));
        s.rb->setAngularVelocity(ToBt(b.pendingAngular_));
    }
    world_->addRigidBody(s.rb.get(), kObjectGroup, btBroadphaseProxy::AllFilter);
    s.lastWritten = s.rb->getWorldTransform();
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.state_) return;
    BodyState& s = *b.state_;
    RemoveJointsOf(b);
    b.pendingVelocity_ = ToVec(s.rb->getLinearVelocity());
    b.pendingAngular_ = ToVec(s.rb->getAngularVelocity());
    world_->removeRigidBody(s.rb.get());
    while (s.compound->getNumChildShapes() > 0)
        s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    std::vector<Collider*> orphans = std::move(s.colliders);
    Rigidbody* last = bodies_.back();
    bodies_[s.slot] = last;
    bodyWatch_[s.slot] = bodyWatch_.back();
    last->state_->slot = s.slot;
    bodies_.pop_back();
    bodyWatch_.pop_back();
    b.state_.reset();
    // Its colliders stay in the world on their own.
    for (Collider* c : orphans) {
        ForgetPairs(*c);
        MakeStandalone(*c);
    }
    MaybeFree();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& b) {
    BodyState& s = *b.state_;
    const bool wasDynamic = s.info.dynamic;
    ApplyBodySettings(b);
    if (wasDynamic != s.info.dynamic) {
        // Kinematic bodies ignore static colliders; a dynamic one must find those pairs now.
        PlaceBody(b, b.transform()->localToWorldMatrix());  // from the Transform as it is now
        Readd(s.rb.get(), true, false);
    }
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b) {
    BodyState& s = *b.state_;
    btRigidBody& rb = *s.rb;
    const bool kinematic = b.isKinematic();
    s.info.dynamic = !kinematic;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (rb.getCollisionShape() != s.compound.get())
            rb.getCollisionShape()->calculateLocalInertia(b.mass(), inertia);
        else if (s.compound->getNumChildShapes() > 0)
            s.compound->calculateLocalInertia(b.mass(), inertia);  // from the compound's bounds
        else
            inertia = btVector3(1, 1, 1) * (0.1f * b.mass());
        rb.setMassProps(b.mass(), inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    const PhysicsConfig& c = Config();
    rb.setGravity(b.useGravity() && !kinematic ? ToBt(c.gravity) : btVector3(0, 0, 0));
    const float step = Time::fixedDeltaTime();
    rb.setDamping(DragToDamping(b.drag(), step), DragToDamping(b.angularDrag(), step));
    rb.setSleepingThresholds(b.sleepLinear_, b.sleepAngular_);
    if (!kinematic && b.useGravity()) rb.activate(true);  // a sleeping body must feel new gravity
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    BodyState& s = *b.state_;
    btCompoundShape& comp = *s.compound;
    while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    const Vec3 scale = b.transform()->lossyScale();
    s.lastScale = scale;
    // The centre of mass is the volume centre of the colliders: the body's frame sits there so
    // that gravity and spin act where they should (a limb hangs from its joint, not its middle).
    Vec3 com(0);
    float volume = 0;
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->state_;
        ShapeDesc d = c->Describe(scale);
        if (!cs.shape || !(d == cs.desc)) {
            cs.desc = d;
            cs.shape = MakeShape(d);
        }
        cs.shapeDirty = false;
        cs.info.layer = b.gameObject()->layer();
        float v = std::max(Volume(d), 1e-9f);
        com += d.center * v;
        volume += v;
    }
    if (volume > 0) com /= volume;
    s.com = com;
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->state_;
        comp.addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(cs.desc.center - com)),
                           cs.shape.get());
    }
    comp.recalculateLocalAabb();
    s.info.ignoreGroup = s.colliders.empty() ? 0 : s.colliders.front()->ignoreGroup();
    s.shapeDirty = false;
    if (s.rb) {
        // A body of one collider uses its shape directly (it sits on the centre of mass): Bullet
        // then pairs plain shapes, which is quicker than going through a compound.
        s.rb->setCollisionShape(s.colliders.size() == 1
                                    ? s.colliders[0]->state_->shape.get()
                                    : static_cast<btCollisionShape*>(s.compound.get()));
        ApplySurface(*s.rb, s.colliders.empty() ? nullptr : s.colliders.front());
        ApplyBodySettings(b);
        PlaceBody(b, b.transform()->localToWorldMatrix());
        if (s.rb->isInWorld()) Readd(s.rb.get(), true, false);
    }
}

void PhysicsWorld::PlaceBody(Rigidbody& b, const Mat4& m) {
    BodyState& s = *b.state_;
    btRigidBody& rb = *s.rb;
    btTransform pose = PoseOf(*b.transform(), m, s.com);
    rb.setWorldTransform(pose);
    if (!b.isKinematic() || !rb.isInWorld()) {
        // A dynamic body put somewhere by hand starts from there; a kinematic one keeps its
        // previous pose so that Bullet derives the velocity it pushes with.
        rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
    }
    Took(WatchOf(b), s.last, *b.transform(), m);
    s.lastWritten = pose;
    if (rb.isInWorld()) UpdateBounds(*world_, rb);
}

void PhysicsWorld::SyncBody(Rigidbody& b, const Mat4& m) {
    BodyState& s = *b.state_;
    Watch& w = WatchOf(b);
    const bool moved = m != s.last;
    if (moved && w.transform->lossyScale() != s.lastScale) s.shapeDirty = true;
    if (s.shapeDirty)
        RebuildBody(b);
    else if (moved)
        PlaceBody(b, m);
    if (s.readd) {
        Readd(s.rb.get(), true, false);
        s.readd = false;
    }
    WatchOf(b).attention = false;
}

void PhysicsWorld::FindStandalone() {
    if (!standaloneChanged_) return;
    standalone_.clear();
    for (size_t i = 0; i < colliderWatch_.size(); ++i)
        if (colliderWatch_[i].transform) standalone_.push_back(uint32_t(i));
    standaloneChanged_ = false;
}

void PhysicsWorld::Sync(bool full) {
    if (full) {
        // Layers and the layer matrix decide which pairs exist; queries read layers live.
        const bool matrixMoved = matrixEpoch_ != LayerMatrixEpoch();
        matrixEpoch_ = LayerMatrixEpoch();
        for (size_t i = 0; i < bodies_.size(); ++i) {
            BodyState& s = *bodies_[i]->state_;
            const int layer = bodies_[i]->gameObject()->layer();
            if (layer != s.info.layer || matrixMoved) {
                s.info.layer = layer;
                for (Collider* c : s.colliders) c->state_->info.layer = layer;
                s.readd = true;
                Attend(bodyWatch_[i]);
            }
        }
        FindStandalone();
        for (uint32_t i : standalone_) {  // a collider on a body has the body's layer
            ColliderState& s = *colliders_[i]->state_;
            const int layer = colliders_[i]->gameObject()->layer();
            if (layer != s.info.layer || matrixMoved) {
                s.info.layer = layer;
                s.readd = true;
                Attend(colliderWatch_[i]);
            }
        }
    }
    // Queries come many to a frame and the scene mostly stands still between them: when no
    // Transform anywhere changed since the last Sync and nothing waits, there is nothing to do.
    if (Transform::changeCount() == syncedChanges_ && !attentionPending_) return;

    // Else one pass over the watches, reading each Transform's version only. The Transforms lie
    // all over memory: fetching a few ahead lets their loads overlap.
    constexpr size_t kAhead = 4;
    auto prefetch = [](const Transform* t) {
        const char* p = reinterpret_cast<const char*>(t);
        for (size_t off = 0; off < sizeof(Transform); off += 64) __builtin_prefetch(p + off);
    };
    // A changed version means a new matrix, unless it was set to what it was: the compare saves
    // Bullet the work then.
    auto changed = [](Watch& w, const Mat4& last) {
        if (w.attention) return true;
        if (w.transform->version() == w.version) return false;
        if (w.transform->localToWorldMatrix() != last) return true;
        w.version = w.transform->version();
        return false;
    };
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + kAhead < bodyWatch_.size()) prefetch(bodyWatch_[i + kAhead].transform);
        Watch& w = bodyWatch_[i];
        if (changed(w, bodies_[i]->state_->last))
            SyncBody(*bodies_[i], w.transform->localToWorldMatrix());
    }
    FindStandalone();
    for (size_t k = 0; k < standalone_.size(); ++k) {
        if (k + kAhead < standalone_.size())
            prefetch(colliderWatch_[standalone_[k + kAhead]].transform);
        const uint32_t i = standalone_[k];
        Watch& w = colliderWatch_[i];
        if (changed(w, colliders_[i]->state_->last))
            SyncCollider(*colliders_[i], w.transform->localToWorldMatrix());
    }
    syncedChanges_ = Transform::changeCount();
    attentionPending_ = false;
}

// ---- Stepping ----

void PhysicsWorld::Step(float dt) {
    ++depth_;
    Sync(true);
    bool anyDynamic = false;
    for (Rigidbody* b : bodies_) {
        BodyState& s = *b->state_;
        s.preStepVelocity = ToVec(s.rb->getLinearVelocity());
        anyDynamic |= s.info.dynamic;
        if (s.info.dynamic && b->interpolation() == RigidbodyInterpolation::Interpolate)
            s.stepFrom = s.rb->getWorldTransform();
    }
    if (anyDynamic || triggerCount_ > 0 || joints_.size() > freeJoints_.size()) {
        world_->stepSimulation(dt, 0, dt);
    } else {
        // Only static colliders and kinematic bodies: nothing can push, be pushed or overlap a
        // trigger, and Bullet's step would only turn the kinematic bodies' moves into their
        // velocities (their bounds are already where Sync put them). That is all it does here.
        for (Rigidbody* b : bodies_) SaveKinematicState(*b->state_->rb, dt);
    }
    WriteBack();
    for (Rigidbody* b : bodies_) {
        BodyState& s = *b->state_;
        s.interpolated =
            s.info.dynamic && b->interpolation() == RigidbodyInterpolation::Interpolate;
        if (s.interpolated) s.stepTo = s.rb->getWorldTransform();
    }
    std::vector<Event> events;
    CollectEvents(events);
    Dispatch(events);
    --depth_;
}

void PhysicsWorld::WriteBack() {
    // Parents first: writing a parent's pose moves its children, which are written after it.
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* b : bodies_) {
        BodyState& s = *b->state_;
        if (b->isKinematic()) continue;
        const btTransform& t = s.rb->getWorldTransform();
        if (t == s.lastWritten) continue;
        moved.emplace_back(Depth(b->transform()), b);
    }
    if (moved.empty()) return;
    std::sort(moved.begin(), moved.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : moved) {
        BodyState& s = *b->state_;
        const btTransform& t = s.rb->getWorldTransform();
        Quat r = ToQuat(t.getRotation());
        Vec3 p = ToVec(t.getOrigin()) - r * s.com;
        b->transform()->SetPositionAndRotation(p, r);
        s.lastWritten = t;
        s.drawnAtTo = true;
    }
    for (auto& [depth, b] : moved)
        Took(WatchOf(*b), b->state_->last, *b->transform(), b->transform()->localToWorldMatrix());
}

void PhysicsWorld::Interpolate(float fraction) {
    // First decide who is placed, then place them parents first (a parent's move shifts its
    // children, who are placed after it), then remember what each Transform was left at: a
    // Transform that moved otherwise since is one that game code put somewhere, and it keeps
    // that place until the next step takes it.
    std::vector<std::pair<int, Rigidbody*>> placed;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        BodyState& s = *b->state_;
        if (!s.interpolated) continue;
        if (!s.info.dynamic || b->interpolation() != RigidbodyInterpolation::Interpolate ||
            bodyWatch_[i].version != b->transform()->version()) {
            s.interpolated = false;
            continue;
        }
        if (s.stepFrom == s.stepTo && s.drawnAtTo) continue;  // at rest: nothing to draw anew
        placed.emplace_back(Depth(b->transform()), b);
    }
    if (placed.empty()) return;
    std::sort(placed.begin(), placed.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    for (auto& [depth, b] : placed) {
        BodyState& s = *b->state_;
        const Quat r =
            glm::slerp(ToQuat(s.stepFrom.getRotation()), ToQuat(s.stepTo.getRotation()), t);
        const Vec3 c = glm::mix(ToVec(s.stepFrom.getOrigin()), ToVec(s.stepTo.getOrigin()), t);
        b->transform()->SetPositionAndRotation(c - r * s.com, r);
        s.drawnAtTo = s.stepFrom == s.stepTo || t >= 1.0f;
    }
    for (auto& [depth, b] : placed)
        Took(WatchOf(*b), b->state_->last, *b->transform(), b->transform()->localToWorldMatrix());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int index) {
    const PhysObject* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body || !info->body->state_) return nullptr;
    const auto& list = info->body->state_->colliders;
    if (list.empty()) return nullptr;
    return (index >= 0 && size_t(index) < list.size()) ? list[size_t(index)] : list.front();
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(Collider* a, Collider* b, bool& swapped) {
    uint64_t ka = (uint64_t(a->HandleIndex()) << 32) | a->HandleGeneration();
    uint64_t kb = (uint64_t(b->HandleIndex()) << 32) | b->HandleGeneration();
    swapped = kb < ka;
    return swapped ? PairKey{kb, ka} : PairKey{ka, kb};
}

void PhysicsWorld::CollectEvents(std::vector<Event>& events) {
    PairMap triggers, contacts;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const PhysObject* i0 = InfoOf(m->getBody0());
        const PhysObject* i1 = InfoOf(m->getBody1());
        if (!i0 || !i1) continue;
        const bool trigger = i0->trigger || i1->trigger;
        if (!trigger && !i0->dynamic && !i1->dynamic) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool swapped = false;
            PairKey key = KeyOf(c0, c1, swapped);
            PairEntry& e = (trigger ? triggers : contacts)[key];
            if (!e.a) {
                e.a = swapped ? c1 : c0;
                e.b = swapped ? c0 : c1;
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vec3 normal = ToVec(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            Vec3 at = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            e.contacts.push_back({at, normal, pt.getDistance()});
            e.impulse += normal * pt.getAppliedImpulse();
        }
    }
    for (auto& [key, e] : triggers)
        if (!triggers_.count(key)) events.push_back({Event::TriggerEnter, e});
    for (auto& [key, e] : triggers_)
        if (!triggers.count(key)) events.push_back({Event::TriggerExit, e});
    for (auto& [key, e] : contacts)
        if (!contacts_.count(key)) events.push_back({Event::CollisionEnter, e});
    triggers_ = std::move(triggers);
    contacts_ = std::move(contacts);
}

namespace {

template <typename Fn>
void SendTo(GameObject* go, const char* what, Fn&& fn) {
    go->ForEachComponent([&](Component& c) {
        // An earlier handler may have destroyed or deactivated this object.
        if (go->IsDestroying() || c.IsDestroying() || !c.isActiveAndEnabled()) return;
        try {
            fn(c);
        } catch (const std::exception& e) {
            Log::Error(c.DebugName(), " ", what, ": ", e.what());
        }
    });
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts,
                        float sign, const Vec3& impulse) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = other.gameObject();
    c.contacts = contacts;
    for (auto& p : c.contacts) p.normal *= sign;
    c.impulse = impulse * sign;
    auto velocityOf = [](Collider& col) {
        Rigidbody* rb = col.attachedRigidbody();
        BodyState* s = rb ? PhysicsWorld::BodyStateOf(*rb) : nullptr;
        return s ? s->preStepVelocity : Vec3(0);
    };
    c.relativeVelocity = velocityOf(self) - velocityOf(other);
    return c;
}

}  // namespace

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
    // Handlers may destroy, disable or create anything: every step re-reads the handles.
    for (Event& ev : events) {
        Collider* a = ev.pair.a.Get();
        Collider* b = ev.pair.b.Get();
        if (!a || !b) continue;
        if (a->gameObject()->IsDestroying() || b->gameObject()->IsDestroying()) continue;
        switch (ev.kind) {
            case Event::TriggerEnter:
                SendTo(a->gameObject(), "OnTriggerEnter", [&](Component& c) {
                    if (Collider* o = ev.pair.b.Get()) c.OnTriggerEnter(*o);
                });
                if (ev.pair.a.Get() && ev.pair.b.Get())
                    SendTo(b->gameObject(), "OnTriggerEnter", [&](Component& c) {
                        if (Collider* o = ev.pair.a.Get()) c.OnTriggerEnter(*o);
                    });
                break;
            case Event::TriggerExit:
                SendTo(a->gameObject(), "OnTriggerExit", [&](Component& c) {
                    if (Collider* o = ev.pair.b.Get()) c.OnTriggerExit(*o);
                });
                if (ev.pair.a.Get() && ev.pair.b.Get())
                    SendTo(b->gameObject(), "OnTriggerExit", [&](Component& c) {
                        if (Collider* o = ev.pair.a.Get()) c.OnTriggerExit(*o);
                    });
                break;
            case Event::CollisionEnter: {
                Collision forA = MakeCollision(*a, *b, ev.pair.contacts, 1.0f, ev.pair.impulse);
                Collision forB = MakeCollision(*b, *a, ev.pair.contacts, -1.0f, ev.pair.impulse);
                SendTo(a->gameObject(), "OnCollisionEnter", [&](Component& c) {
                    if (ev.pair.b.Get()) c.OnCollisionEnter(forA);
                });
                if (ev.pair.a.Get() && ev.pair.b.Get())
                    SendTo(b->gameObject(), "OnCollisionEnter", [&](Component& c) {
                        if (ev.pair.a.Get()) c.OnCollisionEnter(forB);
                    });
                break;
            }
        }
    }
}

void PhysicsWorld::ForgetPairs(Collider& c) {
    // A collider that leaves sends no exit: its pairs are simply dropped.
    auto involves = [&](const auto& kv) {
        Collider* a = kv.second.a.Get();
        Collider* b = kv.second.b.Get();
        return a == &c || b == &c || !a || !b;
    };
    std::erase_if(triggers_, involves);
    std::erase_if(contacts_, involves);
}

// ---- Joints ----

JointId PhysicsWorld::AddJoint(std::unique_ptr<btTypedConstraint> c, Rigidbody& a, Rigidbody& b,
                               bool hinge) {
    uint32_t index;
    if (!freeJoints_.empty()) {
        index = freeJoints_.back();
        freeJoints_.pop_back();
    } else {
        index = uint32_t(joints_.size());
        joints_.emplace_back();
    }
    JointSlot& slot = joints_[index];
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    slot.constraint = std::move(c);
    slot.a = &a;
    slot.b = &b;
    slot.hinge = hinge;
    // Jointed bodies never collide with each other.
    world_->addConstraint(slot.constraint.get(), true);
    a.state_->rb->activate(true);
    b.state_->rb->activate(true);
    return JointId{index + 1, slot.generation};
}

btTypedConstraint* PhysicsWorld::FindJoint(JointId id, bool* hinge) const {
    if (!id.IsValid() || id.index == 0 || id.index > joints_.size()) return nullptr;
    const JointSlot& slot = joints_[id.index - 1];
    if (slot.generation != id.generation || !slot.constraint) return nullptr;
    if (hinge) *hinge = slot.hinge;
    return slot.constraint.get();
}

void PhysicsWorld::RemoveJoint(JointId id) {
    if (!FindJoint(id)) return;
    JointSlot& slot = joints_[id.index - 1];
    world_->removeConstraint(slot.constraint.get());
    for (Rigidbody* b : {slot.a, slot.b})
        if (b && b->state_) b->state_->rb->activate(true);
    slot.constraint.reset();
    slot.a = slot.b = nullptr;
    freeJoints_.push_back(id.index - 1);
}

void PhysicsWorld::RemoveJointsOf(Rigidbody& b) {
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointSlot& slot = joints_[i];
        if (slot.constraint && (slot.a == &b || slot.b == &b))
            RemoveJoint(JointId{uint32_t(i + 1), slot.generation});
    }
}

int PhysicsWorld::JointCount() const {
    return int(std::count_if(joints_.begin(), joints_.end(),
                             [](const JointSlot& s) { return s.constraint != nullptr; }));
}

}  // namespace detail

// ---- Configuration ----

void Physics::Setup(const PhysicsConfig& config) {
    detail::Config() = config;
    detail::PhysicsWorld::ForEach([](detail::PhysicsWorld& w) { w.ApplyConfig(); });
}

void Physics::Shutdown() {
    Setup(PhysicsConfig{});
    detail::ResetLayers();
}

const PhysicsConfig& Physics::config() {
    return detail::Config();
}

void Physics::SetGravity(const Vec3& g) {
    PhysicsConfig c = detail::Config();
    c.gravity = g;
    Setup(c);
}

}  // namespace engine
