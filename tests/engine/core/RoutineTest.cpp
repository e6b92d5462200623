/*
 * Checks coroutines that a component owns: how they wait on game time, real time, frames,
 * conditions and each other, and what ends them. A test starts a routine on the shared host, moves
 * the clock or steps frames, then reads the counters or time marks the routine left. The host
 * matters because deactivating or destroying its object ends its routines.
 */
#include "engine/core/Runtime.h"
#include "tests/support/EngineTest.h"

#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public sdtest::EngineTest {
protected:
    // Set up after the base fixture is constructed, so the runtime is already there to create the
    // object in.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<double> marks;
};

// Leaves marks at about 0, 1.0 and 1.5 seconds. The vector is held by reference across the waits,
// so it must outlive the routine.
Routine Timeline(std::vector<double>& marks) {
    marks.push_back(Time::time());
    co_await wait::Seconds(1.0);
    marks.push_back(Time::time());
    co_await wait::Seconds(0.5);
    marks.push_back(Time::time());
}

TEST_F(RoutineTest, FirstSegmentRunsAtOnceAndWaitsUseGameTime) {
    host->StartCoroutine(Timeline(marks));
    ASSERT_EQ(marks.size(), 1u);
    // Stops just short of the first wait. The next 0.02 brings the total to 1.01, and since a wait
    // ends on a frame, the mark may be up to one frame of 1/60 second late.
    Advance(0.99);
    EXPECT_EQ(marks.size(), 1u);
    Advance(0.02);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[1], 1.0, 1.0 / 60 + 1e-9);
    Advance(0.5);
    EXPECT_EQ(marks.size(), 3u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    int game = 0, real = 0;
    // The counter is a parameter because the coroutine's frame keeps parameters. A capture would
    // stay in the lambda object and be lost with it.
    auto gameWait = [](int& n) -> Routine {
        co_await wait::Seconds(0.5);
        ++n;
    };
    auto realWait = [](int& n) -> Routine {
        co_await wait::RealSeconds(0.5);
        ++n;
    };
    host->StartCoroutine(gameWait(game));
    host->StartCoroutine(realWait(real));
    Time::SetTimeScale(0);
    // Two seconds pass for the real wait, while game time stays at 0 and the half-second game wait
    // makes no progress.
    Advance(2.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
    Time::SetTimeScale(1);
    Advance(0.6);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, StopsWhenOwnerDeactivatedOrDestroyed) {
    int ticks = 0;
    auto forever = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await wait::NextFrame();
        }
    };
    host->StartCoroutine(forever(ticks));
    Frames(3);
    // One tick at the start, before the first suspension, and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(ticks, 4) << "deactivation stops routines for good";
    host->StartCoroutine(forever(ticks));
    Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(ticks, 6) << "ran once at start and once in the frame of the destroy";
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineContinuesCallerInSameFrame) {
    auto child = [](std::vector<double>& m) -> Routine {
        co_await wait::Seconds(0.5);
        m.push_back(Time::time());
    };
    auto parent = [&](std::vector<double>& m) -> Routine {
        co_await child(m);
        m.push_back(Time::time());
        co_await child(m);
        m.push_back(Time::time());
    };
    host->StartCoroutine(parent(marks));
    Advance(1.1);
    ASSERT_EQ(marks.size(), 4u);
    // Equal marks show that the caller went on in the very frame its child finished, not one frame
    // later.
    EXPECT_DOUBLE_EQ(marks[0], marks[1]);
    EXPECT_DOUBLE_EQ(marks[2], marks[3]);
}

TEST_F(RoutineTest, UntilAndStopByHandle) {
    bool open = false;
    int done = 0;
    auto waiter = [](bool& flag, int& n) -> Routine {
        co_await wait::Until([&] { return flag; });
        ++n;
    };
    host->StartCoroutine(waiter(open, done));
    auto h = host->StartCoroutine(waiter(open, done));
    Frames(2);
    // Both routines wait on the same flag, but the handle stops only the second, so opening the
    // flag counts 1 and not 2.
    host->StopCoroutine(h);
    open = true;
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, ExceptionStopsRoutineWithALogLine) {
    auto bad = []() -> Routine {
        co_await wait::NextFrame();
        throw std::runtime_error("boom");
    };
    host->StartCoroutine(bad());
    Frames(2);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnObject) {
    auto selfStop = [](GameObject* go, int& n) -> Routine {
        co_await wait::NextFrame();
        go->SetActive(false);
        ++n; // still runs to the next suspension point
        co_await wait::NextFrame();
        ++n;
    };
    int n = 0;
    host->StartCoroutine(selfStop(host->gameObject(), n));
    // The routine runs on to its next wait after switching off its own object, then is dropped
    // there, so the second increment never comes.
    Frames(3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rt.routineCount(), 0u);
}

} // namespace
