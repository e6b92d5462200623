/*
 * Ties each scene index to a name and the function that builds the scene; LoadScene is later
 * called with the same index, so registration has to come before the first load.
 */
#include "content/Scenes.h"

#include "content/classroom/ClassroomScene.h"
#include "content/school/SchoolScene.h"
#include "content/shell/ShellContent.h"
#include "content/workshop/WorkshopScene.h"
#include "engine/core/Runtime.h"

namespace content {

void RegisterScenes(engine::Runtime& runtime) {
    runtime.RegisterScene(kSplashScene, "Splash", content::shell::BuildSplashScene);
    runtime.RegisterScene(kClassroomScene, "Classroom", content::classroom::BuildClassroomScene);
    runtime.RegisterScene(kSchoolScene, "School", content::school::BuildSchoolScene);
    runtime.RegisterScene(kWorkshopScene, "Workshop", content::workshop::BuildWorkshopScene);
}

} // namespace content
