// One recognition against the shipped set of 20 templates: ours against the
// plain published algorithm (a root per pair, a matched flag per point). The
// drawings are the templates' own raw points, each moved by a seeded tremor so
// that none is a template (an exact copy would let the bounds skip everything).
#include "engine/core/Resources.h"
#include "game/levels/lessons/gesture/GestureIO.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"
#include "tests/support/PlainPDollar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Workload {
    std::vector<PDollar::Gesture> set = PDollar::GestureIO::LoadFolder(kGestureSetFolder);
    std::vector<std::vector<PDollar::Point>> drawings; // raw, normalised inside the loop as the game does

    Workload() {
        const std::vector<std::string> files = engine::Resources::List(kGestureSetFolder, ".xml"); // sorted
        std::mt19937 rng(11);
        std::normal_distribution<double> tremor(0, 1.5);
        for (const std::string& file : files) {
            std::string error;
            const auto text = engine::Resources::LoadText(std::string(kGestureSetFolder) + file);
            const auto data = text ? PDollar::GestureIO::Parse(*text, error) : std::nullopt;
            if (!data) continue;
            std::vector<PDollar::Point> drawn = data->points;
            for (PDollar::Point& p : drawn)
                p = PDollar::Point(p.x + tremor(rng), p.y + tremor(rng), p.strokeId);
            drawings.push_back(std::move(drawn));
        }
    }
    bool ok() const { return set.size() == 20 && !drawings.empty(); }
};

const Workload& Work() {
    static const Workload w;
    return w;
}

void BM_Ours(benchmark::State& state) {
    const Workload& w = Work();
    if (!w.ok()) return state.SkipWithError("templates not found");
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = PDollar::PointCloudRecognizer::Classify(
            PDollar::Gesture(w.drawings[i++ % w.drawings.size()]), w.set);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Ours);

void BM_Plain(benchmark::State& state) {
    const Workload& w = Work();
    if (!w.ok()) return state.SkipWithError("templates not found");
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = sdtest::plain::Classify(PDollar::Gesture(w.drawings[i++ % w.drawings.size()]), w.set);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Plain);

// The normalisation alone, for scale.
void BM_NormaliseDrawing(benchmark::State& state) {
    const Workload& w = Work();
    if (!w.ok()) return state.SkipWithError("templates not found");
    for (auto _ : state) {
        PDollar::Gesture g(w.drawings.front());
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_NormaliseDrawing);

// Plain ÷ ours in one run: every drawing recognized by each in turn, the
// ratio taken turn by turn (a slow spell on the shared machine hits both),
// the median reported; and whether every answer was the same.
void PrintRatio() {
    const Workload& w = Work();
    if (!w.ok()) return;
    bool same = true;
    for (const auto& d : w.drawings) {
        const PDollar::Gesture g(d);
        const auto a = PDollar::PointCloudRecognizer::Classify(g, w.set),
                   b = sdtest::plain::Classify(g, w.set);
        same = same && a.name == b.name && a.templateIndex == b.templateIndex && a.score == b.score &&
               a.distance == b.distance;
    }
    const auto time = [&w](auto classify) {
        const auto start = std::chrono::steady_clock::now();
        for (int rep = 0; rep < 3; ++rep)
            for (const auto& d : w.drawings)
                benchmark::DoNotOptimize(classify(PDollar::Gesture(d), w.set));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto ours = [](const PDollar::Gesture& g, const std::vector<PDollar::Gesture>& s) {
        return PDollar::PointCloudRecognizer::Classify(g, s);
    };
    const auto plain = [](const PDollar::Gesture& g, const std::vector<PDollar::Gesture>& s) {
        return sdtest::plain::Classify(g, s);
    };
    std::vector<double> ratios, oursSeconds;
    for (int turn = 0; turn < 21; ++turn) {
        const double o = time(ours), p = time(plain);
        ratios.push_back(p / o);
        oursSeconds.push_back(o);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(oursSeconds.begin(), oursSeconds.end());
    const double perRecognition = oursSeconds[oursSeconds.size() / 2] / (3.0 * double(w.drawings.size()));
    std::printf(
        "$P, %zu drawings x %zu templates: plain/ours %.1fx (median of 21 paired turns), ours %.1f us "
        "a recognition, answers %s\n",
        w.drawings.size(), w.set.size(), ratios[ratios.size() / 2], perRecognition * 1e6,
        same ? "identical" : "DIFFERENT");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio();
    return 0;
}
