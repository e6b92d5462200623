/*
 * Checks the engine's small services one by one: random numbers, events, work posted to the main
 * thread, the clock, opening links, resource paths, the data folder and object references. Several
 * of them keep global state, such as the seed, the URL handler and environment variables, so tests
 * set what they rely on and take handlers and variables away again.
 */
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineTest.h"

#include <map>
#include <memory>
#include <thread>

using namespace engine;

namespace {

using CoreServicesTest = sdtest::EngineTest;

TEST_F(CoreServicesTest, RandomRangesAndSeeds) {
    Random::InitState(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 3u);
    // Integer ranges leave out the upper bound, so 0 to 3 gives 0, 1 and 2. An empty range gives
    // its lower bound. The float range below may reach its upper end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    Random::InitState(99);
    const int a = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST_F(CoreServicesTest, EventRemovalDuringInvokeIsSafe) {
    Event<int> e;
    int sum = 0;
    // Captured by reference, because the listener that removes it is added first and the real
    // token is known only afterwards.
    Event<int>::Token second = 0;
    e.Add([&](int v) {
        sum += v;
        e.Remove(second);
    });
    second = e.Add([&](int v) { sum += 100 * v; });
    e.Invoke(1);
    // The first listener adds 1 and removes the second before its turn, so the sum is 1 and not
    // 101. Later calls pass the same spent token to Remove, which must leave the other listeners
    // alone.
    EXPECT_EQ(sum, 1);
    EXPECT_EQ(e.listenerCount(), 1u);
    {
        Subscription s(e, [&](int v) { sum += 10 * v; });
        // Adds 1 from the first listener and 10 from the subscription. The closing brace ends the
        // subscription, so the last call adds only 1, for 13 in total.
        e.Invoke(1);
    }
    e.Invoke(1);
    EXPECT_EQ(sum, 1 + 11 + 1);
}

// A listener on an object torn down after the event's owner (a scene's teardown
// order) must not reach into the freed event; the address sanitizer sees it.
TEST_F(CoreServicesTest, ASubscriptionOutlivingItsEventLeavesItAlone) {
    int heard = 0;
    auto event = std::make_unique<Event<>>();
    Subscription s(*event, [&] { ++heard; });
    Event<> copy = *event; // a copy hears, but its lifetime is its own
    event->Invoke();
    event.reset();
    // The event is already gone, so there is nothing left to unsubscribe from. The copy still
    // calls the listener, which makes the second of the two calls heard.
    s.Reset();
    copy.Invoke();
    EXPECT_EQ(heard, 2);
}

TEST_F(CoreServicesTest, DispatcherRunsOtherThreadsWorkOnNextFrame) {
    int ran = 0;
    // Joining first means the work has surely been posted when ran is checked, so the 0 shows that
    // posting alone doesn't run it.
    std::thread([&] { MainThreadDispatcher::Post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(CoreServicesTest, ClockCanBeSetAndAdvanced) {
    Clock::SetUnixSeconds(1'700'000'000);
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
    Clock::Advance(std::chrono::seconds(61));
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'061);
    // The clock now stands at 22:14:21 UTC on that day.
    EXPECT_EQ(Clock::DateString(), "2023-11-14");
}

TEST_F(CoreServicesTest, OpenUrlOnlyTakesWebAddresses) {
    std::string opened;
    Application::SetUrlHandler([&](const std::string& u) { opened = u; });
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://example.org/privacy", true}, Case{"http://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://x.org/a b;rm -rf", false}, Case{"", false}}) {
        // Emptied for each case, so a non-empty string afterwards proves that the handler was
        // called for this address.
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.ok) << c.url;
        EXPECT_EQ(opened.empty(), !c.ok) << c.url;
    }
    // The handler refers to a local string and must be taken away before that string goes out of
    // scope.
    Application::SetUrlHandler(nullptr);
}

TEST_F(CoreServicesTest, ResourcesRefuseEscapingPaths) {
    // The third path starts inside the root but climbs out: one step down, two up. An empty path
    // is refused as well.
    for (const char* p : {"../secret", "/etc/passwd", "a/../../b", ""})
        EXPECT_FALSE(Resources::IsSafeRelativePath(p)) << p;
    EXPECT_TRUE(Resources::IsSafeRelativePath("GestureSet/10-stylus-MEDIUM/x.xml"));
    EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt").has_value());
}

TEST_F(CoreServicesTest, DataDirResolutionOrder) {
    EXPECT_EQ(Application::ResolveDataDir("/tmp/given"), "/tmp/given");
    // An explicit argument wins, then this variable, then XDG_DATA_HOME with a subfolder added.
    // The variables belong to the whole process, so each is unset after use to keep it from later
    // checks.
    setenv("SCHOOLDAY_DATA_DIR", "/tmp/env", 1);
    EXPECT_EQ(Application::ResolveDataDir(""), "/tmp/env");
    unsetenv("SCHOOLDAY_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Application::ResolveDataDir(""), "/tmp/xdg/schoolday");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(CoreServicesTest, RefComparesIdentityAndDies) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> r1(a), r2(a), none;
    EXPECT_TRUE(r1 == r2);
    EXPECT_FALSE(none);
    Ref<Transform> t(a->transform());
    // A Ref to a derived type converts to one of its base and still follows the same object, so it
    // dies with it. DestroyImmediate needs no frame for that.
    Ref<Component> base = t;
    EXPECT_TRUE(base);
    EXPECT_TRUE(base.As<Transform>());
    rt.DestroyImmediate(a);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(base);
}

} // namespace
