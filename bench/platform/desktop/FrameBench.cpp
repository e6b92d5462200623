#include "bench/platform/desktop/FrameBench.h"

#include "platform/desktop/DesktopPlatform.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace bench {

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The page faults this thread has taken: memory the driver hands back to the
// system and touches again costs the calling thread a fault per page.
long ThreadPageFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

// What one finished frame cost the main thread.
struct FrameCost {
    double cpu = 0;
    long faults = 0;
    FrameCost& operator+=(const FrameCost& o) {
        cpu += o.cpu;
        faults += o.faults;
        return *this;
    }
};
FrameCost TimedFrame(platform::DesktopPlatform& desk, engine::Runtime& rt) {
    const double t0 = ThreadCpuSeconds();
    const long f0 = ThreadPageFaults();
    desk.Render(rt);
    glFinish(); // count what the driver does for the frame too, not only the submission
    return {ThreadCpuSeconds() - t0, ThreadPageFaults() - f0};
}

// The screenshot tests' tolerance: a channel off by more than this is a clear difference.
constexpr int kClearDifference = 24;

} // namespace

bool FrameBench::Open(benchmark::State& state, platform::DesktopPlatform& desk) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::DesktopOptions o;
    o.audio = false;
    o.screenshotPath = "bench"; // hidden, no vsync
    if (desk.Open(o)) return true;
    state.SkipWithError("no GL context");
    return false;
}

void FrameBench::DrawAs(platform::DesktopPlatform& desk, bool game) {
    desk.renderer().SetBatching(game);
    desk.renderer().SetDetailLevels(game);
}

void FrameBench::RenderFrames(benchmark::State& state, platform::DesktopPlatform& desk, engine::Runtime& rt) {
    desk.Render(rt); // warm caches: meshes, textures, glyphs
    glFinish();
    for (auto _ : state) {
        desk.Render(rt);
        glFinish(); // count the driver's work too, not only the submission
    }
    const auto& s = desk.renderer().stats();
    state.counters["meshes"] = s.meshes;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["uiItems"] = s.uiItems;
    state.counters["triangles"] = s.triangles;
    if (const char* shot = std::getenv("SD_BENCH_SHOT")) desk.SaveScreenshot(shot);
}

void FrameBench::CompareFrames(benchmark::State& state, platform::DesktopPlatform& desk,
                               engine::Runtime& rt) {
    const int w = desk.drawableWidth(), h = desk.drawableHeight();
    std::vector<std::uint8_t> reference, shown;
    DrawAs(desk, false); // warm both: each has meshes of its own
    TimedFrame(desk, rt);
    desk.renderer().ReadPixels(w, h, reference);
    const platform::RenderStats refStats = desk.renderer().stats();
    DrawAs(desk, true);
    TimedFrame(desk, rt);
    desk.renderer().ReadPixels(w, h, shown);
    const platform::RenderStats gameStats = desk.renderer().stats();

    FrameCost ref, game;
    for (auto _ : state) {
        DrawAs(desk, false);
        ref += TimedFrame(desk, rt);
        DrawAs(desk, true);
        game += TimedFrame(desk, rt);
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    int differ = 0, clearly = 0;
    for (std::size_t i = 0; i + 3 < std::min(reference.size(), shown.size()); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(reference[i + c]) - int(shown[i + c])));
        differ += d > 0;
        clearly += d > kClearDifference;
    }
    state.counters["refCpuMs"] = ref.cpu / frames * 1e3;
    state.counters["gameCpuMs"] = game.cpu / frames * 1e3;
    state.counters["cpuRatio"] = ref.cpu > 0 ? game.cpu / ref.cpu : 0;
    state.counters["refPageFaults"] = static_cast<double>(ref.faults) / frames;
    state.counters["gamePageFaults"] = static_cast<double>(game.faults) / frames;
    state.counters["refDrawCalls"] = refStats.drawCalls;
    state.counters["drawCalls"] = gameStats.drawCalls;
    state.counters["refTriangles"] = refStats.triangles;
    state.counters["triangles"] = gameStats.triangles;
    state.counters["pixelsDiffer"] = differ;
    state.counters["pixelsDifferClearly"] = clearly;
}

} // namespace bench
