// Ray casts, capsule casts and overlap tests on the current scene's physics world.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/physics/ray_shapes_private.h"
#include "engine/physics/world_private.h"

namespace engine {
namespace detail {
namespace {

// An infinite component fails this test as well as NaN.
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool WantTriggers(QueryTriggerInteraction q) {
    // An explicit Collide wins over the configuration, which is read only for UseGlobal. Any other
    // value leaves triggers out.
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::config().queriesHitTriggers);
}

/// The world to query: the current scene's, brought up to date. Null when there is none.
PhysicsWorld* QueryWorld() {
    PhysicsWorld* w = PhysicsWorld::Get(Scene::Current());
    // With autoSyncTransforms off, the query sees the poses of the last Sync, so moved objects are
    // found at their old place until SyncTransforms is called.
    if (w && Physics::config().autoSyncTransforms) w->Sync();
    return w;
}

/// The shared filter of every query: its own group bit, the layer mask, triggers, and objects
/// that are being destroyed (gone for the game already, freed at the end of the frame).
struct QueryFilter {
    int mask = Physics::DefaultRaycastLayers;
    bool triggers = false;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        // The callbacks below override needsCollision with this test, which replaces Bullet's own
        // group and mask comparison, so the query bit has to be checked here.
        if (!(proxy->m_collisionFilterMask & kQueryGroup)) return false;
        const PhysObject* info =
            InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Must come before the reads of info below: an object that carries no PhysObject is
        // ignored rather than dereferenced.
        if (!info) return false;
        // The layer is read from the object: a query sees a change at once.
        if (!((unsigned(mask) >> info->go->layer()) & 1u)) return false;
        if (info->trigger && !triggers) return false;
        return !info->go->IsDestroying();
    }
};

// A hit before its collider is looked up. A null object means nothing was hit, which CastRay
// relies on. Only the sweep and overlap callbacks fill in point; for rays it is worked out later
// from the fraction.
struct RawHit {
    const btCollisionObject* object = nullptr;
    int child = -1;
    float fraction = 1;
    Vec3 normal{0};
    Vec3 point{0};
};

/// A hit as Bullet reports it: the object, the compound child (for a body of several
/// colliders), the fraction of the query's length, and the normal in world axes.
RawHit MakeHit(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* shape,
               float fraction, const btVector3& normal, bool normalInWorldSpace) {
    RawHit h;
    h.object = object;
    // Without shape info the child is -1, the same value the closed-form tests give for a plain
    // shape.
    h.child = shape ? shape->m_triangleIndex : -1;
    h.fraction = fraction;
    btVector3 n = normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    // A near-zero normal is passed on as it is, since normalizing it would divide by almost zero.
    h.normal = ToVec(n.fuzzyZero() ? n : n.normalized());
    return h;
}

/// Bullet's side of a ray query, for shapes the closed-form tests do not know: its hits go to
/// the owning RayQuery.
struct RayCallback : btCollisionWorld::RayResultCallback {
    // Points into the owning RayQuery, so a copied RayQuery would still use the filter of the one
    // it was copied from.
    const QueryFilter* filter = nullptr;
    bool all = false;
    RawHit best;                          // the nearest so far (not `all`)
    std::vector<RawHit>* hits = nullptr;  // every hit (`all`)

    RayCallback() {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kObjectGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter->Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        RawHit h = MakeHit(r.m_collisionObject, r.m_localShapeInfo, r.m_hitFraction,
                           r.m_hitNormalLocal, normalInWorldSpace);
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;  // keep looking at everything
        }
        // No comparison is needed: Bullet reports only hits nearer than m_closestHitFraction, and
        // the next line lowers that bound for whatever is tested later.
        best = h;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

/// A ray through the broadphase: every object whose bounds it crosses and that the filter lets
/// through is tested in closed form (ray_shapes.h), or by Bullet for other shapes.
struct RayQuery : btBroadphaseRayCallback {
    btVector3 from, to;
    // Built from the two points above, so they must stay declared after them: members are
    // initialized in declaration order.
    btTransform fromPose, toPose;
    QueryFilter filter;
    // Also holds the running result of the closed-form tests, so both kinds of test share one
    // nearest hit and one bound.
    RayCallback bullet;

    RayQuery(const Vec3& origin, const Vec3& end, int mask, bool triggers, bool all,
             std::vector<RawHit>* hits)
        : from(ToBt(origin)),
          to(ToBt(end)),
          fromPose(btQuaternion::getIdentity(), from),
          toPose(btQuaternion::getIdentity(), to) {
        filter = {mask, triggers};
        bullet.filter = &filter;
        bullet.all = all;
        bullet.hits = hits;
        // As Bullet's own ray test sets up its broadphase walk.
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge number instead of an infinity, which could turn into
            // NaN when the bounds test multiplies it by zero. A ray from (0,0,0) to (0,0,10) has
            // direction (0,0,1), so x and y get the large value and z gets 1.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction is unit length here, so this is the segment's length, 10 in the example
        // above, and bounds farther along the ray are left out.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Cannot trigger when every hit is wanted, because the fraction then stays at 1.
        if (bullet.m_closestHitFraction == 0) return false;  // nothing can come nearer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!filter.Accepts(object->getBroadphaseHandle())) return true;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (bullet.all) {
            // Returns false before reporting anything if the shape is unsupported, so falling
            // through to Bullet below cannot record a part twice.
            const bool known = RayTestEachPart(from, to, shape, pose, [&](const RayShapeHit& h) {
                bullet.hits->push_back(Raw(object, h));
            });
            if (known) return true;
        } else {
            RayShapeHit h;
            // The nearest fraction so far is passed as the upper limit, so a Hit can replace the
            // best without a comparison. After a hit at 0.4, a shape entered at 0.6 comes back as
            // a Miss.
            switch (RayTestShape(from, to, shape, pose, bullet.m_closestHitFraction, h)) {
                case RayShapeResult::Hit:
                    bullet.best = Raw(object, h);
                    bullet.m_closestHitFraction = h.fraction;
                    bullet.m_collisionObject = object;
                    return true;
                case RayShapeResult::Miss:
                    return true;
                case RayShapeResult::Unsupported:
                    break;
            }
        }
        // Reached only for shapes the closed-form tests do not support. Bullet starts from the
        // same bound, so it too can only improve on the best hit.
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, &shape, pose, bullet);
        return true;
    }
    static RawHit Raw(const btCollisionObject* object, const RayShapeHit& h) {
        RawHit r;
        r.object = object;
        r.child = h.child;
        r.fraction = h.fraction;
        // Already a unit vector in world space, so it needs none of the turning MakeHit does.
        r.normal = ToVec(h.normal);
        return r;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    std::vector<RawHit> hits;
    SweepCallback() {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kObjectGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        RawHit h = MakeHit(r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitFraction,
                           r.m_hitNormalLocal, normalInWorldSpace);
        // Despite its name, Bullet gives this point in world space, so it is stored without a
        // transform.
        h.point = ToVec(r.m_hitPointLocal);
        hits.push_back(h);
        // Bullet's sweep otherwise narrows to the closest hit; every hit is wanted here.
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    // The probe being tested. It must be set before contactTest, as it is how addSingleResult
    // tells the two sides apart.
    const btCollisionObject* self = nullptr;
    std::vector<RawHit> hits;
    OverlapCallback() {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kObjectGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // A positive distance is a gap between the surfaces. Exact touching, at 0, counts as an
        // overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may put the probe on either side of the pair, so the object, the child index and
        // the contact point must all be taken from the other side.
        const bool otherIs1 = w0->getCollisionObject() == self;
        RawHit h;
        h.object = otherIs1 ? w1->getCollisionObject() : w0->getCollisionObject();
        h.child = otherIs1 ? index1 : index0;
        h.fraction = 0;
        h.point = ToVec(otherIs1 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        // One pair can report several contact points, so the same collider may appear here
        // repeatedly; the callers remove the duplicates. The normal stays zero.
        hits.push_back(h);
        return 0;
    }
};

RaycastHit ToHit(const RawHit& h, float distance, const Vec3& point) {
    RaycastHit out;
    // May be null, in which case the rigidbody is null too. Raycast and Finish both discard such
    // hits.
    out.collider = PhysicsWorld::ColliderOf(h.object, h.child);
    out.rigidbody = out.collider ? out.collider->attachedRigidbody() : nullptr;
    out.distance = distance;
    out.point = point;
    out.normal = h.normal;
    return out;
}

/// Checks a query's direction and length; false (nothing to hit) for degenerate input.
bool PrepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& dir,
                float& length, const char* what) {
    // Infinity is accepted as maxDistance, since only NaN is refused; the clamp below turns it
    // into kMaxQueryDistance.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics::", what, ": origin, direction and distance must be finite numbers");
        return false;
    }
    float len = glm::length(direction);
    // A direction this short cannot be normalized. Unlike the case above, this fails without a log
    // message. A maxDistance of exactly 0 passes.
    if (len < 1e-12f || maxDistance < 0) return false;
    // The caller's direction length does not scale the distance: (0,0,5) with maxDistance 10 still
    // reaches 10 units, not 50.
    dir = direction / len;
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

/// The nearest hit along the segment (`all` false: in `nearest`, true when there is one), or
/// every hit (`all`: into `hits`, unsorted).
bool CastRay(PhysicsWorld& w, const Vec3& from, const Vec3& to, int mask, bool triggers, bool all,
             RawHit* nearest, std::vector<RawHit>* hits) {
    RayQuery query(from, to, mask, triggers, all, hits);
    w.bt().getBroadphase()->rayTest(query.from, query.to, query);
    // When every hit is wanted this returns false whatever was found, so the caller must look at
    // the vector instead.
    if (all || !query.bullet.best.object) return false;
    *nearest = query.bullet.best;
    return true;
}

/// Keeps the nearest hit per collider and sorts them nearest first.
std::vector<RaycastHit> Finish(std::vector<std::pair<RaycastHit, float>> hits) {
    // Maps each collider to its index in out; an index stays valid when push_back reallocates.
    // Hits A at 5, B at 3 and A at 2 leave A at 2 in the first slot and B at 3 in the second.
    std::unordered_map<Collider*, size_t> best;
    std::vector<RaycastHit> out;
    for (auto& [hit, key] : hits) {
        if (!hit.collider) continue;
        auto it = best.find(hit.collider);
        if (it == best.end()) {
            best[hit.collider] = out.size();
            out.push_back(hit);
        } else if (hit.distance < out[it->second].distance) {
            // Only a strictly smaller distance replaces an entry, so the first of equal hits is
            // kept.
            out[it->second] = hit;
        }
    }
    // Being stable, the sort leaves colliders at equal distance in the order they were first
    // reported.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

btTransform CapsulePose(const Vec3& p1, const Vec3& p2, const Vec3& offset) {
    Vec3 axis = p2 - p1;
    float len = glm::length(axis);
    // The identity, kept when the two points coincide: the capsule is then a sphere and has no
    // axis to turn to.
    Quat rot(1, 0, 0, 0);
    // Bullet's capsule lies along Y.
    if (len > 1e-6f) rot = FromTo(Vec3(0, 1, 0), axis / len);
    // Bullet's capsule is centred on its origin, hence the midpoint. Points (0,0,0) and (2,0,0)
    // give a centre of (1,0,0) with Y turned onto X. The offset moves the whole capsule without
    // turning it.
    return btTransform(ToBt(rot), ToBt((p1 + p2) * 0.5f + offset));
}

}  // namespace
}  // namespace detail

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    using namespace detail;
    Vec3 dir;
    float length;
    // Checked before QueryWorld, so degenerate input does not cost a sync.
    if (!PrepareRay(origin, direction, maxDistance, dir, length, "Raycast")) return false;
    PhysicsWorld* w = QueryWorld();
    if (!w) return false;
    Vec3 to = origin + dir * length;
    RawHit raw;
    if (!CastRay(*w, origin, to, layerMask, WantTriggers(triggers), false, &raw, nullptr))
        return false;
    // The fraction is relative to the clamped length: 0.25 of a 100 unit ray is a distance of 25.
    RaycastHit h = ToHit(raw, raw.fraction * length, origin + dir * (raw.fraction * length));
    if (!h.collider) return false;
    // Written only on success, so the caller's hit keeps its old value whenever this returns
    // false.
    hit = h;
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    using namespace detail;
    Vec3 dir;
    float length;
    if (!PrepareRay(origin, direction, maxDistance, dir, length, "RaycastAll")) return {};
    PhysicsWorld* w = QueryWorld();
    if (!w) return {};
    std::vector<RawHit> raw;
    CastRay(*w, origin, origin + dir * length, layerMask, WantTriggers(triggers), true, nullptr,
            &raw);
    std::vector<std::pair<RaycastHit, float>> hits;
    for (const RawHit& r : raw) {
        // Since dir is unit length, this is both the distance to report and the step along dir to
        // the hit point.
        float d = r.fraction * length;
        hits.emplace_back(ToHit(r, d, origin + dir * d), d);
    }
    return Finish(std::move(hits));
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vec3& point1, const Vec3& point2,
                                                float radius, const Vec3& direction,
                                                float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    using namespace detail;
    Vec3 dir;
    float length;
    if (!Finite(point1) || !Finite(point2) || !std::isfinite(radius) || radius <= 0) {
        Log::Error(
            "Physics::CapsuleCastAll: the end points must be finite and the radius > 0, got "
            "radius ",
            radius);
        return {};
    }
    // point1 stands in as the origin for the finiteness check only; the cast itself uses both
    // points.
    if (!PrepareRay(point1, direction, maxDistance, dir, length, "CapsuleCastAll")) return {};
    PhysicsWorld* w = QueryWorld();
    if (!w) return {};
    const bool wantTriggers = WantTriggers(triggers);
    // Bullet's height is the distance between the two end sphere centres, without the caps: points
    // 1 apart with radius 0.5 make a capsule 2 long from tip to tip.
    btCapsuleShape capsule(radius, glm::length(point2 - point1));
    std::vector<std::pair<RaycastHit, float>> hits;

    // What the capsule already overlaps where it starts.
    btCollisionObject probe;
    // The probe is never added to the world and only borrows the capsule, which must outlive it.
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(CapsulePose(point1, point2, Vec3(0)));
    OverlapCallback overlap;
    overlap.filter = {layerMask, wantTriggers};
    overlap.self = &probe;
    w->bt().contactTest(&probe, overlap);
    for (RawHit& r : overlap.hits) {
        // An overlap at the start has no surface of entry, so the normal is set to face back
        // against the cast.
        r.normal = -dir;
        hits.emplace_back(ToHit(r, 0, r.point), 0);
    }

    // With a distance of 0 there is nothing to sweep, and the overlaps above are the whole answer.
    if (length > 0) {
        SweepCallback sweep;
        sweep.filter = {layerMask, wantTriggers};
        // Both poses have the same rotation, so the capsule slides without turning and the
        // fraction times length is the distance travelled.
        w->bt().convexSweepTest(&capsule, CapsulePose(point1, point2, Vec3(0)),
                                CapsulePose(point1, point2, dir * length), sweep, 0);
        for (const RawHit& r : sweep.hits) {
            float d = r.fraction * length;
            hits.emplace_back(ToHit(r, d, r.point), d);
        }
    }
    // The overlaps were added first with distance 0, so a collider that the sweep reports as well
    // keeps its overlap entry.
    return Finish(std::move(hits));
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    using namespace detail;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Error("Physics::OverlapSphere: centre must be finite and radius >= 0, got ", radius);
        return {};
    }
    PhysicsWorld* w = QueryWorld();
    if (!w) return {};
    // A radius of 0 is allowed and becomes a tiny sphere, so the query works as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback overlap;
    overlap.filter = {layerMask, WantTriggers(triggers)};
    overlap.self = &probe;
    w->bt().contactTest(&probe, overlap);
    std::vector<Collider*> out;
    for (const RawHit& r : overlap.hits) {
        Collider* c = PhysicsWorld::ColliderOf(r.object, r.child);
        // Keeps one entry per collider however many contact points it has. The order is the one
        // Bullet reported, not sorted by distance.
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

void Physics::SyncTransforms() {
    // Does nothing when the current scene has no physics world. It runs the same Sync as
    // QueryWorld, whatever autoSyncTransforms says.
    if (auto* w = detail::PhysicsWorld::Get(Scene::Current())) w->Sync();
}

}  // namespace engine
