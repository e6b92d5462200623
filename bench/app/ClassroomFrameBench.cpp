// One classroom frame of each mini-game that is built: the real game is
// started as the program starts it, the automatic player taps through to the
// mini-game, and once the level has been loaded for a few seconds every frame
// is timed on its own, until the level ends by itself. Two passes: the level
// alone (the player lets go of everything and only watches) and the level
// played (the player goes on tapping, holding and dragging as in a run, its
// own thinking included). Medians of wall and of processor time (the second
// includes reading the thread's clock, about half a microsecond, but stays
// steadier on a loaded machine). Each mini-game runs in a child process of its
// own (a fresh game, as a run is). SD_FRAME_BENCH_LEVEL=NAME measures one,
// SD_FRAME_BENCH_PASS=alone or played one pass.
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "content/classroom/ClassroomScene.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/LevelTemplates.h"

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kTimedFrames = 3000;

struct Figures {
    double median = 0, p99 = 0, max = 0; // microseconds of wall time
    double medianCpu = 0;                // microseconds of this thread's processor time
    double maxCpu = 0;                   // microseconds of this thread's processor time
    int overOneMs = 0;                   // frames over 1 ms of processor time
    int slowest = -1;                    // index of the frame with the most processor time
    int timed = 0;                       // frames timed: up to kTimedFrames, fewer when the level ends
    bool reached = false;
};

Figures MeasureLevel(LevelType type, bool played) {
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
    player.Configure(1, 0); // plays on without an end
    if (!played) {
        // Lets go: the holds and drags already queued play out, then every
        // press is released; from here it only watches.
        player.driving = false;
        player.ReleaseHold();
        const auto& input = rt.GetSystem<engine::InputState>();
        for (int i = 0; i < 60 * 10 && input.pendingEventCount() > 0; ++i)
            rt.Step(kFrame);
        engine::InputFeed::ReleaseAll();
    }
    if (!current()) return f;
    rt.Advance(3.0); // loaded: built, its opening moves played
    // Timed while this level plays: one that ends by itself (its clock ran
    // out) hands over to the next one, and building that is a load, not a frame.
    const Level* loaded = GameManager::Instance ? GameManager::Instance->currentLevel.get() : nullptr;
    const auto same = [loaded] {
        return GameManager::Instance && GameManager::Instance->currentLevel.get() == loaded;
    };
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
    // SD_FRAME_BENCH_PERF_CTL=FIFO: `perf record -D -1 --control fifo:FIFO` samples the timed frames only.
    const char* perfCtl = std::getenv("SD_FRAME_BENCH_PERF_CTL");
    const auto tellPerf = [perfCtl](const char* what) {
        if (!perfCtl) return;
        if (FILE* ctl = std::fopen(perfCtl, "w")) {
            std::fputs(what, ctl);
            std::fclose(ctl);
        }
    };
    // Under `valgrind --tool=callgrind --instr-atstart=no` only the timed frames are counted.
    tellPerf("enable\n");
    CALLGRIND_START_INSTRUMENTATION;
    // SD_FRAME_BENCH_FRAMES=N times at most N frames (a profile that leaves out the next level's load).
    const char* framesText = std::getenv("SD_FRAME_BENCH_FRAMES");
    const int frames = framesText ? std::clamp(std::atoi(framesText), 1, kTimedFrames) : kTimedFrames;
    for (int i = 0; i < frames && same(); ++i) {
        const double cpuStart = threadMicros();
        const auto start = std::chrono::steady_clock::now();
        rt.Step(kFrame);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(threadMicros() - cpuStart);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    tellPerf("disable\n");
    // The frame in which the level gave way belongs to the next load.
    if (!same() && !us.empty()) {
        us.pop_back();
        cpu.pop_back();
    }
    f.reached = !us.empty();
    f.timed = static_cast<int>(us.size());
    if (!f.reached) return f;
    f.overOneMs = static_cast<int>(std::count_if(cpu.begin(), cpu.end(), [](double x) { return x > 1000; }));
    const auto slowest = std::max_element(cpu.begin(), cpu.end());
    f.maxCpu = *slowest;
    f.slowest = static_cast<int>(slowest - cpu.begin());
    std::sort(us.begin(), us.end());
    std::vector<double> sortedCpu = cpu;
    std::sort(sortedCpu.begin(), sortedCpu.end());
    f.medianCpu = sortedCpu[sortedCpu.size() / 2];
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
    // SD_FRAME_BENCH_LEVEL=CheckTheBag measures that one only; SD_FRAME_BENCH_PASS=alone (or played) one
    // pass.
    const char* only = std::getenv("SD_FRAME_BENCH_LEVEL");
    const char* pass = std::getenv("SD_FRAME_BENCH_PASS");
    for (const bool played : {false, true}) {
        if (pass && std::string_view(pass) != (played ? "played" : "alone")) continue;
        std::printf("one frame of a loaded mini-game, %s, %d frames of 1/60 s each:\n",
                    played ? "played by the automatic player" : "alone (the automatic player only watches)",
                    kTimedFrames);
        std::printf("  %-20s %10s %10s %10s %10s %12s %10s %8s %7s\n", "mini-game", "median us", "cpu med",
                    "p99 us", "max us", "max cpu us", "over 1 ms", "at frame", "frames");
        for (LevelType type : types) {
            if (only && ToString(type) != std::string_view(only)) continue;
            int fds[2];
            if (pipe(fds) != 0) return 1;
            const pid_t child = fork();
            if (child == 0) {
                close(fds[0]);
                const Figures f = MeasureLevel(type, played);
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
            std::printf("  %-20s %10.2f %10.2f %10.2f %10.1f %12.1f %10d %8d %7d\n",
                        std::string(ToString(type)).c_str(), f.median, f.medianCpu, f.p99, f.max, f.maxCpu,
                        f.overOneMs, f.slowest, f.timed);
        }
    }
    return 0;
}
