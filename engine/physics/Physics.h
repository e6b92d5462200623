#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0};
    Vector3 normal{0}; // faces the ray's origin
    float distance = 0;
    // On box faces and quads: [0,1] across the face (see BoxCollider, QuadCollider); else (0, 0).
    Vector2 textureCoord{0};

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// Queries and settings of the current Runtime's physics world (PhysicsSystem).
// Queries see every transform change made so far, including this frame's.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance, among enabled colliders of
    // active objects on layers in layerMask. Triggers are hit; a collider the
    // ray starts inside is not.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Pushes transform changes to the physics world now (queries do it themselves).
    static void SyncTransforms();
};

} // namespace engine
