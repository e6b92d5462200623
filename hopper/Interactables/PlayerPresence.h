#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace Hopper::Interactables {

// Whether the walking avatar (the object tagged "Player") stands in a
// trigger volume, however many of its colliders touch it: true from the
// first collider in to the last one out.
class PlayerPresence {
public:
    // The avatar that owns the collider, or null for anyone else.
    static engine::GameObject* PlayerOf(engine::Collider& other);
    // True when this collider brings the avatar in (its first one).
    bool Enter(engine::Collider& other);
    // True when this collider takes the avatar out (its last one).
    bool Leave(engine::Collider& other);
    bool inside() const { return !colliders_.empty(); }

private:
    std::vector<engine::Ref<engine::Collider>> colliders_;
};

} // namespace Hopper::Interactables
