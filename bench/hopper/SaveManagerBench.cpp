// Save and restore of the whole variable set, as at every pause and start,
// against the floor: nlohmann-json alone writing (tree, text, one fsync) and
// reading (text, parse into a tree) the very same bytes. The save fsyncs twice
// (the file, then its folder, so the rename lasts), the floor once. The
// restore reads with the same parser, through its event interface, straight
// into the variables, so it can come in under the floor.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serialization/JsonFile.h"
#include "hopper/Data/FloatVariable.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/SaveManager.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Hopper::Data;
using engine::Json;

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
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return dir;
}

// The floor of a save: the same bytes made by nlohmann-json alone from the
// plain values (the tree of entries in id order, each entry's text on its line),
// written out with one fsync.
void FloorSave(int count, const std::string& path) {
    Json saves = Json::object();
    for (int i = 0; i < count; ++i) {
        Json entry;
        if (i % 10 == 0) {
            entry = {{"$type", "IntList"}, {"value", {1, 2, 3, i}}};
        } else if (i % 3 == 0) {
            entry = {{"$type", "Float"}, {"value", i * 0.25f}};
        } else {
            entry = {{"$type", "Int"}, {"value", i}};
        }
        saves["var_" + std::to_string(i)] = std::move(entry);
    }
    std::string text = "{\n \"Version\": 0,\n \"Saves\": {";
    bool first = true;
    for (const auto& [id, entry] : saves.items()) {
        text += first ? "\n  " : ",\n  ";
        text += Json(id).dump() + ": " + entry.dump();
        first = false;
    }
    text += "\n }\n}\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
    ::fsync(fd);
    ::close(fd);
}

// The floor of a restore: the same file read and parsed.
void FloorRestore(const std::string& path) {
    std::string text, error;
    Json document;
    engine::JsonFile::ReadText(path, text, error);
    engine::JsonFile::Parse(text, path, document, error);
    benchmark::DoNotOptimize(document);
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

void BM_FloorSave(benchmark::State& state) {
    const std::string dir = DataDir();
    for (auto _ : state)
        FloorSave(static_cast<int>(state.range(0)), dir + "/floor.json");
    std::filesystem::remove_all(dir);
}

void BM_FloorRestore(benchmark::State& state) {
    const std::string dir = DataDir();
    FloorSave(static_cast<int>(state.range(0)), dir + "/floor.json");
    for (auto _ : state)
        FloorRestore(dir + "/floor.json");
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SaveAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSave)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRestore)->Arg(10000)->Unit(benchmark::kMillisecond);

// Ours ÷ the floor for 10,000 variables in one run: each in turn, the ratio
// taken turn by turn (a slow spell of the shared machine or its disk hits
// both), the median reported; and whether our file is the floor's, byte for byte.
void PrintRatios() {
    constexpr int kCount = 10000;
    const std::string dir = DataDir();
    VariableSet vars(kCount);
    SaveManager manager(vars.all);
    manager.RestoreAll();
    const std::string floorPath = dir + "/floor.json";
    const auto seconds = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> save, restore, oursSave, oursRestore;
    for (int turn = 0; turn < 15; ++turn) {
        const double s = seconds([&] { manager.SaveAll(); });
        const double fs = seconds([&] { FloorSave(kCount, floorPath); });
        const double r = seconds([&] { manager.RestoreAll(); });
        const double fr = seconds([&] { FloorRestore(floorPath); });
        save.push_back(s / fs);
        restore.push_back(r / fr);
        oursSave.push_back(s);
        oursRestore.push_back(r);
    }
    std::string ours, floor, error;
    engine::JsonFile::ReadText(manager.savePath(), ours, error);
    engine::JsonFile::ReadText(floorPath, floor, error);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("save of %d variables: ours %.1f ms, ours/floor %.2f; restore: ours %.1f ms, ours/floor %.2f "
                "(medians of 15 paired turns); file %s the floor's\n",
                kCount, median(oursSave) * 1e3, median(save), median(oursRestore) * 1e3, median(restore),
                ours == floor ? "identical to" : "DIFFERENT from");
    if (ours != floor && std::getenv("SD_KEEP")) return;
    std::filesystem::remove_all(dir);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
