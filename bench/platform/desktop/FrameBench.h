#pragma once

#include <benchmark/benchmark.h>

namespace engine {
class Runtime;
}
namespace platform {
class DesktopPlatform;
}

namespace bench {

// The frame benchmarks' shared harness: a hidden offscreen window, frames
// rendered and finished on the GL driver, the renderer's counts reported, and
// the game's frame held against the reference frame in the same run.
class FrameBench {
public:
    // Opens a hidden offscreen window (no audio, no vsync). False, and the
    // benchmark skipped, when there is no GL context.
    static bool Open(benchmark::State& state, platform::DesktopPlatform& desk);

    // As the game draws (batched, detail levels) or as the reference (one draw
    // per mesh and per texture, full detail, scene order).
    static void DrawAs(platform::DesktopPlatform& desk, bool game);

    // Renders one frame per iteration and waits for the driver to finish it;
    // reports draw calls, meshes, triangles and UI items. SD_BENCH_SHOT names
    // a PNG for the last frame.
    static void RenderFrames(benchmark::State& state, platform::DesktopPlatform& desk, engine::Runtime& rt);

    // Alternates a reference frame and a game frame per iteration, so both see
    // the same load, and reports the main thread's processor time of each
    // (refCpuMs, gameCpuMs) and their ratio (cpuRatio), the page faults each
    // takes on the main thread (refPageFaults, gamePageFaults), both draw calls, and how
    // many pixels of the two pictures differ at all (pixelsDiffer) and by more
    // than the screenshot tests allow (pixelsDifferClearly).
    static void CompareFrames(benchmark::State& state, platform::DesktopPlatform& desk, engine::Runtime& rt);
};

} // namespace bench
