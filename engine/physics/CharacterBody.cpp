#include "engine/physics/CharacterBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* CharacterBody::body() const {
    // Components are only ever added after it, so the first live body stays
    // the first while it lives; a walker's object can carry many components,
    // and this is asked every fixed step.
    if (Rigidbody* rb = body_.get(); rb && !rb->pendingDestroy() && rb->gameObject() == gameObject())
        return rb;
    Rigidbody* rb = GetComponent<Rigidbody>();
    body_ = rb;
    return rb;
}

void CharacterBody::Awake() {
    Rigidbody* rb = body();
    if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Frictionless, so walking along a wall slides instead of sticking, and
    // the floor does not brake the velocity set each step.
    for (Collider* c : gameObject()->GetComponents<Collider>())
        c->SetFriction(0);
}

void CharacterBody::FixedUpdate() {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic()) return;
    const Vector3 v = rb->velocity();
    rb->SetVelocity(Vector3(moveVelocity_.x, v.y, moveVelocity_.z));
}

bool CharacterBody::isGrounded() const {
    // The ray starts inside the body's own colliders, so it never hits them.
    float lowest = 0;
    bool any = false;
    Vector3 centre = transform()->position();
    for (Collider* c : gameObject()->GetComponents<Collider>()) {
        if (!c->inWorld() || c->isTrigger()) continue;
        const Bounds b = c->bounds();
        if (!any || b.min().y < lowest) {
            lowest = b.min().y;
            centre = b.center;
        }
        any = true;
    }
    if (!any) return false;
    RaycastHit hit;
    const float reach = centre.y - lowest + groundTolerance_;
    return Physics::Raycast(Ray{centre, Vector3(0, -1, 0)}, hit, reach, LayerMask::kDefaultRaycastLayers);
}

} // namespace engine
