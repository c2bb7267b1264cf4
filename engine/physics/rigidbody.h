#pragma once
// Rigidbody: puts its object under the simulation. The solid colliders on the same object form
// its shape; after each step the body drives its object's Transform. A kinematic body follows
// its Transform instead and pushes dynamic bodies out of its way.
#include <memory>

#include "engine/core/core.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyState;
}  // namespace detail

/// How a dynamic body's Transform moves between physics steps.
enum class RigidbodyInterpolation {
    None,         ///< the Transform jumps to the body's pose at each step
    Interpolate,  ///< every frame the Transform is placed between the poses of the last two
                  ///< steps, as far as the frame is from the last step: smooth at any frame
                  ///< rate, one step behind the simulation
};

enum class ForceMode {
    Force,           ///< newtons, spread over the next step (uses the mass)
    Acceleration,    ///< metres per second squared over the next step (ignores the mass)
    Impulse,         ///< newton seconds, at once (uses the mass)
    VelocityChange,  ///< metres per second, at once (ignores the mass)
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms. [Limit: > 0] = 1
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Whether world gravity pulls the body. = true
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// A kinematic body is moved by its Transform only, never by forces or contacts. = false
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    /// Linear drag: the share of velocity lost per second is about drag / (1 + drag).
    /// [Limit: >= 0] = 0
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag, as drag for the spin. [Limit: >= 0] = 0.05
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// Smooths what is drawn of a dynamic body between steps; a kinematic body follows its
    /// Transform and is never interpolated. Code that reads the Transform in Update sees the
    /// drawn pose; moving the Transform places the body there at the next step, as always.
    /// = None
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode);

    /// Linear velocity of the centre of mass, metres per second (world axes).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity, radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// Pushes the centre of mass. Ignored for a kinematic body or one outside a world.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point, which also turns the body.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// Turns the body, world axes (newton metres for ForceMode::Force).
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// Below these speeds (m/s, rad/s) for about two seconds the body falls asleep. = 0.8, 1.0
    void SetSleepThresholds(float linear, float angular);
    bool IsSleeping() const;
    void WakeUp();

    /// Centre of mass in world space (the volume centre of its colliders).
    Vec3 worldCenterOfMass() const;
    /// True while the body is in its scene's physics world (enabled and active).
    bool inWorld() const { return state_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float sleepLinear_ = 0.8f;
    float sleepAngular_ = 1.0f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngular_{0};
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
