#pragma once

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

// The Bullet world of one Runtime. Each fixed step (0.02 s of game time by
// default, none at time scale 0) it pushes moved transforms and pending body
// commands to Bullet, steps once, writes dynamic bodies back to their
// transforms, then finds trigger overlaps and delivers enter/exit.
// Colliders and rigid bodies register themselves when enabled.
class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem& Current();

    void FixedStep(float dt) override;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
    void RaycastAll(const Ray& ray, float maxDistance, int layerMask, std::vector<RaycastHit>& out);
    // Applies pending registrations and pushes moved transforms to Bullet.
    void SyncTransforms();

    // Layer settings.
    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    bool SetLayerName(int layer, std::string_view name);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const {
        return (collisionMask_[unsigned(a) & 31] >> (unsigned(b) & 31)) & 1u;
    }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // (trigger, other) pairs overlapping after the last step.
    std::size_t triggerPairCount() const;

    // Called by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodyChanged(Rigidbody* b);
    void WakeBody(Rigidbody* b);
    // Live values from Bullet for a body in the world.
    bool BodyState(const Rigidbody* b, Vector3& position, Quaternion& rotation, Vector3& velocity,
                   Vector3& angularVelocity, bool& sleeping) const;
    void SetBodyVelocity(Rigidbody* b, const Vector3* linear, const Vector3* angular);

    struct Impl;

private:
    void UpdateTriggers();
    void Deliver(const Ref<Collider>& a, const Ref<Collider>& b, bool enter);

    std::unique_ptr<Impl> impl_;
    std::array<std::string, 32> layerNames_;
    std::array<std::uint32_t, 32> collisionMask_;
    Vector3 gravity_{0, -9.81f, 0};
};

} // namespace engine
