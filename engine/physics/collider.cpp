/*
 * Keeps each collider's settings and tells the physics world when they change. Enabling joins the
 * world of the object's scene and disabling leaves it; while state_ or its world is null, setters
 * store the value and do nothing more. The sizes are kept unscaled, and Describe turns them into a
 * shape for a given object scale. GetWorldBounds goes the other way and reads the shape already
 * built for the world.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_private.h"

namespace engine {
namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// NaN and infinity fail the isfinite test, so they end up as 0 just like negative numbers. The
// caller's previous value is not kept: a radius of 2 set to -1 becomes 0.
float NonNegative(float v, const char* what, const Component& c) {
    if (std::isfinite(v) && v >= 0) return v;
    Log::Error(c.DebugName(), ": ", what, " must be a finite value >= 0, got ", v, "; using 0");
    return 0;
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already left the world; this covers a collider freed without it.
    if (state_ && state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (Scene* s = gameObject()->scene()) detail::PhysicsWorld::GetOrCreate(s)->AddCollider(*this);
}

void Collider::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (state_ && state_->world) state_->world->ColliderChanged(*this);
}

void Collider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // A collider changes between its own object and its body's compound: leave and come back.
    bool inWorld = state_ && state_->world;
    if (inWorld) state_->world->RemoveCollider(*this);
    // The flag flips between leaving and rejoining, so the removal still sees the old kind and the
    // add sees the new one.
    isTrigger_ = trigger;
    if (inWorld) OnEnable();
}

void Collider::SetIgnoreGroup(int group) {
    if (group == ignoreGroup_) return;
    ignoreGroup_ = group;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction = NonNegative(friction, "friction", *this);
    // Compared after the clean-up, so passing the same bad value again logs again but does not
    // mark the shape as changed.
    if (friction == friction_) return;
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetRollingFriction(float friction) {
    friction = NonNegative(friction, "rolling friction", *this);
    if (friction == rollingFriction_) return;
    rollingFriction_ = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    // Values above 1 are cut to 1 without a log, while infinity counts as invalid and gives 0.
    bounciness = std::min(NonNegative(bounciness, "bounciness", *this), 1.0f);
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_ ? state_->body : nullptr;
}

// A collider has either a collision object of its own or a place in its body's compound, and the
// transform comes from whichever exists. On false, min and max are left untouched.
bool Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
    if (!state_ || !state_->shape) return false;
    btTransform t;
    if (state_->object) {
        t = state_->object->getWorldTransform();
    } else if (state_->body) {
        auto* bs = detail::PhysicsWorld::BodyStateOf(*state_->body);
        if (!bs) return false;
        // Bullet places a body at its centre of mass, while desc.center is measured from the
        // object's origin, hence the subtraction. With center (0, 1, 0) and com (0, 0.25, 0) the
        // shape sits at (0, 0.75, 0) in the body's frame.
        t = bs->rb->getWorldTransform() *
            btTransform(btQuaternion::getIdentity(), detail::ToBt(state_->desc.center - bs->com));
    } else {
        return false;
    }
    btVector3 lo, hi;
    state_->shape->getAabb(t, lo, hi);
    min = detail::ToVec(lo);
    max = detail::ToVec(hi);
    return true;
}

void BoxCollider::SetSize(const Vec3& size) {
    Vec3 s{NonNegative(size.x, "size.x", *this), NonNegative(size.y, "size.y", *this),
           NonNegative(size.z, "size.z", *this)};
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

ShapeDesc BoxCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    // A mirrored scale must not give negative extents: size 2 at scale -3 gives 3. The centre
    // below keeps the sign, so it does move to the mirrored side.
    d.halfExtents = glm::abs(size_ * scale) * 0.5f;
    d.center = center() * scale;
    return d;
}

void SphereCollider::SetRadius(float radius) {
    radius = NonNegative(radius, "radius", *this);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    d.radius = radius_ * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    d.center = center() * scale;
    return d;
}

void CapsuleCollider::SetRadius(float radius) {
    radius = NonNegative(radius, "radius", *this);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = NonNegative(height, "height", *this);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

// A bad axis keeps the old one instead of falling back to 0. Describe indexes the scale with
// direction_, so it must stay within 0..2.
void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error(DebugName(), ": capsule direction must be 0 (X), 1 (Y) or 2 (Z), got ", axis,
                   "; kept ", direction_);
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.axis = direction_;
    // The two axes across the capsule, wrapping round: direction 1 gives 2 and 0. With radius 0.5,
    // height 2 and scale (2, 3, 1), the radius becomes 1 and the height 6.
    const int a1 = (direction_ + 1) % 3, a2 = (direction_ + 2) % 3;
    d.radius = radius_ * MaxAbs(scale[a1], scale[a2]);
    d.height = height_ * std::fabs(scale[direction_]);
    d.center = center() * scale;
    return d;
}

}  // namespace engine
