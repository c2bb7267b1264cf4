#pragma once
// Colliders: the shapes physics sees. A collider follows its object's Transform (world position,
// rotation and lossy scale); solid colliders on an object with a Rigidbody move with that body.
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct ColliderState;
}  // namespace detail

/// A shape as the physics world builds it, already scaled to world size.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};  ///< box, metres
    float radius = 0.5f;     ///< sphere and capsule, metres
    float height = 2.0f;     ///< capsule: total length including both caps, metres
    int axis = 1;            ///< capsule: 0 = X, 1 = Y, 2 = Z of the object
    Vec3 center{0};          ///< offset from the object's origin in its own axes, scaled
    bool operator==(const ShapeDesc&) const = default;
};

/// Base of every collider. Registered with its scene's physics world while enabled and active.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Centre of the shape in the object's local space, metres. = (0, 0, 0)
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& c);
    /// A trigger reports overlaps (OnTriggerEnter / OnTriggerExit) and never pushes. = false
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Colliders sharing a non-zero ignore group never touch each other (the parts of one rag
    /// doll). Queries still see them. = 0
    int ignoreGroup() const { return ignoreGroup_; }
    void SetIgnoreGroup(int group);

    /// Surface friction; two surfaces in contact use the product of theirs. [Limit: >= 0] = 0.6
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Resistance to rolling of round shapes lying on a surface (0: they roll on for ever).
    /// [Limit: >= 0] = 0
    float rollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float friction);
    /// Share of the speed kept after a bounce, 0..1; the pair uses the product. = 0
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The Rigidbody this collider moves with (a solid collider on an object with an enabled
    /// Rigidbody), or null.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the shape as the physics world last saw it; false when the collider
    /// is not in a world (disabled or inactive).
    bool GetWorldBounds(Vec3& min, Vec3& max) const;

    /// The shape for a given lossy scale of the object.
    virtual ShapeDesc Describe(const Vec3& lossyScale) const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// Subclasses call this when a dimension changes; the world rebuilds the shape before its
    /// next step or query.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;
    Vec3 center_{0};
    bool isTrigger_ = false;
    int ignoreGroup_ = 0;
    float friction_ = 0.6f;
    float rollingFriction_ = 0;
    float bounciness_ = 0;
    std::unique_ptr<detail::ColliderState> state_;
};

/// An axis-aligned box in the object's space.
class BoxCollider final : public Collider {
public:
    /// Edge lengths in the object's local space, metres. [Limit: >= 0] = (1, 1, 1)
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);
    ShapeDesc Describe(const Vec3& lossyScale) const override;

private:
    Vec3 size_{1};
};

/// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    /// Radius in metres before scaling. [Limit: >= 0] = 0.5
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeDesc Describe(const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

/// A capsule along one of the object's axes: a cylinder with a half sphere at each end.
class CapsuleCollider final : public Collider {
public:
    /// Radius in metres before scaling (scaled by the larger of the two other axes). = 0.5
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total length including both caps, metres; below 2 × radius the capsule is a sphere. = 2
    float height() const { return height_; }
    void SetHeight(float height);
    /// The axis the capsule lies along: 0 = X, 1 = Y, 2 = Z. = 1
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ShapeDesc Describe(const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
