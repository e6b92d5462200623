// Save and restore of the whole variable set, as at every pause and start.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "hopper/Data/FloatVariable.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/SaveManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Hopper::Data;

// A mix like the game's: mostly ints, some floats, a few short lists.
struct VariableSet {
    std::vector<std::unique_ptr<Saveable<>>> owned;
    std::vector<Saveable<>*> all;
    explicit VariableSet(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string id = "var_" + std::to_string(i);
            if (i % 10 == 0)
                owned.push_back(std::make_unique<IntListVariable>(id, id, std::vector<int>{1, 2, 3, i}));
            else if (i % 3 == 0)
                owned.push_back(std::make_unique<FloatVariable>(id, id, i * 0.25f));
            else
                owned.push_back(std::make_unique<IntVariable>(id, id, i));
            all.push_back(owned.back().get());
        }
    }
};

std::string DataDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "schoolday-save-bench").string();
    engine::Application::SetPersistentDataPath(dir);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return dir;
}

void BM_SaveAll(benchmark::State& state) {
    const std::string dir = DataDir();
    VariableSet vars(static_cast<int>(state.range(0)));
    SaveManager manager(vars.all);
    manager.RestoreAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.SaveAll());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(manager.savePath()));
    std::filesystem::remove_all(dir);
}

void BM_RestoreAll(benchmark::State& state) {
    const std::string dir = DataDir();
    VariableSet vars(static_cast<int>(state.range(0)));
    SaveManager manager(vars.all);
    manager.RestoreAll();
    manager.SaveAll();
    for (auto _ : state)
        manager.RestoreAll();
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SaveAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
