#pragma once

namespace engine {
class Scene;
}

// The workshop: the teacher gathers paper and wood with tools, carries them
// stacked on the back, makes notebooks and pencils at machines, sells at two
// counters, pays to open stations and hire helpers, and can walk a storeroom
// built afresh behind a door.
namespace content::workshop {

void BuildWorkshopScene(engine::Scene& scene);

} // namespace content::workshop
