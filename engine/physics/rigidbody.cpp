/*
 * Keeps a body's settings and velocities on the component and mirrors them into a Bullet body
 * while the object is in a physics world. state_ marks that time: AddBody creates it on enable and
 * RemoveBody resets it on disable, so each method that touches Bullet checks it first. Setters
 * store the value before they notify the world, because the world reads the settings back from the
 * component. Forces go straight to Bullet and act on the next step.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/world_private.h"

namespace engine {
namespace {

bool FiniteVec(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (state_ && state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (Scene* s = gameObject()->scene()) detail::PhysicsWorld::GetOrCreate(s)->AddBody(*this);
}

// RemoveBody copies the live velocities into the pending fields before it drops state_, so a
// dynamic body that is enabled again carries on at the speed it had.
void Rigidbody::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
    // NaN compares false with everything, so kg <= 0 alone would let it through.
    if (!std::isfinite(kg) || kg <= 0) {
        Log::Error(DebugName(), ": mass must be > 0 kg, got ", kg, "; kept ", mass_);
        return;
    }
    mass_ = kg;
    if (state_) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (state_) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // The world compares its recorded dynamic flag with the new isKinematic_. When they differ it
    // places the body from its Transform and re-adds it, so that Bullet looks for its pairs again.
    if (state_) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    if (mode == interpolation_) return;
    interpolation_ = mode;
    if (state_) state_->interpolated = false;  // the next step starts from where it is
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        Log::Error(DebugName(), ": drag must be >= 0, got ", drag, "; kept ", drag_);
        return;
    }
    drag_ = drag;
    // The world turns drag into Bullet damping at the fixed step. With drag 1 and a step of 0.02
    // s, each step keeps 1 / 1.02 of the velocity, about 0.37 after a second, so damping is about
    // 0.63.
    if (state_) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        Log::Error(DebugName(), ": angular drag must be >= 0, got ", drag, "; kept ", angularDrag_);
        return;
    }
    angularDrag_ = drag;
    if (state_) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(linear >= 0) || !(angular >= 0)) {
        Log::Error(DebugName(), ": sleep thresholds must be >= 0, got ", linear, ", ", angular);
        return;
    }
    sleepLinear_ = linear;
    sleepAngular_ = angular;
    if (state_) state_->world->BodySettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return state_ ? detail::ToVec(state_->rb->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!FiniteVec(v)) {
        Log::Error(DebugName(), ": velocity must be finite");
        return;
    }
    pendingVelocity_ = v;
    if (state_ && !isKinematic_) {
        state_->rb->setLinearVelocity(detail::ToBt(v));
        // Setting a velocity does not wake a sleeping body, and Bullet does not move one that
        // sleeps.
        state_->rb->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return state_ ? detail::ToVec(state_->rb->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!FiniteVec(w)) {
        Log::Error(DebugName(), ": angular velocity must be finite");
        return;
    }
    pendingAngular_ = w;
    if (state_ && !isKinematic_) {
        state_->rb->setAngularVelocity(detail::ToBt(w));
        state_->rb->activate(true);
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Unlike a velocity, a force is not kept for later: outside a world it is dropped.
    if (!state_ || isKinematic_ || !FiniteVec(force)) return;
    btRigidBody& rb = *state_->rb;
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: 3 m/s² on 2 kg is
            // applied as 6 N and gives 3 m/s² again.
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * mass_);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!state_ || isKinematic_ || !FiniteVec(force) || !FiniteVec(worldPoint)) return;
    btRigidBody& rb = *state_->rb;
    // Bullet wants the offset from the centre of mass in world axes, not a world point; the torque
    // is rel × f.
    const btVector3 rel = detail::ToBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * mass_, rel);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!state_ || isKinematic_ || !FiniteVec(torque)) return;
    btRigidBody& rb = *state_->rb;
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        // Acceleration and velocity change ignore the inertia: scale by the inertia tensor.
        case ForceMode::Acceleration: {
            const btMatrix3x3& r = rb.getWorldTransform().getBasis();
            // R * diag(I) * Rᵀ is the inertia in world axes, which Bullet's inverse then cancels.
            // Unrotated with inertia (2, 4, 4), t = (0, 0, 3) becomes torque 12 about z, and 12 /
            // 4 gives back 3 rad/s².
            rb.applyTorque(r.scaled(rb.getLocalInertia()) * r.transpose() * t);
            break;
        }
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t);
            break;
    }
    rb.activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A kinematic body is held in DISABLE_DEACTIVATION, so it reports false.
    return state_ && state_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (state_) state_->rb->activate(true);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // The body's frame is centred on the volume centre of its colliders, so this can differ from
    // the Transform's position, which is the fallback outside a world.
    if (state_) return detail::ToVec(state_->rb->getCenterOfMassPosition());
    return transform()->position();
}

}  // namespace engine
