// The automatic player's speed: game time played per second of wall time for
// a run of 20 days (seed 1), the whole game in one process as the program
// runs it headless, start-up included.
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    constexpr int kDays = 20;
    // The process id keeps benchmarks running side by side out of each other's saved data; the
    // removal below clears what an earlier process with the same id left.
    const auto dir =
        std::filesystem::temp_directory_path() / ("schoolday-autoplay-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto start = std::chrono::steady_clock::now();
    // Declared outside the block because the runtime is gone when they are printed.
    double gameSeconds = 0;
    long frames = 0;
    bool done = false;
    {
        // Data path, log level and random seed come before the runtime, so start-up already runs
        // under them.
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Random::InitState(1);
        engine::Runtime rt;
        content::RegisterScenes(rt);
        autoplay::RegisterLevelPolicies();
        rt.LoadScene(content::kSplashScene);
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        player.Configure(1, kDays);
        platform::HeadlessOptions run;
        // 600 * 20 = 12000 seconds, a limit for a run in which the player never finishes.
        run.maxSeconds = 600.0 * kDays;
        run.done = [&player] { return player.Done(); };
        const platform::HeadlessResult result = platform::RunHeadless(rt, run);
        gameSeconds = engine::Time::time();
        frames = result.frames;
        done = player.Done();
    }
    // Comes after the runtime's destruction and before the directory is removed. The wall time is
    // taken after it, so it includes shutting down as well.
    engine::PlayerPrefs::Close();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(frames);
    std::filesystem::remove_all(dir);
    // For example, 9000 s of game time in 3 s over 540000 frames prints 3000x and 5.6 us a frame.
    std::printf("autoplay, %d days (seed 1)%s: %.1f s of game time in %.3f s of wall time, %ld frames: "
                "game/wall %.0fx, %.1f us a frame\n",
                kDays, done ? "" : " NOT FINISHED", gameSeconds, wall, frames, gameSeconds / wall,
                wall / frames * 1e6);
    return done ? 0 : 1;
}
