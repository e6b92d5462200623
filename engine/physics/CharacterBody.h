#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Rigidbody;

// A walking figure: a dynamic Rigidbody (added if missing) with frozen
// rotation and frictionless colliders, whose horizontal velocity is set every
// fixed step while gravity and static geometry act on it, so it walks into a
// wall and stops there, and falls off edges.
class CharacterBody final : public Component {
public:
    // Horizontal velocity to walk at (y is ignored: vertical motion is gravity's).
    Vector3 moveVelocity() const { return moveVelocity_; }
    void SetMoveVelocity(const Vector3& v) { moveVelocity_ = Vector3(v.x, 0, v.z); }
    // Standing on something: a short ray down from the body's colliders finds ground.
    bool isGrounded() const;
    // How far below the lowest point of the colliders still counts as ground.
    float groundTolerance() const { return groundTolerance_; }
    void SetGroundTolerance(float t) { groundTolerance_ = t; }

    Rigidbody* body() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    Vector3 moveVelocity_{0};
    float groundTolerance_ = 0.08f;
    mutable Ref<Rigidbody> body_; // the body found last: looked up again only once it is gone
};

} // namespace engine
