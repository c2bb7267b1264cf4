#pragma once
// Private to engine/physics: exact ray tests against the shapes the colliders make (box, sphere,
// capsule, and bodies' compounds of those), in closed form. Bullet casts a ray at a convex shape
// by an iterative sweep costing thousands of instructions; these cost tens, so queries use them
// and leave Bullet only the shapes they do not know.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// Where a ray segment first enters a shape.
struct RayShapeHit {
    float fraction = 1;         ///< of the segment, from its start (0) to its end (1)
    btVector3 normal{0, 0, 0};  ///< world space, unit length, facing the ray's start
    int child = -1;             ///< the compound child that was hit; -1 for a plain shape
};

enum class RayShapeResult { Miss, Hit, Unsupported };

/// The segment from `from` to `to` (world space) against `shape` placed at `pose`: the first
/// entry before `maxFraction`. A segment that starts inside a shape does not hit it (it leaves,
/// it does not enter). Unsupported for shapes other than box, sphere and capsule, scaled ones,
/// and compounds holding any such.
RayShapeResult RayTestShape(const btVector3& from, const btVector3& to,
                            const btCollisionShape& shape, const btTransform& pose,
                            float maxFraction, RayShapeHit& hit);

/// Whether RayTestShape answers for this shape (else the caller asks Bullet).
bool RayTestSupports(const btCollisionShape& shape);

/// Calls fn(hit) for every part of a compound the segment enters (its own entry point each), or
/// once for a plain shape. Returns false when the shape is not supported.
template <typename Fn>
bool RayTestEachPart(const btVector3& from, const btVector3& to, const btCollisionShape& shape,
                     const btTransform& pose, Fn&& fn);

// ---- implementation of the template ----

/// A segment in a compound's frame, worked out once for all its parts.
struct CompoundRay {
    double origin[3], delta[3];  ///< the start, and the way to the end, in the compound's frame
    btMatrix3x3 basis;           ///< the compound's rotation, for normals back to the world
};
CompoundRay PrepareCompoundRay(const btVector3& from, const btVector3& to, const btTransform& pose);
/// The segment against one part of the compound (which must be supported).
RayShapeResult RayTestPart(const CompoundRay& ray, const btCompoundShape& compound, int child,
                           float maxFraction, RayShapeHit& hit);

template <typename Fn>
bool RayTestEachPart(const btVector3& from, const btVector3& to, const btCollisionShape& shape,
                     const btTransform& pose, Fn&& fn) {
    if (!RayTestSupports(shape)) return false;
    RayShapeHit h;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        if (RayTestShape(from, to, shape, pose, 1, h) == RayShapeResult::Hit) fn(h);
        return true;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const CompoundRay ray = PrepareCompoundRay(from, to, pose);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (RayTestPart(ray, compound, i, 1, h) == RayShapeResult::Hit) fn(h);
    return true;
}

}  // namespace engine::detail
