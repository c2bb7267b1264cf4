#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat FromEuler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * Deg2Rad, Right);
    Quat qy = glm::angleAxis(d.y * Deg2Rad, Up);
    Quat qz = glm::angleAxis(d.z * Deg2Rad, Forward);
    return qy * qx * qz;
}

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 ToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapAngle(x * Rad2Deg), WrapAngle(y * Rad2Deg), WrapAngle(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    float len = glm::length(direction);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up and forward are parallel: choose any right axis at a right angle to forward.
        r = glm::cross(std::abs(f.z) < 0.9f ? Forward : Right, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);  // columns: the rotated X, Y and Z axes
    return glm::normalize(glm::quat_cast(m));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace engine::math
