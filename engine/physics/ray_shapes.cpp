#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// The tests run in double: a query may be 100 km long, and in float the quadratic of a small
// sphere seen from afar loses all its digits to cancellation.
struct D3 {
    double x = 0, y = 0, z = 0;
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
};

double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// The segment in the shape's own frame: start `o`, and `d` running to its end.
struct LocalRay {
    D3 o, d;
};

LocalRay ToLocal(const btVector3& from, const btVector3& to, const btTransform& pose) {
    // The pose's rotation is orthonormal: its transpose undoes it.
    const btMatrix3x3& r = pose.getBasis();
    const btVector3 rel = from - pose.getOrigin();
    const btVector3 seg = to - from;
    LocalRay ray;
    for (int i = 0; i < 3; ++i) {
        ray.o[i] =
            double(r[0][i]) * rel.x() + double(r[1][i]) * rel.y() + double(r[2][i]) * rel.z();
        ray.d[i] =
            double(r[0][i]) * seg.x() + double(r[1][i]) * seg.y() + double(r[2][i]) * seg.z();
    }
    return ray;
}

btVector3 ToWorldNormal(const D3& n, const btTransform& pose) {
    const double len = std::sqrt(Dot(n, n));
    const btVector3 local(float(n.x / len), float(n.y / len), float(n.z / len));
    return pose.getBasis() * local;
}

/// First entry of the ray into a sphere around `c` that the start lies outside of; t < 0 when
/// it misses.
double EnterSphere(const LocalRay& ray, const D3& c, double radius) {
    const D3 oc{ray.o.x - c.x, ray.o.y - c.y, ray.o.z - c.z};
    const double a = Dot(ray.d, ray.d);
    const double b = Dot(oc, ray.d);
    const double k = Dot(oc, oc) - radius * radius;
    if (b >= 0 || a <= 0) return -1;  // heading away (the start is outside)
    const double disc = b * b - a * k;
    if (disc < 0) return -1;
    return (-b - std::sqrt(disc)) / a;
}

bool HitBox(const LocalRay& ray, const btVector3& half, double maxT, double& t, D3& normal) {
    double enter = -1e300, exit = 1e300;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const double h = half[i];
        const double o = ray.o[i], d = ray.d[i];
        if (o < -h || o > h) inside = false;
        if (d == 0) {
            if (o < -h || o > h) return false;  // parallel to this slab and outside it
            continue;
        }
        double t0 = (-h - o) / d, t1 = (h - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
    }
    if (inside || axis < 0 || enter > exit || enter < 0 || enter >= maxT) return false;
    t = enter;
    normal = {};
    normal[axis] = ray.d[axis] > 0 ? -1 : 1;
    return true;
}

bool HitSphere(const LocalRay& ray, double radius, double maxT, double& t, D3& normal) {
    if (Dot(ray.o, ray.o) <= radius * radius) return false;  // starts inside
    const double at = EnterSphere(ray, D3{}, radius);
    if (at < 0 || at >= maxT) return false;
    t = at;
    normal = {ray.o.x + ray.d.x * at, ray.o.y + ray.d.y * at, ray.o.z + ray.d.z * at};
    return true;
}

/// A capsule along `axis`: a cylinder of half length `half` and the two end spheres.
bool HitCapsule(const LocalRay& ray, int axis, double radius, double half, double maxT, double& t,
                D3& normal) {
    // The start inside (within radius of the core segment): no entry.
    D3 nearest{};
    nearest[axis] = std::clamp(ray.o[axis], -half, half);
    const D3 off{ray.o.x - nearest.x, ray.o.y - nearest.y, ray.o.z - nearest.z};
    if (Dot(off, off) <= radius * radius) return false;

    // The capsule is the union of the cylinder's side and the two spheres; from outside, the
    // first entry into the union is the earliest entry into any of them.
    double best = maxT;
    bool found = false;
    D3 o = ray.o, d = ray.d;
    o[axis] = 0;
    d[axis] = 0;
    const double a = Dot(d, d);
    if (a > 0) {
        const double b = Dot(o, d);
        const double k = Dot(o, o) - radius * radius;
        const double disc = b * b - a * k;
        if (k > 0 && b < 0 && disc >= 0) {
            const double at = (-b - std::sqrt(disc)) / a;
            const double along = ray.o[axis] + ray.d[axis] * at;
            if (at >= 0 && at < best && along >= -half && along <= half) {
                best = at;
                found = true;
                normal = {o.x + d.x * at, o.y + d.y * at, o.z + d.z * at};
            }
        }
    }
    for (double end : {-half, half}) {
        D3 c{};
        c[axis] = end;
        const double at = EnterSphere(ray, c, radius);
        if (at >= 0 && at < best) {
            best = at;
            found = true;
            normal = {ray.o.x + ray.d.x * at - c.x, ray.o.y + ray.d.y * at - c.y,
                      ray.o.z + ray.d.z * at - c.z};
        }
    }
    if (!found) return false;
    t = best;
    return true;
}

bool Unscaled(const btCollisionShape& shape) {
    const btVector3& s = shape.getLocalScaling();
    return s.x() == 1 && s.y() == 1 && s.z() == 1;
}

bool IsPrimitive(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
            type == CAPSULE_SHAPE_PROXYTYPE) &&
           Unscaled(shape);
}

}  // namespace

bool RayTestSupports(const btCollisionShape& shape) {
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return IsPrimitive(shape);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    if (!Unscaled(compound)) return false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!IsPrimitive(*compound.getChildShape(i))) return false;
    return true;
}

RayShapeResult RayTestPrimitive(const btVector3& from, const btVector3& to,
                                const btCollisionShape& shape, const btTransform& pose,
                                float maxFraction, RayShapeHit& hit) {
    const LocalRay ray = ToLocal(from, to, pose);
    double t = 0;
    D3 n;
    bool entered = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // The half extents with the margin are the box's true faces (Bullet keeps its
            // margin inside the box).
            entered = HitBox(ray, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                             maxFraction, t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            entered = HitSphere(ray, static_cast<const btSphereShape&>(shape).getRadius(),
                                maxFraction, t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            entered =
                HitCapsule(ray, c.getUpAxis(), c.getRadius(), c.getHalfHeight(), maxFraction, t, n);
            break;
        }
        default:
            return RayShapeResult::Unsupported;
    }
    if (!entered) return RayShapeResult::Miss;
    hit.fraction = float(t);
    hit.normal = ToWorldNormal(n, pose);
    hit.child = -1;
    return RayShapeResult::Hit;
}

RayShapeResult RayTestShape(const btVector3& from, const btVector3& to,
                            const btCollisionShape& shape, const btTransform& pose,
                            float maxFraction, RayShapeHit& hit) {
    if (!RayTestSupports(shape)) return RayShapeResult::Unsupported;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return RayTestPrimitive(from, to, shape, pose, maxFraction, hit);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    bool found = false;
    RayShapeHit h;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (RayTestPrimitive(from, to, *compound.getChildShape(i),
                             pose * compound.getChildTransform(i), maxFraction,
                             h) == RayShapeResult::Hit) {
            // Each later child must come nearer still.
            maxFraction = h.fraction;
            h.child = i;
            hit = h;
            found = true;
        }
    }
    return found ? RayShapeResult::Hit : RayShapeResult::Miss;
}

}  // namespace engine::detail
