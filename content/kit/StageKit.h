#pragma once

#include "content/kit/builders/UiBuilders.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenAnimation.h"
#include "game/progress/ProgressEnums.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimatorController;
class Image;
class Transform;
} // namespace engine
class Teacher;

// Pieces of a mini-game's stage: state machines written as JSON and the
// dressed teacher (pictures that take no taps are the kit's Icon).
namespace content::kit {

// A state machine from its JSON; null (and logged under `name`) when the JSON is wrong.
std::shared_ptr<const engine::AnimatorController> Controller(std::string_view json, const char* name);

// A tween a level starts by its id (not on enable) and keeps for the next start.
engine::TweenAnimationDesc HeldTween(const char* id, engine::TweenAnimationType type,
                                     engine::Vector3 endValue, float duration);

// The chosen character's teacher in the outfit the player wears, standing at
// `pos` turned `yaw` degrees, with a state machine for the end-of-class
// cheer or sigh ("Happy" and "Sad" triggers). Inactive until a level shows it.
Teacher* DressedTeacher(CharacterType type, engine::Transform* parent, engine::Vector3 pos, float yaw);

} // namespace content::kit
