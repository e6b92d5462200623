/*
 * Thin static front for the current Runtime's PhysicsSystem, which holds the world and its
 * settings, plus two RaycastHit helpers that lead from the hit collider to its transform and body.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Null when the hit holds no collider, so callers must check before using the result.
Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return PhysicsSystem::Current().Raycast(ray, hit, maxDistance, layerMask);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length is refused along with zero; either would spoil
    // the division below. A direction of (0, 0, 5) becomes (0, 0, 1), which keeps maxDistance in
    // world units.
    if (!(len > 0)) return false;
    return Raycast(Ray{origin, direction / len}, hit, maxDistance, layerMask);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    PhysicsSystem::Current().RaycastAll(ray, maxDistance, layerMask, out);
    return out;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsSystem::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsSystem::Current().GetIgnoreLayerCollision(layer1, layer2);
}
Vector3 Physics::gravity() {
    return PhysicsSystem::Current().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsSystem::Current().SetGravity(g);
}
void Physics::SyncTransforms() {
    PhysicsSystem::Current().SyncTransforms();
}

} // namespace engine
