#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content::classroom {

// Where the day start menu's teacher stands: in front of the camera, so that
// the head and shoulders show under the end-of-day menu that covers the room.
inline constexpr engine::Vector3 kDayStartTeacherAt{-0.45f, 0, -2.35f};

// The day start menu shown when the classroom opens after a school visit: the
// chosen teacher in the worn outfit and the chosen class's room dressing,
// with the end-of-day menu over them (its continue starts the day). Inactive
// until the flow shows it; `parent` is the classroom, where the room goes.
engine::GameObject* BuildDayStartMenu(engine::Transform* parent);

} // namespace content::classroom
