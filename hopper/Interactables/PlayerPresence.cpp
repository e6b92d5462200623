/*
 * Tracks which of the avatar's colliders are inside a trigger, so that several colliders give one
 * arrival and one departure.
 */
#include "hopper/Interactables/PlayerPresence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Hopper::Interactables {

engine::GameObject* PlayerPresence::PlayerOf(engine::Collider& other) {
    for (engine::Transform* t = other.transform(); t; t = t->parent())
        if (t->gameObject()->CompareTag("Player")) return t->gameObject();
    return nullptr;
}

bool PlayerPresence::Enter(engine::Collider& other) {
    if (!PlayerOf(other)) return false;
    // Destroyed colliders are dropped before the empty test, so leftovers can't hide a new
    // arrival.
    std::erase_if(colliders_, [](const auto& c) { return !c; });
    const bool first = colliders_.empty();
    if (std::none_of(colliders_.begin(), colliders_.end(), [&](const auto& c) { return c.get() == &other; }))
        colliders_.push_back(engine::Ref<engine::Collider>(&other));
    return first;
}

bool PlayerPresence::Leave(engine::Collider& other) {
    if (!PlayerOf(other)) return false;
    // Without this, an exit with nothing tracked would be reported as a departure.
    const bool was = !colliders_.empty();
    std::erase_if(colliders_, [&](const auto& c) { return !c || c.get() == &other; });
    return was && colliders_.empty();
}

} // namespace Hopper::Interactables
