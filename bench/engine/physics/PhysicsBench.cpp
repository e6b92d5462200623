/*
 * Times two physics costs: a single raycast against n scattered boxes, and one fixed step over 50
 * boxes lying on a table. Each benchmark builds its scene through GameObject and AddComponent
 * under its own Runtime, brings the world to a settled state untimed, and only then enters the
 * measured loop. The resting case calls PhysicsSystem::FixedStep directly rather than stepping the
 * Runtime, so other per-frame work stays out of the figure.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

using namespace engine;

// One ray across a room of n boxes scattered over 40 x 40 m.
static void BM_RaycastAmongColliders(benchmark::State& state) {
    Runtime rt;
    const int n = int(state.range(0));
    std::uint32_t seed = 12345;
    // The unsigned seed wraps at 32 bits. Its top 24 bits fit a float exactly, so results lie in
    // [0, 1), and the fixed seed repeats the same scatter every run.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("box");
        // Braces evaluate left to right, so the draws go to x, y, z in a fixed order; a
        // parenthesised constructor call would not promise that.
        go->transform()->SetPosition({next() * 40 - 20, next() * 4, next() * 40 - 20});
        go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    }
    RaycastHit hit;
    Physics::Raycast(Ray{Vector3(0, 50, 0), Vector3(0, -1, 0)}, hit); // settle the world
    int k = 0;
    for (auto _ : state) {
        // Cycles through 64 start points from x = -20 to 19.375, so the loop does not repeat a
        // single ray; k = 32 gives x = 0.
        const float x = float(k++ % 64) / 64.0f * 40 - 20;
        const Ray ray{Vector3(x, 1, -25), glm::normalize(Vector3(0.1f, 0.02f, 1))};
        benchmark::DoNotOptimize(Physics::Raycast(ray, hit));
    }
    state.SetLabel(std::to_string(n) + " colliders");
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(10)->Arg(100)->Arg(1000);

// A physics step with 50 boxes resting on a table (asleep after settling) and awake.
static void BM_StepRestingBodies(benchmark::State& state) {
    Runtime rt;
    GameObject* table = GameObject::Create("table");
    table->transform()->SetPosition({0, -0.5f, 0});
    table->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("book");
        // Rows of ten: i = 23 is column 3, row 2, so x = -2.5 and z = -1. The table's top is at y
        // = 0, and a book 0.2 high centred at 0.1 just touches it.
        go->transform()->SetPosition({float(i % 10) * 1.5f - 7, 0.1f, float(i / 10) * 1.5f - 4});
        go->AddComponent<BoxCollider>()->SetSize({0.3f, 0.2f, 0.4f});
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    PhysicsSystem& sys = rt.GetSystem<PhysicsSystem>();
    // 300 steps of 0.02 s give the boxes 6 simulated seconds to come to rest.
    for (int i = 0; i < 300; ++i)
        sys.FixedStep(0.02f);
    const bool keepAwake = state.range(0) != 0;
    int asleep = 0;
    for (Rigidbody* b : bodies)
        asleep += b->IsSleeping();
    // Counted before the timed loop, so it reports how well the scene settled, even in the run
    // that then wakes the boxes.
    state.counters["asleep"] = asleep;
    for (auto _ : state) {
        // Woken before every step, since a body could fall asleep again; the calls are part of the
        // measured time.
        if (keepAwake)
            for (Rigidbody* b : bodies)
                b->WakeUp();
        sys.FixedStep(0.02f);
    }
    state.SetLabel(keepAwake ? "50 resting, kept awake" : "50 resting, asleep");
}
BENCHMARK(BM_StepRestingBodies)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
