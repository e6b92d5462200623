#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class Transform;
} // namespace engine
namespace Hopper::Actors {
class InputChannel;
}

namespace content::kit {

// The teacher the player walks in the idle scenes, before its figure: a
// "Player"-tagged object at `start` under `root` with a 0.3 × 1.8 capsule
// body, an animator running `controller`, and a Hopper mover (speed 5,
// turn 5) fed by `channel`.
struct WalkingAvatar {
    engine::GameObject* avatar = nullptr;
    engine::Animator* animator = nullptr;
};
WalkingAvatar BuildWalkingAvatar(engine::Transform* root, engine::Vector3 start,
                                 std::shared_ptr<const engine::AnimatorController> controller,
                                 const std::shared_ptr<Hopper::Actors::InputChannel>& channel);

} // namespace content::kit
