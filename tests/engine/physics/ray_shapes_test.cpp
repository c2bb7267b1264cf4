// The closed-form ray tests against Bullet's own ray test, on the shapes colliders make.
#include "engine/physics/ray_shapes_private.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

struct ShapeCase {
    std::string name;
    std::shared_ptr<btCollisionShape> shape;
};

// One sample of each shape the closed forms handle, plus a compound of three overlapping or
// separate parts. The compound stores raw pointers to its children, so these are static: they
// outlive every returned list and are shared between calls. Bullet's capsule height leaves out the
// caps, so the torso is 0.26 + 2 * 0.17 = 0.6 tall.
std::vector<ShapeCase> Shapes() {
    auto compound = std::make_shared<btCompoundShape>();
    // Kept alive by the lambda's captures below: the compound does not own its children.
    static btCapsuleShape torso(0.17f, 0.26f);
    static btCapsuleShapeX pelvis(0.12f, 0.12f);
    static btSphereShape head(0.11f);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 1.3f, 0}), &torso);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.98f, 0}), &pelvis);
    compound->addChildShape(btTransform(btQuaternion({0, 0, 1}, 0.5f), {0.2f, 1.62f, 0}), &head);
    return {
        {"box", std::make_shared<btBoxShape>(btVector3(0.5f, 1.5f, 2.0f))},
        {"thin box", std::make_shared<btBoxShape>(btVector3(2.0f, 0.05f, 1.0f))},
        {"sphere", std::make_shared<btSphereShape>(0.7f)},
        {"capsule Y", std::make_shared<btCapsuleShape>(0.3f, 1.2f)},
        {"capsule X", std::make_shared<btCapsuleShapeX>(0.2f, 0.5f)},
        {"capsule Z", std::make_shared<btCapsuleShapeZ>(0.4f, 2.0f)},
        {"person", compound},
    };
}

// Bullet's answer: the nearest hit's fraction and normal, and the compound child it was on.
bool BulletRay(const btVector3& from, const btVector3& to, btCollisionShape* shape,
               const btTransform& pose, RayShapeHit& out) {
    btCollisionObject object;
    object.setCollisionShape(shape);
    object.setWorldTransform(pose);
    // Bullet's closest-hit callback does not keep the child index, so this one notes it before
    // passing the result on. Bullet reports a later hit only if it is nearer, so the last index
    // noted belongs to the closest hit. For a compound the index arrives in m_triangleIndex; a
    // plain shape brings no shape info and gives -1.
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, world);
        }
    } cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, shape,
                                    pose, cb);
    if (!cb.hasHit()) return false;
    out.fraction = cb.m_closestHitFraction;
    out.normal = cb.m_hitNormalWorld.normalized();
    out.child = shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? cb.child : -1;
    return true;
}

// The signed distance from a world point to the shape's surface (negative inside): the truth
// the closed forms are held to.
float SignedDistance(const btCollisionShape& shape, const btTransform& pose, const btVector3& p) {
    // Shape poses are rigid, so distances measured in the shape's own frame equal those in the
    // world.
    const btVector3 q = pose.invXform(p);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Per axis, how far the point lies beyond the face. Outside, the positive parts form
            // the distance; inside, the largest (least negative) one is the nearest face. With
            // half extents (1, 2, 3), the point (2, 0, 0) gives 1 and (0.5, 0, 0) gives -0.5.
            const btVector3 d = q.absolute() - h;
            const btVector3 out(std::max(d.x(), 0.0f), std::max(d.y(), 0.0f),
                                std::max(d.z(), 0.0f));
            return out.length() + std::min(std::max(d.x(), std::max(d.y(), d.z())), 0.0f);
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return q.length() - static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            // Distance to the core segment along the axis, less the radius.
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            // The half height ends where the caps begin. For radius 0.3 and height 1.2, a point 1
            // up the axis clamps to 0.6 and lies 0.4 - 0.3 = 0.1 outside.
            btVector3 core(0, 0, 0);
            core[c.getUpAxis()] =
                std::clamp(q[c.getUpAxis()], -c.getHalfHeight(), c.getHalfHeight());
            return (q - core).length() - c.getRadius();
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCompoundShape&>(shape);
            // The minimum over the parts has the right sign for their union, though deep inside
            // overlapping parts it can understate the depth.
            float d = 1e30f;
            for (int i = 0; i < c.getNumChildShapes(); ++i)
                d = std::min(d,
                             SignedDistance(*c.getChildShape(i), pose * c.getChildTransform(i), p));
            return d;
        }
    }
    return 1e30f;
}

TEST(RayShapesTest, HitTheSurfaceFirstAndAgreeWithBullet) {
    // A fixed seed lets a failing ray be repeated on the same build. The generator runs on from
    // shape to shape, so adding a shape or a draw changes the rays that follow.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    auto randomVec = [&](float scale) {
        return btVector3(unit(rng), unit(rng), unit(rng)) * scale;
    };
    for (const ShapeCase& c : Shapes()) {
        int hits = 0, rays = 0, closeToBullet = 0, bothHit = 0;
        for (int i = 0; i < 200; ++i) {
            btQuaternion turn(randomVec(1).normalized(), unit(rng) * 3.14159f);
            const btTransform pose(turn, randomVec(3));
            // Aim near the shape from a few metres away; some rays end short, some start
            // inside, some pass by.
            btVector3 lo, hi;
            c.shape->getAabb(pose, lo, hi);
            // The aim box is 1.2 times the bounds, so some rays are aimed past the shape.
            const btVector3 mid = (lo + hi) / 2, half = (hi - lo) / 2 * 1.2f;
            const btVector3 from = mid + randomVec(4);
            const btVector3 aim =
                mid + btVector3(unit(rng) * half.x(), unit(rng) * half.y(), unit(rng) * half.z());
            // The factor runs from 0.5 to 2: below 1 the ray ends before the point it aims at,
            // above 1 it carries on beyond.
            const btVector3 to = from + (aim - from) * (1.25f + 0.75f * unit(rng));
            const float length = (to - from).length();
            if (length < 1e-2f) continue;
            ++rays;
            RayShapeHit mine;
            const RayShapeResult r = RayTestShape(from, to, *c.shape, pose, 1, mine);
            ASSERT_NE(r, RayShapeResult::Unsupported) << c.name;
            const bool ours = r == RayShapeResult::Hit;
            const bool startsInside = SignedDistance(*c.shape, pose, from) <= 0;
            // Where the segment is first inside, by fine steps along it.
            float firstInside = 2;
            for (int k = 0; k <= 1000; ++k) {
                const float f = float(k) / 1000;
                // The small negative threshold keeps rounding on a grazing ray from counting as
                // entry. Sampling finds an entry up to one step late, never early, so it is a fair
                // upper bound for the hit's fraction.
                if (SignedDistance(*c.shape, pose, from + (to - from) * f) < -1e-4f) {
                    firstInside = f;
                    break;
                }
            }
            if (startsInside) {
                EXPECT_FALSE(ours) << c.name << " ray " << i << ": it starts inside";
                continue;
            }
            if (ours) {
                ++hits;
                const btVector3 at = from + (to - from) * mine.fraction;
                EXPECT_NEAR(SignedDistance(*c.shape, pose, at), 0, 1e-4f)
                    << c.name << " ray " << i << ": the hit lies on the surface";
                EXPECT_LE(mine.fraction, firstInside)
                    << c.name << " ray " << i << ": nothing inside comes before the hit";
                EXPECT_LT(mine.normal.dot(to - from), 0) << c.name << ": the normal faces the ray";
                EXPECT_NEAR(mine.normal.length(), 1, 1e-4f);
                // The normal points the way the surface grows away.
                const btVector3 out = at + mine.normal * 1e-3f, in = at - mine.normal * 1e-3f;
                // Compares the distance 1 mm to either side of the hit, which catches a normal
                // that faces the ray but points back into the surface.
                EXPECT_GT(SignedDistance(*c.shape, pose, out), SignedDistance(*c.shape, pose, in));
            } else {
                EXPECT_GT(firstInside, 1) << c.name << " ray " << i << ": a miss never goes in";
            }
            // Bullet's iterative sweep stops within a tolerance short of the surface, and may
            // differ on grazing rays.
            RayShapeHit theirs;
            // Only rays that both methods hit are compared.
            if (ours && BulletRay(from, to, c.shape.get(), pose, theirs)) {
                ++bothHit;
                // Fractions scaled by the ray's length give metres: a difference of 0.004 on a 5 m
                // ray is 0.02 m.
                const float gap = (mine.fraction - theirs.fraction) * length;
                EXPECT_LT(std::abs(gap), 0.1f) << c.name << " ray " << i;
                if (std::abs(gap) < 0.02f && (mine.child == theirs.child)) ++closeToBullet;
            }
        }
        // Strictly greater, so a shape that both methods never hit together fails too instead of
        // passing on 0 of 0.
        EXPECT_GT(closeToBullet, bothHit * 8 / 10) << c.name;
        EXPECT_GT(hits, rays / 8) << c.name << ": the rays should hit often enough to tell";
    }
}

TEST(RayShapesTest, KnownHitsStartsInsideAndTheNearestPartOfACompound) {
    btBoxShape box(btVector3(1, 2, 3));
    const btTransform at(btQuaternion::getIdentity(), {10, 0, 0});
    RayShapeHit h;
    // The near face is at x = 10 - 1 = 9 on a ray 20 long. The next call stops at 0.4, or x = 8,
    // just short of it.
    ASSERT_EQ(RayTestShape({0, 0, 0}, {20, 0, 0}, box, at, 1, h), RayShapeResult::Hit);
    EXPECT_FLOAT_EQ(h.fraction, 9.0f / 20);
    EXPECT_FLOAT_EQ(h.normal.x(), -1);
    EXPECT_EQ(RayTestShape({0, 0, 0}, {20, 0, 0}, box, at, 0.4f, h), RayShapeResult::Miss)
        << "beyond the nearest hit so far";
    EXPECT_EQ(RayTestShape({10, 0, 0}, {20, 0, 0}, box, at, 1, h), RayShapeResult::Miss)
        << "a ray from inside does not hit";
    EXPECT_EQ(RayTestShape({0, 5, 0}, {20, 5, 0}, box, at, 1, h), RayShapeResult::Miss);

    // A compound reports its nearest child, as its index.
    btCompoundShape two;
    btSphereShape near(0.5f), far(0.5f);
    // The farther sphere goes in first, as child 0, so returning the first child hit would fail.
    // The nearer one's surface is at 2 - 0.5 = 1.5, a fraction of 0.15.
    two.addChildShape(btTransform(btQuaternion::getIdentity(), {4, 0, 0}), &far);
    two.addChildShape(btTransform(btQuaternion::getIdentity(), {2, 0, 0}), &near);
    ASSERT_EQ(RayTestShape({0, 0, 0}, {10, 0, 0}, two, btTransform::getIdentity(), 1, h),
              RayShapeResult::Hit);
    EXPECT_EQ(h.child, 1);
    EXPECT_FLOAT_EQ(h.fraction, 0.15f);
    std::vector<int> parts;
    EXPECT_TRUE(RayTestEachPart({0, 0, 0}, {10, 0, 0}, two, btTransform::getIdentity(),
                                [&](const RayShapeHit& p) { parts.push_back(p.child); }));
    // Parts are reported in child order, not by distance.
    EXPECT_EQ(parts, (std::vector<int>{0, 1}));

    // Shapes the closed form does not know are left to Bullet.
    btCylinderShape cylinder(btVector3(1, 1, 1));
    // This ray would reach the cylinder at x = 9, so the answer concerns the shape's type, not the
    // ray's path.
    EXPECT_EQ(RayTestShape({0, 0, 0}, {10, 0, 0}, cylinder, at, 1, h), RayShapeResult::Unsupported);
    btSphereShape scaled(1);
    scaled.setLocalScaling({2, 2, 2});
    // Even a known type is declined once it carries its own scaling.
    EXPECT_FALSE(RayTestSupports(scaled));
}

}  // namespace
}  // namespace engine::detail
