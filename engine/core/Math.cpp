/*
 * Converts quaternions to Euler angles in degrees, and a forward/up pair to a quaternion, by way
 * of glm's rotation matrices.
 */
#include "engine/core/Math.h"

namespace engine::math {

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself; snapping to 0 keeps the result
    // below 360.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 ToEuler(const Quaternion& qIn) {
    // For q = qy * qx * qz the rotation matrix row/column terms give:
    // m[2][1] (row 1, col 2 in maths notation) = -sin(x).
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = ±90 the y and z turns share an axis, so z is set to 0 and y takes the whole turn.
    if (std::abs(sx) > 0.99999f) {
        x = std::copysign(90.0f, sx);
        y = std::atan2(-m[0][2], m[0][0]) * Rad2Deg;
        z = 0.0f;
    } else {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f)) * Rad2Deg;
        y = std::atan2(m[2][0], m[2][2]) * Rad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * Rad2Deg;
    }
    return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forwardIn / len;
    Vector3 r = glm::cross(upIn, f);
    // An up parallel to forward gives a zero cross product, so another axis stands in: forward (0,
    // 1, 0) uses X.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

} // namespace engine::math
