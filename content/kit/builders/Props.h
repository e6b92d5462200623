#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Builders for the 3D pieces of a room: primitives in one colour and empty
// spots the game moves things to.
namespace content::kit {

// Where the class camera stands: the view of the room every class opens on.
inline constexpr engine::Vector3 kClassCameraPosition{0, 2.6f, -4.2f};
inline constexpr engine::Vector3 kClassCameraEuler{12, 0, 0};

// A primitive of `colour` at `pos` (local), scaled by `scale`.
engine::GameObject* Prop(const std::string& name, engine::PrimitiveType type, engine::Vector3 pos,
                         engine::Vector3 scale, engine::Color colour, engine::Transform* parent = nullptr);
// An empty spot at `pos`, turned `yaw` degrees about the up axis.
engine::GameObject* Point(const std::string& name, engine::Transform* parent, engine::Vector3 pos, float yaw);

} // namespace content::kit
