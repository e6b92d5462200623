// Cost per frame of the item economy at the sizes a busy workshop reaches:
// an inventory of 1,000 items, 50 trading areas with a visitor each, 100 workers.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "hopper/Interactables/InventoryTriggerAreas.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"
#include "hopper/Workers/WorkerMover.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Hopper;

Items::ItemDefinitionPtr Definition(const char* name) {
    auto def = std::make_shared<Items::ItemDefinition>();
    def->SetName(name);
    def->Pool = std::make_shared<Items::ItemPool>();
    def->Pool->MaxSize = 2000;
    // The definition owns the pool, and the pool owns the prefab's lambda. Capturing the shared
    // pointer there would close a cycle and none of them would ever be freed.
    std::weak_ptr<Items::ItemDefinition> weak = def;
    def->Pool->Behaviour = engine::Prefab(name, [weak] {
        auto* go = engine::GameObject::Create(weak.lock()->name());
        // lock() gives null once the definition is gone, so whoever calls Get on the pool must
        // still hold the definition, as the benchmarks do with their local pointers.
        go->AddComponent<Items::Item>()->_definition = weak.lock();
        return go;
    });
    return def;
}

Storage::Inventory* MakeInventory(const char* name, Interactables::RowColumnHeight grid, int hidden) {
    auto* go = engine::GameObject::Create(name);
    auto* inv = go->AddComponent<Storage::Inventory>();
    // Both stacks use the object's own transform as their stacking point, so no child objects are
    // needed.
    inv->_inventoryVisible.StackingPoint = go->transform();
    inv->_inventoryInvisible.StackingPoint = go->transform();
    inv->SetVisibleCapacity(grid);
    inv->SetInvisibleCapacity(hidden);
    return inv;
}

// A frame with a 1,000-item stack held (its pick-up tweens settled), and the
// worst search: the oldest item of its kind.
void BM_InventoryOfAThousand(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Runtime rt;
    auto paper = Definition("Paper"), wood = Definition("Wood");
    // 10 x 10 x 10 gives 1,000 visible places, exactly enough for one wood and 999 papers.
    Storage::Inventory* inv = MakeInventory("Stack", {10, 10, 10, 0.3f, 0.3f, 0.1f}, 10);
    // Has to go in before the papers: that is what makes it the oldest item and the search below
    // the longest.
    inv->Add(wood->Pool->Get());
    for (int i = 0; i < 999; ++i)
        inv->Add(paper->Pool->Get());
    rt.Advance(1);
    for (auto _ : state) {
        Items::Item* found = nullptr;
        // The search and the frame are timed together, so the reported figure is their sum.
        benchmark::DoNotOptimize(inv->Contains(wood.get(), found));
        rt.StepFrames(1);
    }
}

// 50 feeder areas, each handing its stock to its own standing visitor.
void BM_FiftyTradingAreas(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Runtime rt;
    auto paper = Definition("Paper");
    std::vector<Storage::Inventory*> stations, visitors;
    for (int i = 0; i < 50; ++i) {
        Storage::Inventory* station = MakeInventory("Station", {4, 4, 4, 0.3f, 0.3f, 0.1f}, 10);
        Storage::Inventory* visitor = MakeInventory("Visitor", {4, 4, 4, 0.3f, 0.3f, 0.1f}, 10);
        auto* go = station->gameObject();
        auto* timer = go->AddComponent<Interactables::Timer>();
        timer->_duration = 0.05f;
        auto* feeder = go->AddComponent<Interactables::InventoryFeederTriggerArea>();
        feeder->_inventory = station;
        feeder->_timer = timer;
        // Called directly, so the visitor is put in the area without any collider having to touch
        // it. The inventory and timer are assigned first, so the area is fully wired by then.
        feeder->Enter(visitor);
        // Pushed in step with visitors: the loop below relies on the same index meaning the same
        // pair.
        stations.push_back(station);
        visitors.push_back(visitor);
    }
    for (auto _ : state) {
        // Moving items back is preparation, so the clock is stopped for it and only StepFrames is
        // measured.
        state.PauseTiming();
        // Keep every station stocked, so each frame trades.
        for (std::size_t i = 0; i < stations.size(); ++i) {
            Items::Item* item = nullptr;
            // Takes one item per call until the visitor has no visible one left; the call's result
            // ends the loop.
            while (visitors[i]->TryRemoveLastVisibleItem(item))
                stations[i]->Add(item);
        }
        state.ResumeTiming();
        rt.StepFrames(1);
    }
}

// 100 workers shuttling on one floor.
void BM_HundredWorkers(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Runtime rt;
    engine::NavMeshBuilder b;
    b.AddFloor({0, -0.5f, 0}, {80, 1, 80});
    // Baked before the first worker is assigned, so the floor's mesh exists when their agents are
    // created.
    engine::NavMesh::Bake(b);
    auto manager = std::make_shared<Workers::WorkerManager>();
    manager->workerMoverTemplate = engine::Prefab("Worker", [] {
        auto* go = engine::GameObject::Create("Worker");
        go->AddComponent<engine::NavMeshAgent>()->SetRadius(0.3f);
        go->AddComponent<Workers::WorkerMover>();
        return go;
    });
    auto* start = engine::GameObject::Create("Start")->transform();
    for (int i = 0; i < 100; ++i) {
        // One lane per worker, from z = -30 to 29.4, inside the floor's edges at 40 either way.
        // The 0.6 spacing is twice the agent radius of 0.3, so neighbours have just enough room.
        // The single start transform is moved to the lane before each assignment.
        const float z = -30.0f + 0.6f * i;
        start->SetPosition({-20, 0, z});
        manager->AssignEmployee(start, {-20, 0, z}, {20, 0, z}, 0.5f, 0.5f);
    }
    // Half a second of game time passes untimed, which keeps the workers' first frames out of the
    // figure.
    rt.Advance(0.5);
    for (auto _ : state)
        rt.StepFrames(1);
}

} // namespace

// The library may call each function several times with growing iteration counts. Each call builds
// a fresh Runtime and scene, outside the timed loop, so no state carries over in them.
BENCHMARK(BM_InventoryOfAThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyTradingAreas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredWorkers)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
