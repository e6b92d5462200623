/*
 * Checks workers that walk between a load and an unload point on a baked floor and stand still at
 * each for a set time. The fixture bakes the floor and gives a manager a worker prefab, and
 * workers are then hired through the manager or through an assigner that calls it. Interactable is
 * true while a worker stands and false while it walks, so the tests read the worker's state from
 * it. Time moves only as frames are stepped.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "hopper/Workers/WorkerMover.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Hopper::Workers;
using engine::Vector3;

class WorkersTest : public sdtest::EngineTest {
protected:
    WorkersTest() {
        engine::NavMeshBuilder b;
        b.AddFloor({0, -0.5f, 0}, {40, 1, 40});
        baked = engine::NavMesh::Bake(b);
        manager = std::make_shared<WorkerManager>();
        manager->workerMoverTemplate = engine::Prefab("Worker", [] {
            auto* go = engine::GameObject::Create("Worker");
            auto* agent = go->AddComponent<engine::NavMeshAgent>();
            // With the high acceleration below, a worker is at full speed almost at once, so 4
            // units take about one second and the 8 between the two ends about two.
            agent->SetSpeed(4);
            agent->SetAcceleration(100);
            go->AddComponent<WorkerMover>();
            return go;
        });
        start = engine::GameObject::Create("Start")->transform();
        start->SetPosition({0, 0, 0});
    }
    // Distance on the ground only, so the height at which an agent rides does not count.
    static float Flat(Vector3 a, Vector3 b) { return glm::length(engine::Vector2(a.x - b.x, a.z - b.z)); }

    // Stored because a fatal assertion cannot be used in a constructor; a test asserts it instead.
    bool baked = false;
    std::shared_ptr<WorkerManager> manager;
    engine::Transform* start = nullptr;
};

TEST_F(WorkersTest, AWorkerWaitsItsTimeAtEachEnd) {
    ASSERT_TRUE(baked);
    const Vector3 load{4, 0, 0}, unload{-4, 0, 0};
    WorkerMover* w = manager->AssignEmployee(start, load, unload, 2, 3);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Interactable());
    // Each stretch of standing still (Interactable): where, and how long.
    struct Stop {
        bool atLoad;
        double seconds;
    };
    std::vector<Stop> stops;
    constexpr double kFrame = 1.0 / 60.0;
    bool standing = false;
    // Three stops need about 1 + 2 + 2 + 3 + 2 + 2 = 12 s of walking and waiting, so 16 s leaves a
    // margin.
    for (double t = 0; t < 16; t += kFrame) {
        Frames(1);
        if (!w->Interactable()) {
            standing = false;
            continue;
        }
        // The first standing frame opens a new stop. The ends are 8 apart, so being within 0.5 of
        // the load point settles which one it is.
        if (!standing) stops.push_back({Flat(w->transform()->position(), load) < 0.5f, 0});
        standing = true;
        stops.back().seconds += kFrame;
    }
    // At least three, since a fourth may have begun when the loop ends; its time would be cut
    // short, so only the first three are compared.
    ASSERT_GE(stops.size(), 3u);
    const bool where[] = {true, false, true};
    const double how[] = {2, 3, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stops[i].atLoad, where[i]) << i;
        EXPECT_NEAR(stops[i].seconds, how[i], 0.05) << i;
    }
}

TEST_F(WorkersTest, PausingStopsAWorkerUntilResumedEvenMidWait) {
    const Vector3 load{4, 0, 0}, unload{-4, 0, 0};
    WorkerMover* a = manager->AssignEmployee(start, load, unload, 1, 1);
    // The points are swapped, so b sets off the opposite way.
    WorkerMover* b = manager->AssignEmployee(start, unload, load, 1, 1);
    ASSERT_EQ(manager->activeEmployees().size(), 2u);
    // Let a reach its load point and start waiting, then pause both.
    for (int i = 0; i < 600 && !a->Interactable(); ++i)
        Frames(1);
    // The loop above also ends after 600 frames, about 10 s, so this makes sure that a really
    // arrived.
    ASSERT_TRUE(a->Interactable());
    manager->PauseAll();
    // Positions are taken after the pause, so any drift during the next five seconds shows up
    // against them.
    const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
    Advance(5); // a's one-second wait would have ended long ago
    EXPECT_TRUE(a->Interactable());
    EXPECT_TRUE(b->Interactable());
    EXPECT_LT(Flat(a->transform()->position(), pa), 0.05f);
    EXPECT_LT(Flat(b->transform()->position(), pb), 0.05f);
    manager->ResumeAll();
    Frames(2);
    // Two frames after resuming, a is already walking: the rest of its one-second wait is not
    // served again.
    EXPECT_FALSE(a->Interactable());
    Advance(1);
    // A second at 4 units per second carries it far beyond this limit.
    EXPECT_GT(Flat(a->transform()->position(), pa), 0.5f);
}

TEST_F(WorkersTest, AnAssignerHiresOneWorkerForItsPoints) {
    auto* go = engine::GameObject::Create("Desk");
    auto* assigner = go->AddComponent<WorkerAssigner>();
    assigner->_workerManager = manager;
    assigner->_instantiatingPoint = start;
    assigner->_loadPoint = {3, 0, 3};
    assigner->_unloadTarget = {-3, 0, 3};
    WorkerMover* w = assigner->Assign();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->_loadPoint, Vector3(3, 0, 3));
    // The test sets no times on the assigner, so this 2 is its default.
    EXPECT_EQ(w->_loadTime, 2);
    EXPECT_EQ(manager->activeEmployees().size(), 1u);
}

} // namespace
