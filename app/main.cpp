/*
 * Starts the game, runs it in a window or headless, and turns the outcome into an exit code. main
 * settles the options, the data folder with its lock and the random seed, then hands over to Play,
 * which builds the runtime, loads the first scene and picks the way to run. The options are shared
 * and changed on the way: a replay overwrites them from its record before the data folder is
 * chosen, and a missing display switches autoplay on. Recording and replaying hang on the same
 * frame hooks and wall clock. Saves are checked only after Play has returned and its runtime is
 * gone.
 */
#include "app/Options.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "app/record/RunRecord.h"
#include "content/Scenes.h"
#include "content/services/RatingContent.h"
#include "content/services/ServicesContent.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonFile.h"
#include "game/progress/DayCatalogue.h"
#include "game/settings/Settings.h"
#include "hopper/Booting/GameSave.h"
#include "platform/headless/HeadlessRunner.h"
#include "services/DeviceSettings.h"
#include "services/DeviceSettingsManager.h"
#include "services/InternetCheck.h"
#include "services/StandInAds.h"
#if SD_HAS_DESKTOP
#include "app/window/WindowPlay.h"
#include "platform/desktop/DesktopPlatform.h"
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads a --device-tier file into `text`; false (with the reason printed) when it does not read.
bool ReadDeviceTierFile(const std::string& path, std::string& text) {
    // `text` is assigned only at the end, so a false return leaves the caller's string as it was.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    if (in) read << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "schoolday: --device-tier %s: cannot be read\n", path.c_str());
        return false;
    }
    text = read.str();
    return true;
}

// Checks device-tier JSON and applies it; false (with the reason printed) when it is not valid.
bool UseDeviceTier(const std::string& text, const std::string& path) {
    std::string error;
    // Parsing comes first as a check, so JSON that fails it never reaches DeviceSettingsManager.
    if (!DeviceSettingsJson::Parse(text, error)) {
        std::fprintf(stderr, "schoolday: --device-tier %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    DeviceSettingsManager::UseTierFile(text, path);
    return true;
}

// Looks at the environment only and opens nothing, so true means a display is named, not that a
// window will open. A variable set to an empty string counts as unset. SDL_VIDEODRIVER counts too,
// because SDL takes its video driver from it.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && *driver);
}

// With autoplay the AutoPlayer run's result becomes the exit code, and `runtime` is not passed on.
// Without it the runtime is stepped here, a summary is printed and the result is 0.
int RunHeadlessGame(engine::Runtime& runtime, const app::Options& options,
                    const autoplay::HeadlessHooks& hooks) {
    // A positive number of seconds wins over the days: with seconds 120 and days 3 the run is
    // bounded by the 120 and the 3 is not used.
    if (options.autoplay)
        return options.seconds > 0 ? autoplay::PlayHeadlessFor(options.seed, options.seconds, hooks)
                                   : autoplay::PlayHeadless(options.seed, options.days, 0, hooks);
    platform::HeadlessOptions run;
    // A replay ends with its recorded steps; otherwise a short look at the scene.
    run.maxSeconds = hooks.nextStep ? 0 : 5.0;
    run.beforeFrame = hooks.beforeFrame;
    run.afterFrame = hooks.afterFrame;
    run.nextStep = hooks.nextStep;
    const auto result = platform::RunHeadless(runtime, run);
    std::printf("School Day (headless)\n");
    std::printf("  scene:      %s\n", runtime.activeScene().name().c_str());
    std::printf("  frames:     %ld\n", result.frames);
    std::printf("  game time:  %.2f s\n", engine::Time::time());
    std::printf("  seed:       %llu\n", static_cast<unsigned long long>(options.seed));
    return 0;
}

// A recorded run and its replay read the same wall clock: its start plus
// the run's real time so far (ad capping, daily marks read it).
void FollowRunClock(const std::optional<std::int64_t>& startMs) {
    // No start time means that no clock was recorded for this run, and the engine's clock is then
    // left alone.
    if (!startMs) return;
    // Worked out afresh from the start each time, so rounding does not add up over the frames. A
    // start of 10000 ms and 2.5 s of unscaled time give 12500 ms.
    engine::Clock::Set(engine::Clock::TimePoint(std::chrono::milliseconds(*startMs)) +
                       std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                           std::chrono::duration<double>(engine::Time::unscaledTime())));
}

// A --replay: the recorded options replace the command line's, and the run is
// played headless with the recorded steps and taps.
std::optional<app::RunReplayer> LoadReplay(app::Options& options) {
    std::string text, error;
    if (!engine::JsonFile::ReadText(options.replay, text, error)) {
        std::fprintf(stderr, "schoolday: --replay %s\n", error.c_str());
        return std::nullopt;
    }
    std::optional<app::RunRecord> record = app::RunRecord::FromJson(text, error);
    if (!record) {
        std::fprintf(stderr, "schoolday: --replay %s: %s\n", options.replay.c_str(), error.c_str());
        return std::nullopt;
    }
    // Reached only once the record has parsed, so a failed load leaves the options untouched.
    // Fields not assigned here, such as dataDir, keep what the command line gave.
    options.seed = record->seed;
    options.days = record->days;
    options.speed = record->speed;
    options.autoplay = record->autoplay;
    options.lang = record->lang;
    options.level = record->level;
    options.scene = record->scene;
    options.noAds = record->noAds;
    // Whether the value is there carries the flag: a record holding 0 seconds still means offline,
    // one without the field means online.
    options.offline = record->offlineSeconds.has_value();
    options.offlineSeconds = record->offlineSeconds.value_or(0);
    options.deviceTier.clear(); // the recorded tiers, if any, come from the record
    // Also keeps Play from choosing the window, whose options have no place for recorded steps.
    options.headless = true;
    if (record->version < app::RunRecord::kVersion)
        std::printf("This record is from an older version: its service start-up is not replayed frame for "
                    "frame, and its run had no --no-ads, --offline, --device-tier or --scene.\n");
    // The record is moved from here, so every read of it has to come before this line.
    return app::RunReplayer(std::move(*record));
}

// Plays the run the options ask for; the runtime and everything in it end here.
int Play(app::Options& options, std::optional<app::RunReplayer>& replay) {
    // Kept for the whole of Play, because a recording stores this text in its header further down.
    // It stays empty without --device-tier.
    std::string tierJson;
    // The file must both read and parse before anything else is set up. The tests short-circuit,
    // so only one reason is printed.
    if (!options.deviceTier.empty() &&
        (!ReadDeviceTierFile(options.deviceTier, tierJson) || !UseDeviceTier(tierJson, options.deviceTier)))
        return 2;
    // LoadReplay cleared options.deviceTier, so in a replay only this check applies. The JSON
    // comes out of the record itself, and the file it once came from need not exist any more.
    if (replay && !replay->record().deviceTierJson.empty() &&
        !UseDeviceTier(replay->record().deviceTierJson, replay->record().deviceTierFile))
        return 2;
    // These switches are set before any scene is registered or loaded, so the first scene already
    // runs under them.
    content::services::SetAdsEnabled(!options.noAds);
    content::services::SetPlayerPromptsEnabled(true);
    if (options.adFillGiven) StandInAdSettings::OverrideFillRate(options.adFill);
    if (options.offline) InternetCheck::SimulateOffline(options.offlineSeconds);
    engine::Application::HandleTerminationSignals();
    // Ends when Play returns, so main looks for save errors and closes PlayerPrefs after the
    // teardown. The hooks and the recorder are declared later and therefore go first.
    engine::Runtime runtime;
    engine::Time::SetRunSpeed(static_cast<float>(options.speed));
    if (!options.level.empty()) DayCatalogue::FocusOn(LevelTypeFromName(options.level));
    content::RegisterScenes(runtime);
    autoplay::RegisterLevelPolicies();
    if (!options.lang.empty() && !Settings::UseLanguage(options.lang)) {
        std::string offered;
        // The separator is added only once something is in the string: "en" and "de" become "en,
        // de".
        for (const std::string& code : engine::LocalizationManager::GetAllLanguagesCode())
            offered += (offered.empty() ? "" : ", ") + code;
        std::fprintf(stderr, "schoolday: --lang %s is not offered (offered: %s)\n", options.lang.c_str(),
                     offered.c_str());
        return 2;
    }
    // gamedata.json: restored on the first frame, whichever scene comes first,
    // and written on every pause and at quit.
    Hopper::Booting::GameSave::Game().Install(runtime);
    // An empty or unknown scene name falls through to the splash scene.
    runtime.LoadScene(options.scene == "school"      ? content::kSchoolScene
                      : options.scene == "classroom" ? content::kClassroomScene
                      : options.scene == "workshop"  ? content::kWorkshopScene
                                                     : content::kSplashScene);

    // --headless wins over everything. Otherwise a screenshot path asks for the window even when
    // no display is named.
    const bool windowed = !options.headless && (HasDisplay() || !options.screenshot.empty());
    if (!windowed && !options.headless && !replay) {
        std::printf("No display found: playing a day headless.\n");
        // Must come before the recording header is filled, so that the record says autoplay when
        // that is what ran.
        options.autoplay = true;
    }
    // The lambdas below capture the recorder, the replayer and clockStart by reference, so those
    // must outlive the run. Two of them are locals of Play, and the replayer belongs to main.
    autoplay::HeadlessHooks hooks;
    std::optional<app::RunRecorder> recorder;
    std::optional<std::int64_t> clockStart; // a recorded or replayed run's wall clock at its start
    if (!options.record.empty()) {
        app::RunRecord header;
        header.seed = options.seed;
        header.days = options.days;
        header.speed = options.speed;
        header.autoplay = options.autoplay;
        header.lang = options.lang;
        header.level = options.level;
        header.scene = options.scene;
        header.noAds = options.noAds;
        // Left out when online; LoadReplay reads the missing value as "not offline".
        if (options.offline) header.offlineSeconds = options.offlineSeconds;
        header.deviceTierFile = options.deviceTier;
        header.deviceTierJson = tierJson;
        header.clockMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::Now().time_since_epoch())
                .count();
        // Taken back from the header and not from a new clock reading, so run and replay start
        // from the same whole millisecond. It has to happen before the header is moved into the
        // recorder.
        clockStart = *header.clockMs;
        recorder.emplace(std::move(header));
        // The clock is set first, so whatever the frame does already sees its time.
        hooks.beforeFrame = [&recorder, &clockStart] {
            FollowRunClock(clockStart);
            recorder->BeforeFrame();
        };
        hooks.afterFrame = [&recorder](double dt) { recorder->AfterFrame(dt); };
    }
    if (replay) {
        // May be empty, and then FollowRunClock does nothing for the whole replay.
        clockStart = replay->record().clockMs;
        hooks.beforeFrame = [&replay, &clockStart] {
            FollowRunClock(clockStart);
            replay->BeforeFrame();
        };
        // Setting this hook also makes RunHeadlessGame drop its five-second limit.
        hooks.nextStep = [&replay] { return replay->StepOf(0); };
        hooks.replaying = true;
    }
    FollowRunClock(clockStart); // from the first frame on, both read the same clock
    int code = 0;
#if SD_HAS_DESKTOP
    // The else just before the #endif takes the headless call as its branch. In a build without
    // the desktop platform that call stands alone and runs every time, so it must remain a single
    // statement.
    if (windowed) {
        platform::DesktopOptions desktop;
        desktop.screenshotPath = options.screenshot;
        desktop.screenshotAt = options.at;
        desktop.beforeFrame = hooks.beforeFrame;
        desktop.afterFrame = hooks.afterFrame;
        // In the window the player plays on until the window closes, unless told how many days.
        if (options.autoplay)
            code =
                autoplay::PlayInWindow(runtime, options.seed, options.daysGiven ? options.days : 0, desktop)
                    .exitCode;
        else
            code = platform::DesktopPlatform::Run(runtime, desktop).exitCode;
    } else
#endif
        code = RunHeadlessGame(runtime, options, hooks);
    if (recorder) {
        std::string error;
        if (!recorder->Write(options.record, error)) {
            std::fprintf(stderr, "schoolday: --record: %s\n", error.c_str());
            // The run's own failure is kept; 5 appears only when the run went well and just the
            // record could not be written.
            if (code == 0) code = 5;
        } else {
            std::printf("Recorded %ld frames and %zu input events to %s\n", recorder->record().frames,
                        recorder->record().events.size(), options.record.c_str());
        }
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    // A negative result means carry on; anything from 0 up ends the program with that code.
    if (const int code = app::ParseOptions(argc, argv, options); code >= 0) return code;

    // Lives in main so that it outlasts Play, whose hooks refer to it.
    std::optional<app::RunReplayer> replay;
    if (!options.replay.empty()) {
        replay = LoadReplay(options);
        if (!replay) return 2;
        // A replay starts from nothing, as the recorded run did, and never
        // plays over a player's progress.
        if (options.dataDir.empty()) {
            std::string fresh = (std::filesystem::temp_directory_path() / "schoolday-replay-XXXXXX").string();
            // mkdtemp writes the folder's real name over the X's, so it needs the string's own
            // writable buffer, and `fresh` holds the finished path afterwards.
            if (!mkdtemp(fresh.data())) {
                std::fprintf(stderr, "schoolday: --replay: cannot make a fresh data folder\n");
                return 2;
            }
            options.dataDir = fresh;
            std::printf("Replaying in the fresh data folder %s\n", fresh.c_str());
        }
        std::error_code ec;
        const std::filesystem::path folder(options.dataDir);
        // A folder named by the user is accepted when neither progress file is found in it; other
        // files do not matter. It may also not exist yet.
        if (std::filesystem::exists(folder / engine::PlayerPrefs::kFileName, ec) ||
            std::filesystem::exists(folder / Hopper::Data::SaveManager::kFileName, ec)) {
            std::fprintf(stderr, "schoolday: --replay needs a fresh data folder; %s already holds progress\n",
                         options.dataDir.c_str());
            return 2;
        }
    }
    // Has to follow the replay block, which may have filled in dataDir.
    const std::string dataDir = engine::Application::ResolveDataDir(options.dataDir);
    // One program per data folder: a second one would overwrite this one's progress.
    std::string lockError;
    // Held until main returns, so it covers the run and also the closing of PlayerPrefs. It is
    // taken before the data path is set.
    const std::optional<engine::FolderLock> lock = engine::FolderLock::Acquire(dataDir, lockError);
    if (!lock) {
        std::fprintf(stderr, "schoolday: %s\n", lockError.c_str());
        return 3;
    }
    engine::Application::SetPersistentDataPath(dataDir);
    // Seeded before Play builds anything, so random draws made while the first scene loads follow
    // the seed too.
    engine::Random::InitState(options.seed);

    int code = Play(options, replay);

    // Closing folds the write-ahead log into prefs.sqlite, so the store file
    // alone holds the progress.
    if (const std::string& problem = Hopper::Booting::GameSave::Game().manager().lastSaveError();
        !problem.empty()) {
        std::fprintf(stderr, "schoolday: the game's save (%s) was NOT written safely: %s\n",
                     Hopper::Data::SaveManager::kFileName, problem.c_str());
        // An earlier nonzero code stays: after a failed recording the program still ends with 5,
        // though this message is printed as well.
        if (code == 0) code = 4;
    }
    engine::PlayerPrefs::Close();
    // Asked after Close, so a failure while closing can still be reported.
    if (const std::string problem = engine::PlayerPrefs::problem(); !problem.empty()) {
        std::fprintf(stderr, "schoolday: the player's progress was NOT saved: %s\n", problem.c_str());
        if (code == 0) code = 4;
    }
    return code;
}
