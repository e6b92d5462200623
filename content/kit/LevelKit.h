#pragma once

#include "content/kit/LevelUi.h"
#include "content/kit/builders/ClassroomRoom.h"
#include "content/kit/builders/Furniture.h"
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

// Building blocks every mini-game template shares: the kit's props, room,
// furniture, UI builders and colours (content/kit/builders), the graded
// level's UI (LevelUi.h) and the pupils' animator. Teachers are always the
// dressed ones (StageKit.h: DressedTeacher).
namespace content::kit {

// "Walking" bool, "Happy" and "Sad" triggers.
std::shared_ptr<const engine::AnimatorController> StudentController();

} // namespace content::kit
