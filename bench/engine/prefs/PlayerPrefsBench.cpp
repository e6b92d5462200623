#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 1,000 preference writes in one frame, then the frame's commit (one transaction).
void BM_PrefsThousandWritesOneFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string dir = (std::filesystem::temp_directory_path() / "schoolday-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::Runtime rt;
    engine::PlayerPrefs::Open(dir);
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("key" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i)
            engine::PlayerPrefs::SetInt(keys[static_cast<std::size_t>(i)], round + i);
        rt.Step(1.0 / 60.0); // EndOfFrame commits
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsThousandWritesOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
