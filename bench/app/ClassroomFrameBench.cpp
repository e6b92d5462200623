// One classroom frame of each mini-game that is built, without the automatic
// player: the real game is started as the program starts it, the automatic
// player taps through to the mini-game and is then stopped, and once the level
// has been loaded for a few seconds every frame is timed on its own. Each
// mini-game runs in a child process of its own (a fresh game, as a run is).
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "content/classroom/ClassroomScene.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/LevelTemplates.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kTimedFrames = 3000;

struct Figures {
    double median = 0, p99 = 0, max = 0; // microseconds of wall time
    double maxCpu = 0;                   // microseconds of this thread's processor time
    int overOneMs = 0;                   // frames over 1 ms of processor time
    bool reached = false;
};

Figures MeasureLevel(LevelType type) {
    Figures f;
    const auto dir =
        std::filesystem::temp_directory_path() / ("schoolday-frame-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Random::InitState(1);
    engine::Runtime rt;
    DayCatalogue::FocusOn(type);
    content::RegisterScenes(rt);
    autoplay::RegisterLevelPolicies();
    rt.LoadScene(content::kSplashScene);
    auto& player = rt.GetSystem<autoplay::AutoPlayer>();
    player.Configure(1, 1);
    const auto current = [type] {
        GameManager* gm = GameManager::Instance.get();
        Level* level = gm ? gm->currentLevel.get() : nullptr;
        return level && level->type == type;
    };
    for (int i = 0; i < 60 * 600 && !current(); ++i)
        rt.Step(kFrame);
    if (!current()) return f;
    player.Configure(1, 0); // stopped: no more taps (a press in flight is released)
    rt.Advance(3.0);        // loaded: built, its opening moves played
    // Wall time for the median and p99 (cheap to read); processor time of
    // this thread for the longest frames, so that a shared machine taking the
    // processor away mid-frame does not count as a slow frame.
    std::vector<double> us, cpu;
    us.reserve(kTimedFrames);
    cpu.reserve(kTimedFrames);
    const auto threadMicros = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    };
    for (int i = 0; i < kTimedFrames; ++i) {
        const double cpuStart = threadMicros();
        const auto start = std::chrono::steady_clock::now();
        rt.Step(kFrame);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(threadMicros() - cpuStart);
    }
    f.reached = true;
    f.overOneMs = static_cast<int>(std::count_if(cpu.begin(), cpu.end(), [](double x) { return x > 1000; }));
    f.maxCpu = *std::max_element(cpu.begin(), cpu.end());
    std::sort(us.begin(), us.end());
    f.median = us[us.size() / 2];
    f.p99 = us[us.size() * 99 / 100];
    f.max = us.back();
    std::filesystem::remove_all(dir);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<LevelType> types;
    {
        engine::Runtime probe;
        content::classroom::RegisterLevelTemplates();
        types = LevelTemplates::Types();
    }
    std::printf("one frame of a loaded mini-game, no automatic player, %d frames of 1/60 s each:\n",
                kTimedFrames);
    std::printf("  %-20s %10s %10s %10s %12s %10s\n", "mini-game", "median us", "p99 us", "max us",
                "max cpu us", "over 1 ms");
    for (LevelType type : types) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const Figures f = MeasureLevel(type);
            benchmark::DoNotOptimize(f);
            (void)!write(fds[1], &f, sizeof f);
            _exit(0);
        }
        close(fds[1]);
        Figures f;
        const bool got = read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        close(fds[0]);
        waitpid(child, nullptr, 0);
        if (!got || !f.reached) {
            std::printf("  %-20s not reached\n", std::string(ToString(type)).c_str());
            continue;
        }
        std::printf("  %-20s %10.2f %10.2f %10.1f %12.1f %10d\n", std::string(ToString(type)).c_str(),
                    f.median, f.p99, f.max, f.maxCpu, f.overOneMs);
    }
    return 0;
}
