#include "app/Options.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/LocalizationManager.h"
#include "game/progress/DayCatalogue.h"
#include "game/settings/Settings.h"
#include "platform/headless/HeadlessRunner.h"
#if SD_HAS_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && *driver);
}

int RunHeadlessGame(engine::Runtime& runtime, const app::Options& options) {
    if (options.autoplay) return autoplay::PlayHeadless(options.seed, options.days);
    platform::HeadlessOptions run;
    run.maxSeconds = 5.0;
    const auto result = platform::RunHeadless(runtime, run);
    std::printf("School Day (headless)\n");
    std::printf("  scene:      %s\n", runtime.activeScene().name().c_str());
    std::printf("  frames:     %ld\n", result.frames);
    std::printf("  game time:  %.2f s\n", engine::Time::time());
    std::printf("  seed:       %llu\n", static_cast<unsigned long long>(options.seed));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (const int code = app::ParseOptions(argc, argv, options); code >= 0) return code;

    engine::Application::SetPersistentDataPath(engine::Application::ResolveDataDir(options.dataDir));
    engine::Random::InitState(options.seed);

    engine::Application::HandleTerminationSignals();
    engine::Runtime runtime;
    engine::Time::SetTimeScale(static_cast<float>(options.speed));
    if (!options.level.empty()) DayCatalogue::FocusOn(LevelTypeFromName(options.level));
    content::RegisterScenes(runtime);
    autoplay::RegisterLevelPolicies();
    if (!options.lang.empty() && !Settings::UseLanguage(options.lang)) {
        std::string offered;
        for (const std::string& code : engine::LocalizationManager::GetAllLanguagesCode())
            offered += (offered.empty() ? "" : ", ") + code;
        std::fprintf(stderr, "schoolday: --lang %s is not offered (offered: %s)\n", options.lang.c_str(),
                     offered.c_str());
        return 2;
    }
    runtime.LoadScene(options.scene == "school"      ? content::kSchoolScene
                      : options.scene == "classroom" ? content::kClassroomScene
                                                     : content::kSplashScene);

    const bool windowed = !options.headless && (HasDisplay() || !options.screenshot.empty());
#if SD_HAS_DESKTOP
    if (windowed) {
        if (options.autoplay) runtime.GetSystem<autoplay::AutoPlayer>().Configure(options.seed, options.days);
        platform::DesktopOptions desktop;
        desktop.screenshotPath = options.screenshot;
        desktop.screenshotAt = options.at;
        return platform::DesktopPlatform::Run(runtime, desktop).exitCode;
    }
#endif
    if (!windowed && !options.headless) {
        std::printf("No display found: playing a day headless.\n");
        options.autoplay = true;
    }
    return RunHeadlessGame(runtime, options);
}
