#include "app/Options.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/FolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/DayCatalogue.h"
#include "game/settings/Settings.h"
#include "platform/headless/HeadlessRunner.h"
#include "services/DeviceSettings.h"
#include "services/DeviceSettingsManager.h"
#if SD_HAS_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Reads and checks a --device-tier file; false (with the reason printed) when it does not read.
bool UseDeviceTierFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "schoolday: --device-tier %s: cannot be read\n", path.c_str());
        return false;
    }
    std::string error;
    if (!DeviceSettingsJson::Parse(text.str(), error)) {
        std::fprintf(stderr, "schoolday: --device-tier %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    DeviceSettingsManager::UseTierFile(text.str(), path);
    return true;
}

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

// Plays the run the options ask for; the runtime and everything in it end here.
int Play(app::Options& options) {
    if (!options.deviceTier.empty() && !UseDeviceTierFile(options.deviceTier)) return 2;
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

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (const int code = app::ParseOptions(argc, argv, options); code >= 0) return code;

    const std::string dataDir = engine::Application::ResolveDataDir(options.dataDir);
    // One program per data folder: a second one would overwrite this one's progress.
    std::string lockError;
    const std::optional<engine::FolderLock> lock = engine::FolderLock::Acquire(dataDir, lockError);
    if (!lock) {
        std::fprintf(stderr, "schoolday: %s\n", lockError.c_str());
        return 3;
    }
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Random::InitState(options.seed);

    int code = Play(options);

    // Closing folds the write-ahead log into prefs.sqlite, so the store file
    // alone holds the progress.
    engine::PlayerPrefs::Close();
    if (const std::string problem = engine::PlayerPrefs::problem(); !problem.empty()) {
        std::fprintf(stderr, "schoolday: the player's progress was NOT saved: %s\n", problem.c_str());
        if (code == 0) code = 4;
    }
    return code;
}
