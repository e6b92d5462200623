#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class PhysicsSystem;

enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (unsigned(set) & unsigned(c)) == unsigned(c);
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body made of the colliders on its object and below it (down to
// the next Rigidbody). The body's origin is its transform's position, which
// also serves as the centre of mass. Dynamic bodies write their pose back to
// the transform after every fixed step; kinematic ones follow the transform or
// MovePosition/MoveRotation and push dynamic bodies out of the way.
class Rigidbody final : public Component {
public:
    bool wantsUpdate() const override { return false; }

    float mass() const { return mass_; }
    void SetMass(float m);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Exponential decay rates per second.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Pose of the body as last simulated (or the transform's, before the first step).
    Vector3 position() const;
    Quaternion rotation() const;

    // Applied at the next fixed step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // The body reaches the pose at the next fixed step; a kinematic one sweeps
    // there (pushing what is in its way), a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    // True while the body takes part in the physics world (enabled, on an active object).
    bool inWorld() const { return slot_ >= 0; }
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 force_{0}, torque_{0};
    Vector3 impulse_{0}, angularImpulse_{0};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0};
    Quaternion moveRotation_{1, 0, 0, 0};
    int slot_ = -1;
};

} // namespace engine
