#pragma once

#include "engine/core/Math.h"

#include <functional>

namespace autoplay {

class AutoPlayer;

// How the automatic player walks a scene with the on-screen joystick: it
// holds the pointer down where no UI takes it and drags toward the next
// corner of the navigation path.
namespace walking {

// Lets a held drag go; true when it did (the next tap waits for the next decision).
bool LetGo(AutoPlayer& player);
// Where the finger goes down to walk: clear of every button, from the
// preferred spot (fractions of the screen) on.
engine::Vector2 Anchor(engine::Vector2 prefer = {0.5f, 0.55f});
// Holds the joystick toward `target` along the navigation mesh (straight at
// it off the mesh); false, with the stick let go, once within `onTarget`.
bool WalkTo(AutoPlayer& player, const engine::Vector3& from, const engine::Vector3& target,
            float onTarget = 0.3f, engine::Vector2 prefer = {0.5f, 0.55f});

// Where a drag's finger goes down, and the stick's base its offset is measured
// from (the same point unless the stick kept an older base).
struct Stick {
    engine::Vector2 downAt;
    engine::Vector2 base;
};
// As above, with the stick read from `stick` (asked only while still walking).
bool WalkTo(AutoPlayer& player, const engine::Vector3& from, const engine::Vector3& target, float onTarget,
            const std::function<Stick()>& stick);

} // namespace walking
} // namespace autoplay
