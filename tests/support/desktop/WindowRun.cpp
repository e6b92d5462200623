/*
 * Prepares the global state for an automatic run in an offscreen window and undoes part of it
 * afterwards. A WindowRun is constructed before Load, so that the scene starts on the fresh data
 * folder, the given random seed and default settings.
 */
#include "tests/support/desktop/WindowRun.h"

#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameData.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"

#include <cstdlib>

namespace sdtest {

WindowRun::WindowRun(std::uint64_t seed) {
    // The last argument, 0, keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Application::SetPersistentDataPath(dir_.path());
    engine::PlayerPrefs::Open(dir_.path());
    engine::Random::InitState(seed);
    ZPRemoteConfig::ResetToDefaults();
    ServiceBackends::ClearAll();
    GameData::ResetMemoryState();
    engine::Log::ResetOnce();
    engine::Application::ResetQuitRequest();
}

WindowRun::~WindowRun() {
    // This body runs before dir_ is destroyed, so the preferences are closed while their folder
    // still exists.
    engine::PlayerPrefs::Close();
    engine::Application::ResetQuitRequest();
}

void WindowRun::Load(engine::Runtime& rt, int scene) {
    content::RegisterScenes(rt);
    autoplay::RegisterLevelPolicies();
    rt.LoadScene(scene);
}

platform::DesktopOptions WindowRun::SmallWindow() {
    platform::DesktopOptions window;
    window.audio = false;
    window.vsync = false;
    window.fixedDt = 1.0 / 30.0;
    window.width = 270;
    window.height = 480;
    return window;
}

} // namespace sdtest
