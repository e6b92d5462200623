/*
 * Holds a body's settings and queued motion, and passes changes on to PhysicsSystem while the body
 * is registered there. Enabling adds the body and disabling removes it; in between, setters store
 * the value first and then notify the system. Pose and velocity reads prefer the system's state
 * and fall back on this component's fields or its transform. Forces and move targets are only
 * recorded here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Null when the body has no slot, no runtime is current or the system is not found. Callers must
// test it, which lets setters work before OnEnable by storing alone.
PhysicsSystem* SystemOf(const Rigidbody* b) {
    if (!b->inWorld() || !Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().FindSystem<PhysicsSystem>();
}
} // namespace

void Rigidbody::OnEnable() {
    Runtime::Current().GetSystem<PhysicsSystem>().AddBody(this);
}
void Rigidbody::OnDisable() {
    if (auto* sys = Runtime::Current().FindSystem<PhysicsSystem>()) sys->RemoveBody(this);
}

// Only the body pointer is passed, so the field must be assigned before this runs.
#define SD_BODY_CHANGED                                                                                      \
    if (auto* sys = SystemOf(this)) sys->BodyChanged(this)

void Rigidbody::SetMass(float m) {
    // Keeps mass above zero: 0 and -5 both become 0.0001.
    mass_ = std::max(1e-4f, m);
    SD_BODY_CHANGED;
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    SD_BODY_CHANGED;
}
void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    SD_BODY_CHANGED;
}
void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    SD_BODY_CHANGED;
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    SD_BODY_CHANGED;
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    SD_BODY_CHANGED;
}
#undef SD_BODY_CHANGED

Vector3 Rigidbody::velocity() const {
    Vector3 p, v, w;
    Quaternion q;
    bool sleeping = false;
    // BodyState fills all five outputs at once; when it returns false they are ignored and the
    // stored velocity is used.
    if (auto* sys = SystemOf(this); sys && sys->BodyState(this, p, q, v, w, sleeping)) return v;
    return velocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (auto* sys = SystemOf(this)) sys->SetBodyVelocity(this, &v, nullptr);
}
Vector3 Rigidbody::angularVelocity() const {
    Vector3 p, v, w;
    Quaternion q;
    bool sleeping = false;
    if (auto* sys = SystemOf(this); sys && sys->BodyState(this, p, q, v, w, sleeping)) return w;
    return angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (auto* sys = SystemOf(this)) sys->SetBodyVelocity(this, nullptr, &w);
}

Vector3 Rigidbody::position() const {
    Vector3 p, v, w;
    Quaternion q;
    bool sleeping = false;
    if (auto* sys = SystemOf(this); sys && sys->BodyState(this, p, q, v, w, sleeping)) return p;
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    Vector3 p, v, w;
    Quaternion q;
    bool sleeping = false;
    if (auto* sys = SystemOf(this); sys && sys->BodyState(this, p, q, v, w, sleeping)) return q;
    return transform()->rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        // Scaled by the mass at the time of the call: acceleration 2 on mass 3 adds 6. A later
        // SetMass does not rescale what is already summed.
        force_ += force * mass_;
        break;
    case ForceMode::Impulse:
        impulse_ += force;
        break;
    case ForceMode::VelocityChange:
        impulse_ += force * mass_;
        break;
    }
    // Outside the world this does nothing, but the sums above are kept.
    WakeUp();
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    // Without the inertia tensor at hand, the mass-scaled modes treat it as unit inertia.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        torque_ += torque;
    else
        angularImpulse_ += torque;
    WakeUp();
}

void Rigidbody::MovePosition(const Vector3& position) {
    movePosition_ = position;
    // A separate flag is needed because any vector, zero included, is a valid target. A repeated
    // call replaces the earlier target.
    hasMovePosition_ = true;
    WakeUp();
}
void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // Callers may pass a quaternion that is not unit length; (2, 0, 0, 0) is stored as (1, 0, 0,
    // 0).
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
    WakeUp();
}

bool Rigidbody::IsSleeping() const {
    Vector3 p, v, w;
    Quaternion q;
    bool sleeping = false;
    if (auto* sys = SystemOf(this); sys && sys->BodyState(this, p, q, v, w, sleeping)) return sleeping;
    // A body outside the world counts as awake.
    return false;
}
void Rigidbody::WakeUp() {
    if (auto* sys = SystemOf(this)) sys->WakeBody(this);
}

} // namespace engine
