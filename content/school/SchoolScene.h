#pragma once

namespace engine {
class Scene;
}

// The school of the idle mode (scene 2): reception counter and its line, a
// corridor, four classrooms of four chairs behind locked doors, two waiting
// areas, the exit, a cash case, and the walking teacher with the joystick.
namespace content::school {

void BuildSchoolScene(engine::Scene& scene);

} // namespace content::school
