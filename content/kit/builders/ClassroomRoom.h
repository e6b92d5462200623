#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The classroom every class is taught in: the shell (tiled floor, walls,
// skirting), the board wall (board, clock, bookcases), the windows on the
// left, the door on the right and the six desks with their chairs at the
// seats of `seats`. The levels stand their pupils, teacher and props in it.
namespace content::kit {

namespace room {
inline constexpr float kHalfWidth = 4.0f; // walls' inner faces at x = +/-(4 - 0.05)
inline constexpr float kBackWallZ = 4.0f; // board wall's centre; its face at 3.95
inline constexpr float kWallThick = 0.1f;
// How far in front of a wall's face a flat thing hangs (poster, board,
// window): clear of the depth buffer's reach at the back of the room.
inline constexpr float kOffWall = 0.05f;
// The board wall's face, and where a thing hung on it goes.
inline constexpr float kBackFaceZ = kBackWallZ - kWallThick * 0.5f;
inline constexpr float kHangZ = kBackFaceZ - kOffWall;
// The door in the right wall, the door checks' pupils come in through it.
inline constexpr engine::Vector3 kDoorAt{kHalfWidth - kWallThick * 0.5f, 0, -1.8f};
// The teacher's desk, by the board on the right.
inline constexpr engine::Vector3 kTeacherDeskAt{1.4f, 0, 2.8f};
inline constexpr float kTeacherDeskTop = 0.9f;
} // namespace room

// Builds the room under `parent` (the scene root when null) and returns it.
engine::GameObject* BuildClassroomRoom(engine::Transform* parent = nullptr);

// The wall behind the class, with two windows, for the levels that look back at the class from the
// board (the room leaves that side open for the cameras at the back of the class, which stand in front
// of it, at z -4.2 and up).
engine::GameObject* BuildRearWall(engine::Transform* parent);

} // namespace content::kit
