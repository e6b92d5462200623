#pragma once

namespace engine {
class Runtime;
}

namespace content {

// Build indices of the game's scenes.
enum SceneIndex { kSplashScene = 0, kClassroomScene = 1, kSchoolScene = 2, kWorkshopScene = 3 };

// Puts the game's scenes into the runtime's build table.
void RegisterScenes(engine::Runtime& runtime);

} // namespace content
