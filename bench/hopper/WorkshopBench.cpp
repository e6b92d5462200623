// Cost of one whole workshop frame: every station open, both helpers
// shuttling, a full stack on the teacher's back and the sources being
// worked, against its peer, the workshop as a new player finds it.
#include "content/Scenes.h"
#include "content/workshop/WorkshopController.h"
#include "content/workshop/WorkshopSave.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Gathering/Gatherer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"
#include "hopper/Workers/WorkerMover.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using content::workshop::WorkshopController;
using content::workshop::WorkshopSave;

std::string FreshFolder() {
    // mkdtemp writes the random ending over the X's in the string itself, hence the mutable
    // data().
    std::string dir = (std::filesystem::temp_directory_path() / "workshop-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return std::filesystem::temp_directory_path().string();
    return dir;
}

// The benchmark library may call this several times while it settles on an iteration count, so
// each call sets up its own runtime and resets the workshop save at both ends.
void Frame(benchmark::State& state, bool busy) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string dir = FreshFolder();
    engine::Application::SetPersistentDataPath(dir);
    engine::PlayerPrefs::Open(dir);
    WorkshopSave::ResetForNewRun();
    {
        // The inner scope destroys the runtime, and the scene with it, before the prefs are closed
        // and the folder is deleted.
        engine::Runtime rt;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kWorkshopScene);
        rt.StepFrames(2, 1.0 / 60);
        WorkshopController& c = *WorkshopController::Instance;
        if (busy) {
            for (std::size_t i = 0; i < c.stations.size(); ++i)
                c.OpenStation(static_cast<int>(i));
            auto pool = c.sources.front()->GatherableDefinition->GatheringOutputItemPool;
            // The inventory's own limit decides how many items go on, so the load follows its
            // capacity with no count to keep here.
            while (!c.playerInventory->IsVisibleFull())
                c.playerInventory->Add(pool->Get());
            c.player->GetComponent<Hopper::Gathering::Gatherer>()->SourceEntered(c.sources.front().get());
        }
        // 120 steps of 1/60 s are two simulated seconds, spent before the timed loop so that they
        // stay out of the result.
        rt.StepFrames(120, 1.0 / 60); // the helpers on their way, the pick-ups settled
        // The world runs on from one iteration to the next, so the average covers successive
        // frames, not one frame repeated.
        for (auto _ : state)
            rt.StepFrames(1, 1.0 / 60);
        state.counters["workers"] = static_cast<double>(c.workerManager->activeEmployees().size());
    }
    WorkshopSave::ResetForNewRun();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

void BM_WorkshopFrameNewPlayer(benchmark::State& state) {
    Frame(state, false);
}

void BM_WorkshopFrameBusy(benchmark::State& state) {
    Frame(state, true);
}

} // namespace

BENCHMARK(BM_WorkshopFrameNewPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkshopFrameBusy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
