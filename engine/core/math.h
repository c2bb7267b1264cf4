#pragma once
// Vector and quaternion types, with the game's conventions: left-handed, +Y up, +Z forward,
// +X right, metres; Euler angles in degrees applied Z, then X, then Y; a positive X rotation
// pitches the forward axis down; angles read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

namespace math {
constexpr Vec3 Forward{0, 0, 1};
constexpr Vec3 Up{0, 1, 0};
constexpr Vec3 Right{1, 0, 0};
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

/// The rotation of Euler angles in degrees (Z first, then X, then Y).
Quat FromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), that give back `q` through FromEuler.
Vec3 ToEuler(const Quat& q);
/// The rotation that turns +Z towards `direction` keeping +Y as close to `up` as it can.
Quat LookRotation(const Vec3& direction, const Vec3& up = Up);
/// Angle in [0, 360).
float WrapAngle(float degrees);
/// Linear interpolation, t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
}  // namespace math

}  // namespace engine
