#include "content/Scenes.h"

#include "engine/core/Runtime.h"

namespace content {

void RegisterScenes(engine::Runtime& runtime) {
    runtime.RegisterScene(kSplashScene, "Splash", [](engine::Scene&) { engine::GameObject::Create("Splash"); });
    runtime.RegisterScene(kClassroomScene, "Classroom", [](engine::Scene&) { engine::GameObject::Create("Classroom"); });
    runtime.RegisterScene(kSchoolScene, "School", [](engine::Scene&) { engine::GameObject::Create("School"); });
}

} // namespace content
