#include "engine/physics/ray_shapes_private.h"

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

/// The segment (in the shape's frame) against a box, sphere or capsule.
bool HitPrimitive(const LocalRay& ray, const btCollisionShape& shape, double maxT, double& t,
                  D3& n) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // The half extents with the margin are the box's true faces (Bullet keeps its
            // margin inside the box).
            return HitBox(ray, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                          maxT, t, n);
        case SPHERE_SHAPE_PROXYTYPE:
            return HitSphere(ray, static_cast<const btSphereShape&>(shape).getRadius(), maxT, t, n);
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            return HitCapsule(ray, c.getUpAxis(), c.getRadius(), c.getHalfHeight(), maxT, t, n);
        }
    }
    return false;
}

/// The radius of a sphere round the shape's origin that holds all of it.
double BoundingRadius(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().length();
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            return double(c.getRadius()) + c.getHalfHeight();
        }
    }
    return 1e300;
}

/// Whether the segment (up to maxT) passes within `radius` of the frame's origin.
bool Passes(const LocalRay& ray, double radius, double maxT) {
    const double dd = Dot(ray.d, ray.d);
    const double at = dd > 0 ? std::clamp(-Dot(ray.o, ray.d) / dd, 0.0, maxT) : 0.0;
    const D3 p{ray.o.x + ray.d.x * at, ray.o.y + ray.d.y * at, ray.o.z + ray.d.z * at};
    return Dot(p, p) <= radius * radius;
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

CompoundRay PrepareCompoundRay(const btVector3& from, const btVector3& to,
                               const btTransform& pose) {
    const LocalRay local = ToLocal(from, to, pose);
    CompoundRay ray;
    for (int i = 0; i < 3; ++i) {
        ray.origin[i] = local.o[i];
        ray.delta[i] = local.d[i];
    }
    ray.basis = pose.getBasis();
    return ray;
}

RayShapeResult RayTestPart(const CompoundRay& compoundRay, const btCompoundShape& compound,
                           int child, float maxFraction, RayShapeHit& hit) {
    const btTransform& at = compound.getChildTransform(child);
    const btCollisionShape& shape = *compound.getChildShape(child);
    // Into the part's frame: the parts of our bodies sit unturned, so mostly a subtraction.
    const btMatrix3x3& r = at.getBasis();
    const btVector3& c = at.getOrigin();
    const D3 rel{compoundRay.origin[0] - c.x(), compoundRay.origin[1] - c.y(),
                 compoundRay.origin[2] - c.z()};
    const D3 seg{compoundRay.delta[0], compoundRay.delta[1], compoundRay.delta[2]};
    const bool unturned = r == btMatrix3x3::getIdentity();
    LocalRay ray;
    if (unturned) {
        ray = {rel, seg};
    } else {
        for (int i = 0; i < 3; ++i) {
            ray.o[i] = r[0][i] * rel.x + r[1][i] * rel.y + r[2][i] * rel.z;
            ray.d[i] = r[0][i] * seg.x + r[1][i] * seg.y + r[2][i] * seg.z;
        }
    }
    // Most parts are nowhere near the ray: a bounding sphere turns them away cheaply.
    if (!Passes(ray, BoundingRadius(shape), maxFraction)) return RayShapeResult::Miss;
    double t = 0;
    D3 n;
    if (!HitPrimitive(ray, shape, maxFraction, t, n)) return RayShapeResult::Miss;
    const double len = std::sqrt(Dot(n, n));
    btVector3 local(float(n.x / len), float(n.y / len), float(n.z / len));
    if (!unturned) local = r * local;
    hit.fraction = float(t);
    hit.normal = compoundRay.basis * local;
    hit.child = child;
    return RayShapeResult::Hit;
}

RayShapeResult RayTestShape(const btVector3& from, const btVector3& to,
                            const btCollisionShape& shape, const btTransform& pose,
                            float maxFraction, RayShapeHit& hit) {
    if (!RayTestSupports(shape)) return RayShapeResult::Unsupported;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        const LocalRay ray = ToLocal(from, to, pose);
        double t = 0;
        D3 n;
        if (!HitPrimitive(ray, shape, maxFraction, t, n)) return RayShapeResult::Miss;
        hit.fraction = float(t);
        hit.normal = ToWorldNormal(n, pose);
        hit.child = -1;
        return RayShapeResult::Hit;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const CompoundRay ray = PrepareCompoundRay(from, to, pose);
    bool found = false;
    RayShapeHit h;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (RayTestPart(ray, compound, i, maxFraction, h) == RayShapeResult::Hit) {
            maxFraction = h.fraction;  // each later part must come nearer still
            hit = h;
            found = true;
        }
    }
    return found ? RayShapeResult::Hit : RayShapeResult::Miss;
}

}  // namespace engine::detail
