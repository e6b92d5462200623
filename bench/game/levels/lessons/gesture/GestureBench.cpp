#include "engine/core/Resources.h"
#include "game/levels/lessons/gesture/GestureIO.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include <benchmark/benchmark.h>

namespace {

// One drawing (raw points, normalised inside the loop as the game does)
// against the shipped set of 20 templates.
void BM_RecognizeAgainstShippedSet(benchmark::State& state) {
    const auto set = PDollar::GestureIO::LoadFolder(kGestureSetFolder);
    std::string error;
    const auto text = engine::Resources::LoadText(std::string(kGestureSetFolder) + "checkmark-03.xml");
    const auto drawing = text ? PDollar::GestureIO::Parse(*text, error) : std::nullopt;
    if (set.empty() || !drawing) {
        state.SkipWithError("templates not found");
        return;
    }
    for (auto _ : state) {
        auto result = PDollar::PointCloudRecognizer::Classify(PDollar::Gesture(drawing->points), set);
        benchmark::DoNotOptimize(result);
    }
    state.counters["templates"] = static_cast<double>(set.size());
}
BENCHMARK(BM_RecognizeAgainstShippedSet);

// The normalisation alone, for scale.
void BM_NormaliseDrawing(benchmark::State& state) {
    std::string error;
    const auto text = engine::Resources::LoadText(std::string(kGestureSetFolder) + "cross-01.xml");
    const auto drawing = text ? PDollar::GestureIO::Parse(*text, error) : std::nullopt;
    if (!drawing) {
        state.SkipWithError("template not found");
        return;
    }
    for (auto _ : state) {
        PDollar::Gesture g(drawing->points);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_NormaliseDrawing);

} // namespace

BENCHMARK_MAIN();
