#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Mesh;
} // namespace engine

// What a pupil carries or wears for the door checks to judge, as composite
// meshes in the pupil model's space (content/students): the school bag and
// the mud on the uniform.
namespace content::kit {

// A school backpack: rounded body, flap, front pocket, top handle, and two
// straps at its back (-Z); about 0.32 wide and 0.44 high, base at y 0. Drawn
// in shades of white, so the bag's material gives its colour.
std::shared_ptr<const engine::Mesh> BackpackMesh();

// How many mud splats there are, and splat `i`: a cluster of blobs hugging
// the front of a pupil's shirt (model space, the model's origin at the feet),
// about 0.25 across so the check reads from the door.
inline constexpr int kStainCount = 3;
std::shared_ptr<const engine::Mesh> StainMesh(int i);
// The mud's colour: dark against every shirt colour of the pupils.
engine::Color MudColour();

} // namespace content::kit
