#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
// A 60 x 40 m school: a corridor along z = 0 and rooms on both sides with doors.
void AddSchool(NavMeshBuilder& b) {
    b.AddFloor({0, -0.5f, 0}, {60, 1, 40});
    for (float side : {-1.0f, 1.0f}) {
        // Corridor wall with a 2 m door in each 10 m room.
        for (int room = 0; room < 6; ++room) {
            const float x0 = -30 + room * 10.0f;
            b.AddObstacle({x0 + 2.5f, 1.5f, side * 3}, {5, 3, 0.2f});
            b.AddObstacle({x0 + 8.5f, 1.5f, side * 3}, {3, 3, 0.2f});
            if (room > 0) b.AddObstacle({x0, 1.5f, side * 11.5f}, {0.2f, 3, 17});
            b.AddObstacle({x0 + 5, 0.4f, side * 12}, {3, 0.8f, 1.5f}); // desks
        }
    }
}
} // namespace

static void BM_BakeSchool(benchmark::State& state) {
    Runtime rt;
    NavMeshBuilder b;
    AddSchool(b);
    for (auto _ : state)
        benchmark::DoNotOptimize(NavMesh::Bake(b));
}
BENCHMARK(BM_BakeSchool)->Unit(benchmark::kMillisecond);

// Agents walking from rooms on one side to rooms on the other; time per frame,
// with the per-agent cost as a counter.
static void BM_CrowdCrossingSchool(benchmark::State& state) {
    Runtime rt;
    NavMeshBuilder b;
    AddSchool(b);
    NavMesh::Bake(b);
    const int n = int(state.range(0));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("student");
        go->transform()->SetPosition({-28.0f + float(i % 28) * 2.0f, 0, -6.0f - float(i / 28) * 1.0f});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    NavigationSystem& sys = rt.GetSystem<NavigationSystem>();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 600 == 0) // send everyone across again every 10 s
            for (int i = 0; i < n; ++i)
                agents[std::size_t(i)]->SetDestination(
                    {28.0f - float(i % 28) * 2.0f, 0, (frame / 600) % 2 ? -8.0f : 8.0f});
        sys.UpdateCrowd(1.0f / 60.0f);
    }
    state.counters["perAgent"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(n) + " agents");
}
BENCHMARK(BM_CrowdCrossingSchool)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
