/*
 * Times Runtime::Step on a scene built once before the timed loop: either n components that each
 * move their transform, or n coroutines that each wait for the next frame.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Spinner : public Component {
public:
    void Update() override {
        transform()->SetLocalPosition(transform()->localPosition() + Vector3(0, 0.001f, 0));
    }
};

// One full frame of the core with N components updating.
void BM_FrameWithComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("o")->AddComponent<Spinner>();
    // Work done only on the first step stays out of the timing.
    rt.Step(1.0 / 60);
    for (auto _ : state)
        rt.Step(1.0 / 60);
    // Inverted rate: elapsed time / (iterations * n), in seconds with an SI prefix. 60 frames of
    // 100 components in 0.6 ms print as 100n.
    state.counters["ns_per_component"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1)->Arg(100)->Arg(10000);

// Routines waiting on game time, resumed every frame.
void BM_FrameWithRoutines(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto* host = GameObject::Create("host")->AddComponent<Component>();
    const int n = static_cast<int>(state.range(0));
    // Captures nothing, so coroutines still suspended when this closure is destroyed (before rt)
    // lose no state.
    auto loop = []() -> Routine {
        for (;;)
            co_await wait::NextFrame();
    };
    for (int i = 0; i < n; ++i)
        host->StartCoroutine(loop());
    for (auto _ : state)
        rt.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
