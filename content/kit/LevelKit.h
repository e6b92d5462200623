#pragma once

#include "content/kit/LevelUi.h"
#include "content/kit/builders/Palette.h"
#include "content/kit/builders/Props.h"
#include "content/kit/builders/UiBuilders.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
} // namespace engine

// Building blocks every mini-game template shares: the kit's props, UI
// builders and colours (content/kit/builders), the graded level's UI
// (LevelUi.h), the stand-in teacher figures of the door checks and the
// pupils' animator.
namespace content::kit {

engine::GameObject* TeacherFigure(const char* name, engine::Transform* parent, engine::Color clothes,
                                  engine::Color skin);
// "Walking" bool, "Happy" and "Sad" triggers.
std::shared_ptr<const engine::AnimatorController> StudentController();

} // namespace content::kit
