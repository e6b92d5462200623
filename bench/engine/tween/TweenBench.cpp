// 10,000 running tweens updated per frame, ours against tweeny doing the
// same work (eased float / Vector3 written to a target each frame). Tweens
// loop forever so the measurement is the steady state; allocations per frame
// are counted and reported.

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {
// Total calls to operator new, from any thread, hence atomic. It is never reset: Measure takes the
// difference between two readings.
std::atomic<long long> g_allocations{0};
}

// Counting replacement of the global allocator (malloc-backed throughout).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    // The default operator new[] forwards here, so array allocations are counted too.
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // valid pointer even for size 0; so at least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may choose this sized form. free needs no size, but memory from the malloc above
// has to go back through free whichever form is called.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60.0;
// tweeny steps in whole milliseconds, so its frame is 16 ms against our 16.67: a 1000 ms leg takes
// 63 steps rather than 60. The work per frame is what is compared.
constexpr int kFrameMs = 16;
// Filled by Measure under keys such as "float/ours" and read by main once the benchmarks have run.
// The library may call a benchmark several times while choosing its iteration count; each call
// overwrites the entry, so the last one stands.
std::map<std::string, double> g_nsPerFrame;

template <class Fn> void Measure(benchmark::State& state, const char* key, Fn&& frame) {
    for (int i = 0; i < 10; ++i)
        frame(); // warm up past any first-frame start-up work
    // Read after the warm-up, so allocations from building the workload and its first ten frames
    // are left out.
    const long long allocBefore = g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Timed with its own clock as well as the library's, because main needs the figure for its
    // summary after the run.
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    g_nsPerFrame[key] = ns / double(frames);
    // Already a finished value, so no rate flag: 500,000 ns a frame over 10,000 tweens gives 50.
    state.counters["ns/tween"] = benchmark::Counter(ns / double(frames) / kTweens);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations.load() - allocBefore) / double(frames));
}

// The four workloads, each built once and stepped one frame at a time.
struct OursFloat {
    engine::Runtime rt;
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    OursFloat() {
        for (int i = 0; i < kTweens; ++i) {
            // The getter and setter keep this address as long as the tween runs, so values must
            // not be resized. Its initializer gives it full size before this body starts.
            float* v = &values[i];
            // Ends cycle through 1 to 7 and durations through 1 to 2 s, so the tweens do not all
            // turn round together: i = 9 goes to 3 in 2 s.
            engine::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i % 7,
                                      1.0f + (i % 5) * 0.25f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    void Frame() { rt.Step(kFrame); }
};

struct TweenyFloat {
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    TweenyFloat() {
        tweens.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i)
            tweens.push_back(tweeny::from(0.0f)
                                 .to(1.0f + i % 7)
                                 .during(1000 + (i % 5) * 250)
                                 .via(tweeny::easing::quadraticOut));
    }
    void Frame() {
        for (int i = 0; i < kTweens; ++i) {
            // By reference, since progress and direction live in the tween and must carry over to
            // the next frame. The step stops at 0 and 1, so the turn comes one frame after an end
            // is reached: a 1000 ms tween stands at 0.992 after 62 steps, reaches 1 on the 63rd
            // and turns back on the 64th.
            auto& t = tweens[i];
            // Yoyo like ours: turn round at either end.
            if (t.progress() >= 1.0f)
                t.backward();
            else if (t.progress() <= 0.0f)
                t.forward();
            // The int matters: tweeny reads it as milliseconds, but would take a float as a
            // fraction of the whole tween.
            values[i] = t.step(kFrameMs);
        }
    }
};

struct OursVector3 {
    engine::Runtime rt;
    std::vector<engine::Vector3> values = std::vector<engine::Vector3>(kTweens, engine::Vector3(0));
    OursVector3() {
        for (int i = 0; i < kTweens; ++i) {
            engine::Vector3* v = &values[i];
            engine::Tweens::To<engine::Vector3>([v] { return *v; }, [v](const engine::Vector3& x) { *v = x; },
                                                engine::Vector3(1.0f + i % 7, 2, 3), 1.0f + (i % 5) * 0.25f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    void Frame() { rt.Step(kFrame); }
};

struct TweenyVector3 {
    std::vector<engine::Vector3> values = std::vector<engine::Vector3>(kTweens, engine::Vector3(0));
    std::vector<tweeny::tween<float, float, float>> tweens;
    TweenyVector3() {
        tweens.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i)
            tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                                 .to(1.0f + i % 7, 2.0f, 3.0f)
                                 .during(1000 + (i % 5) * 250)
                                 .via(tweeny::easing::quadraticOut));
    }
    void Frame() {
        for (int i = 0; i < kTweens; ++i) {
            auto& t = tweens[i];
            if (t.progress() >= 1.0f)
                t.backward();
            else if (t.progress() <= 0.0f)
                t.forward();
            // With three values of one type tweeny returns an array, hence the indexing.
            const auto& v = t.step(kFrameMs);
            values[i] = engine::Vector3(v[0], v[1], v[2]);
        }
    }
};

template <class Work> void Bench(benchmark::State& state, const char* key) {
    // Built before Measure starts its clock and destroyed after it has finished, so neither is
    // timed.
    Work work;
    Measure(state, key, [&] { work.Frame(); });
    // Makes the results count as used, so the compiler cannot drop the writes to them.
    benchmark::DoNotOptimize(work.values.data());
}
void BM_Ours_Float(benchmark::State& state) {
    Bench<OursFloat>(state, "float/ours");
}
void BM_Tweeny_Float(benchmark::State& state) {
    Bench<TweenyFloat>(state, "float/tweeny");
}
void BM_Ours_Vector3(benchmark::State& state) {
    Bench<OursVector3>(state, "vector3/ours");
}
void BM_Tweeny_Vector3(benchmark::State& state) {
    Bench<TweenyVector3>(state, "vector3/tweeny");
}

// The ratio in one run on a shared, noisy machine: both workloads live side by
// side and take turns (ours for a few frames, then tweeny), and the ratio is
// taken turn by turn, so a slow spell hits both; the median turn is reported.
template <class Ours, class Peer> double PairedRatio() {
    Ours ours;
    Peer peer;
    const auto time = [](auto& work) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < 10; ++f)
            work.Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Untimed in effect: the results are discarded, and each side gets ten warm-up frames before
    // the first turn.
    time(ours);
    time(peer);
    std::vector<double> ratios;
    for (int turn = 0; turn < 31; ++turn)
        ratios.push_back(time(ours) / time(peer));
    // Only the middle element is needed, so a full sort is avoided. With 31 turns index 15 has 15
    // ratios on either side, and no averaging is needed.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    benchmark::DoNotOptimize(ours.values.data());
    benchmark::DoNotOptimize(peer.values.data());
    return ratios[ratios.size() / 2];
}

BENCHMARK(BM_Ours_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_Vector3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_Vector3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* kind : {"float", "vector3"}) {
        const auto ours = g_nsPerFrame.find(std::string(kind) + "/ours");
        const auto peer = g_nsPerFrame.find(std::string(kind) + "/tweeny");
        // A benchmark filter on the command line can leave either side without a result; that kind
        // is then skipped.
        if (ours == g_nsPerFrame.end() || peer == g_nsPerFrame.end() || peer->second <= 0) continue;
        std::printf("%s x %d tweens: ours %.1f us/frame, tweeny %.1f us/frame\n", kind, kTweens,
                    ours->second / 1000, peer->second / 1000);
    }
    // PairedRatio builds its own workloads, so this line is printed whatever the filter selected.
    // The two calls cannot overlap, so only one pair is alive at a time. Below 1 means ours is
    // faster.
    std::printf("ratio ours/tweeny, median of 31 paired turns: float %.2f, vector3 %.2f\n",
                PairedRatio<OursFloat, TweenyFloat>(), PairedRatio<OursVector3, TweenyVector3>());
    return 0;
}
