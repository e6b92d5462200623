/*
 * Names the glm types the engine uses and adds small value types and inline helpers on top of
 * them. Angles are passed in degrees and turned into radians just before glm's trigonometry. The
 * helpers keep no state of their own, so a smoothed value lives with its caller.
 */
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// The world is left-handed like most component engines: +Y up, +Z forward,
// +X right. Euler angles are degrees, applied Z, then X, then Y.
namespace math {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Up() {
    return {0, 1, 0};
}
inline Vector3 Right() {
    return {1, 0, 0};
}

inline Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Vector3(0, 0, 1));
    // A quaternion product acts from right to left. ToEuler reads its matrix terms for exactly
    // this order, so the two must change together.
    return qy * qx * qz;
}
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}

// Inverse of Euler(); angles in [0, 360).
Vector3 ToEuler(const Quaternion& q);

// A forward shorter than 1e-6 gives the identity. `up` need not be unit length or perpendicular to
// forward; only its direction across forward counts.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Lerp(10, 20, 1.5) stops at 20, where LerpUnclamped carries on to 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Equal ends return 0 rather than dividing by zero. The ends may be reversed: InverseLerp(10, 0,
// 2.5) is 0.75.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Lands on the target instead of passing it: from 0 to 10 in steps of 3 gives 3, 6, 9, 10. A
// negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // The zero test matters when maxDelta is negative, where the first test fails and d / len
    // would divide by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
// Critically damped approach of `current` to `target` (no speed limit);
// `velocity` carries the state between calls. Reaches about 98% of a step in
// 4 x smoothTime.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}
// An angle in degrees wrapped into (-180, 180].
inline float WrapAngle(float degrees) {
    // fmod keeps the sign and leaves a value within ±360, so one correction is enough: 190 becomes
    // -170 and -180 becomes 180.
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r <= -180.0f) r += 360.0f;
    return r;
}
inline bool Approximately(float a, float b) {
    // The margin is 1e-6 for values up to 1 and grows with size beyond that; at 1000 it is 0.001.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
} // namespace math

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives 1, 0.502, 0.
    static Color FromHex(unsigned rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = math::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    bool operator==(const Color&) const = default;
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1}; // unit length
    // `distance` is a true length only while direction is unit length; nothing here normalises it.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // A default Bounds is a point at the origin and keeps it inside: adding (4, 0, 0) gives centre
    // x 2 and extent 2. Set center to the first point to avoid that.
    void Encapsulate(const Vector3& p) {
        const Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Edges count as inside, and a negative width or height contains nothing.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

} // namespace engine
