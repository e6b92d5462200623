/*
 * Drives the tween system through simulated frames and checks the values, callbacks and handle
 * states that result. Most tests tween the fixture's own float, which the engine reads and writes
 * through lambdas, so nothing moves until the runtime is stepped. Time is advanced in chosen frame
 * lengths, mostly 0.25 s, so expected values can be worked out by hand from start, end, ease and
 * elapsed time. Timeline tests give a table of times and values to one helper that does the
 * stepping. The final test runs pairs of identical tweens side by side and demands bit-equal
 * results.
 */
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public sdtest::EngineTest {
protected:
    float value = 0;
    // The getter and setter capture this, so a test can preset or change value directly and the
    // tween will work from it. Only the end is passed in; the start comes from the getter.
    Tween FloatTo(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

struct Sample {
    double time;
    float value;
};

// Steps in frames of 0.25 s so every sample lands exactly on a frame.
void ExpectTimeline(sdtest::EngineTest&, Runtime& rt, const float& value, const std::vector<Sample>& table) {
    // Samples must be in ascending time order, because the clock only moves forward and a time
    // already passed would be compared with the current frame.
    for (const Sample& s : table) {
        // The small tolerance stops a rounding error in the summed clock from causing one frame
        // too many. Unscaled time is used, so the loop would also end with a time scale of zero.
        while (Time::unscaledTime() + 1e-9 < s.time)
            rt.Step(0.25);
        EXPECT_NEAR(value, s.value, 1e-4f) << "at " << s.time;
    }
}

TEST_F(TweenTest, LinearTimelineWithDelay) {
    FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // The delay shifts the whole ramp: at 0.75 only 0.25 s of the tween has run, giving 2.5, and
    // the end comes at 0.5 + 1 = 1.5. The sample at 2.0 checks that the value then holds.
    ExpectTimeline(*this, rt, value,
                   {{0.25, 0}, {0.5, 0}, {0.75, 2.5f}, {1.0, 5}, {1.25, 7.5f}, {1.5, 10}, {2.0, 10}});
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1, 1);
    // OutQuad is 1 - (1 - t)^2, so a quarter of the way gives 1 - 0.5625 = 0.4375.
    ExpectTimeline(*this, rt, value, {{0.25, 0.4375f}, {0.5, 0.75f}, {0.75, 0.9375f}, {1.0, 1}});
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    rt.Step(0.25);
    value = 6; // changed during the delay
    // With 6 taken as the start at 0.5, half way is 6 + (10 - 6) / 2 = 8. A start read at creation
    // would have given 5 instead.
    ExpectTimeline(*this, rt, value, {{0.5, 6}, {1.0, 8}, {1.5, 10}});
}

TEST_F(TweenTest, RelativeEndIsAnOffset) {
    value = 3;
    // The end becomes 3 + 2 = 5, so the midpoint is 4; an absolute end of 2 would have moved the
    // value down.
    FloatTo(2, 1).SetEase(Ease::Linear).SetRelative();
    ExpectTimeline(*this, rt, value, {{0.5, 4}, {1.0, 5}});
}

struct LoopCase {
    const char* name;
    LoopType type;
    std::vector<Sample> table;
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ThreeLoopsOfOneSecond) {
    int steps = 0, completes = 0;
    FloatTo(4, 1)
        .SetEase(Ease::Linear)
        .SetLoops(3, GetParam().type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // Each table runs to 3.0 s or beyond, so all three loops are over before the callback counts
    // are checked.
    ExpectTimeline(*this, rt, value, GetParam().table);
    // The last loop counts as a step too, in addition to firing the single completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

// At 1.25 s the second loop is a quarter done: Restart gives 1, Yoyo runs backwards to 3, and
// Incremental adds to the 4 already gained and gives 5. At 3.0 s a finished Restart rests on 4 and
// does not wrap to 0, Yoyo ends on a forward pass at 4, and Incremental ends at 3 * 4 = 12.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, {{0.5, 2}, {1.25, 1}, {2.5, 2}, {3.0, 4}, {3.5, 4}}},
        LoopCase{"Yoyo", LoopType::Yoyo, {{0.5, 2}, {1.0, 4}, {1.25, 3}, {2.0, 0}, {2.5, 2}, {3.0, 4}}},
        LoopCase{"Incremental",
                 LoopType::Incremental,
                 {{0.5, 2}, {1.25, 5}, {2.0, 8}, {2.5, 10}, {3.0, 12}, {4.0, 12}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
    // A loop count of -1 means no end, so only Kill can finish this tween.
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(-1);
    // After 10.5 s ten loops are complete and the eleventh is half way, hence 0.5 and a count of
    // 10.
    Advance(10.5, 0.25);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(t.CompletedLoops(), 10);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTweensButNotRealTimeOnesOrDelayedCalls) {
    float real = 0;
    FloatTo(1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it goes on while the game clock stands
    // still.
    Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    int delayedReal = 0, delayedGame = 0;
    Tweens::DelayedCall(0.5f, [&] { ++delayedReal; });
    // Delayed calls run on real time by default; the false here ties this one to game time.
    Tweens::DelayedCall(
        0.5f, [&] { ++delayedGame; }, false);
    rt.Step(0.25);
    Time::SetTimeScale(0);
    rt.Step(0.25);
    rt.Step(0.25);
    // Game time stopped after one frame of 0.25, while real time went on to 0.75 and passed the
    // 0.5 s of the real-time delayed call.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_EQ(delayedReal, 1);
    EXPECT_EQ(delayedGame, 0);
    Time::SetTimeScale(1);
    rt.Step(0.25);
    // Frozen tweens resume where they stopped: 0.25 + 0.25 = 0.5, which is also when the game-time
    // call becomes due.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(delayedGame, 1);
}

TEST_F(TweenTest, HalfTimeScaleHalvesGameTweens) {
    FloatTo(1, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    rt.StepFrames(2, 0.25);
    // Two frames of 0.25 s at half speed make 0.25 s of game time.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, CallbackOrderAndCounts) {
    std::vector<std::string> calls;
    int updates = 0;
    FloatTo(1, 0.5f)
        .SetDelay(0.25f)
        .OnStart([&] { calls.push_back("start@" + std::to_string(Time::time())); })
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // Six frames reach 1.5 s, well past the end at 0.25 + 0.5 = 0.75, so any repeated callback
    // would show up in the lists.
    rt.StepFrames(6, 0.25);
    // Finishing also kills the tween, because auto-kill is on by default, and the kill callback
    // comes after the completion one.
    EXPECT_EQ(calls, (std::vector<std::string>{"start@" + std::to_string(0.25), "complete", "kill"}));
    EXPECT_EQ(updates, 3); // at 0.25 (start), 0.5 and 0.75
}

TEST_F(TweenTest, HandlesGoStaleAfterKillAndCompletion) {
    Tween t = FloatTo(1, 0.5f);
    EXPECT_TRUE(t.IsActive());
    Advance(1);
    // A finished tween is removed, so its handle answers with false and zero, not with the last
    // state.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0);
    // Everything on a stale handle is a no-op, even once its slot is reused.
    Tween other = FloatTo(5, 1);
    t.Kill();
    t.Complete();
    // If handles were matched by slot alone, the two calls above could have hit this newer tween.
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, KillAndCompleteByIdAndTarget) {
    auto* owner = GameObject::Create("owner");
    float a = 0, b = 0, c = 0;
    int completes = 0;
    auto make = [&](float& v) {
        // Capturing the reference parameter v binds the lambdas to a, b or c itself, so they stay
        // valid after make returns.
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1).OnComplete([&] {
            ++completes;
        });
    };
    make(a).SetId("fx");
    make(b).SetId(7);
    make(c).SetTarget(owner);
    rt.Step(0.25);
    EXPECT_TRUE(Tweens::IsTweening("fx"));
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_TRUE(Tweens::IsTweening(owner));
    // Number and string ids are separate keys: 7 does not match "7".
    EXPECT_FALSE(Tweens::IsTweening("7"));
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 3);

    // The calls by id or target return how many tweens they acted on. Completing jumps the value
    // to its end, fires OnComplete and removes the tween.
    EXPECT_EQ(Tweens::Complete("fx"), 1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_EQ(completes, 1); // kill without completing
    // With true, Kill completes the tween first, so c reaches its end and the completion count
    // goes up.
    EXPECT_EQ(Tweens::Kill(owner, true), 1);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
    EXPECT_EQ(Tweens::Kill("fx"), 0);
}

TEST_F(TweenTest, PauseAndPlayByIdAndHandle) {
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetId("p");
    rt.Step(0.25);
    EXPECT_EQ(Tweens::Pause("p"), 1);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(Tweens::IsTweening("p")); // paused still counts as tweening
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
    // These four frames would be more than enough to finish the tween if it were still running.
    rt.StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Tweens::Play("p");
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The tween is playing again here, so the toggle pauses it and the next frame leaves the value
    // alone.
    t.TogglePause();
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, TargetDestroyedKillsQuietly) {
    struct Counter : Component {
        float v = 0;
    };
    auto* go = GameObject::Create("target");
    auto* counter = go->AddComponent<Counter>();
    int callbacks = 0;
    Tween t =
        Tweens::To<float>([counter] { return counter->v; }, [counter](float x) { counter->v = x; }, 1.0f, 1)
            .SetTarget(counter)
            .OnUpdate([&] { ++callbacks; })
            .OnComplete([&] { ++callbacks; })
            .OnKill([&] { ++callbacks; });
    rt.Step(0.25);
    EXPECT_EQ(callbacks, 1);
    Destroy(go);
    rt.Step(0.25); // destroyed at the end of this frame
    // The count is taken after the frame of the destruction, so the test does not fix whether that
    // frame still sends an update. From here on neither completion nor kill may be reported.
    const int before = callbacks;
    Advance(2);
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening("anything"));
    // Controls on the dead tween stay harmless.
    t.Complete();
    EXPECT_EQ(callbacks, before);
}

TEST_F(TweenTest, KillInsideOwnCallbackStopsIt) {
    Tween t;
    int updates = 0, completes = 0;
    // The callback captures t by reference and first runs in a later frame, by which time the
    // assignment has been made.
    t = FloatTo(1, 1)
            .OnUpdate([&] {
                if (++updates == 2) t.Kill();
            })
            .OnComplete([&] { ++completes; });
    Advance(2, 0.25);
    // The second update comes at 0.5 s, half way, so neither a third update nor the completion may
    // follow.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweensCreatedInCallbacksStartNextFrame) {
    float second = 0;
    FloatTo(1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::To<float>([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear);
    });
    rt.Step(0.25); // first completes, second is made
    EXPECT_FLOAT_EQ(second, 0);
    // One frame of 0.25 s is half of the new tween's 0.5 s. Had it also been updated in the frame
    // that made it, it would be at 1 already.
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, RestartGotoAndKeptTweens) {
    int completes = 0;
    // With auto-kill off the tween survives its completion, which keeps the handle usable for
    // Restart, Goto and Play.
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Advance(1.5, 0.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(completes, 1);
    t.Restart();
    // Restart and Goto both write the value at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(value, 0);
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FALSE(t.IsPlaying()); // Goto without andPlay pauses
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);
    t.Play();
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(value, 1);
    // Restart makes the tween able to complete again, so the second arrival at the end is counted.
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(t.Duration(), 1);
}

TEST_F(TweenTest, CompleteFiresADelayedCallAtOnce) {
    int fired = 0;
    Tweens::DelayedCall(5, [&] { ++fired; }).SetId("later");
    Tweens::Complete("later");
    EXPECT_EQ(fired, 1);
    // This passes the original 5 s, to show that the early firing used the call up.
    Advance(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, KillAllStopsEverything) {
    int fired = 0;
    FloatTo(1, 1);
    Tweens::DelayedCall(0.5f, [&] { ++fired; });
    Tweens::CreateSequence().AppendCallback([&] { ++fired; });
    // The plain tween, the delayed call and the sequence each count as one. No frame has run yet,
    // so none has had any effect.
    EXPECT_EQ(Tweens::KillAll(), 3);
    Advance(1);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, ValueTypes) {
    int i = 0;
    Vector3 v(0);
    Color c = Color::Black();
    Quaternion q(1, 0, 0, 0);
    std::string text = "-----";
    Tweens::To<int>([&] { return i; }, [&](int x) { i = x; }, 10, 1).SetEase(Ease::Linear);
    Tweens::To<Vector3>([&] { return v; }, [&](const Vector3& x) { v = x; }, Vector3(2, 4, 6), 1)
        .SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return c; }, [&](const Color& x) { c = x; }, Color(1, 1, 1, 0), 1)
        .SetEase(Ease::Linear);
    Tweens::To<Quaternion>([&] { return q; }, [&](const Quaternion& x) { q = x; }, math::Euler(0, 90, 0), 1)
        .SetEase(Ease::Linear);
    Tweens::To<std::string>([&] { return text; }, [&](const std::string& x) { text = x; },
                            std::string("héllo"), 1)
        .SetEase(Ease::Linear);
    rt.StepFrames(3, 0.2); // t = 0.6
    // At 60 percent the int is at 6, y at 0.6 * 4 = 2.4, alpha has fallen from 1 to 0.4, and the
    // angle is 0.6 * 90 = 54.
    EXPECT_EQ(i, 6);
    EXPECT_NEAR(v.y, 2.4f, 1e-5f);
    EXPECT_NEAR(c.r, 0.6f, 1e-5f);
    EXPECT_NEAR(c.a, 0.4f, 1e-5f);
    EXPECT_NEAR(math::ToEuler(q).y, 54, 1e-3f);
    EXPECT_EQ(text, "hél--"); // three of five characters typed, UTF-8 kept whole
    Advance(1);
    EXPECT_EQ(text, "héllo");
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
    int completes = 0;
    FloatTo(3, 0).OnComplete([&] { ++completes; });
    // Even without a duration, creating the tween writes nothing; the end value and the completion
    // wait for the next frame.
    EXPECT_FLOAT_EQ(value, 0);
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CurveAsEase) {
    // A curve that goes up to 1 at half time and back to 0.
    FloatTo(10, 1).SetEase(AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // The curve's output is used as the fraction, so the tween finishes at 0 and is not forced to
    // its end of 10. The flat tangents make 0.25 s the middle of the rise, giving 5.
    ExpectTimeline(*this, rt, value, {{0.25, 5}, {0.5, 10}, {1.0, 0}});
}

class Host : public Component {};

// The handle is copied into the coroutine, but marks stays a reference, so the vector must outlive
// the routine.
Routine WaitTween(Tween t, std::vector<double>& marks) {
    co_await t.WaitForCompletion();
    marks.push_back(Time::time());
}

TEST_F(TweenTest, WaitForCompletionInARoutine) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<double> marks;
    Tween t = FloatTo(1, 0.5f);
    host->StartCoroutine(WaitTween(t, marks));
    rt.StepFrames(2, 0.25); // tweens run after routines: completes at 0.5
    EXPECT_TRUE(marks.empty());
    rt.Step(0.25);
    ASSERT_EQ(marks.size(), 1u);
    // The routine has already had its turn when the tween ends at 0.5, so it resumes one frame
    // later, at 0.75.
    EXPECT_DOUBLE_EQ(marks[0], 0.75);
}

} // namespace

// Most frames of a running tween take a short path; a tween with an OnUpdate
// takes the general one. The two must pose every frame exactly alike, across
// eases, loop types, delays, time scales and frame lengths that do not divide
// the loop.
TEST_F(TweenTest, TheShortPathOfARunningTweenPosesExactlyAsTheGeneralOne) {
    struct Case {
        Ease ease;
        int loops;
        LoopType type;
        float delay;
        float duration;
    };
    // The cases with -1 loops run through all 600 frames, while the others finish well before the
    // time scale changes at frame 300 and then check that the end pose holds.
    const Case cases[] = {
        {Ease::OutQuad, -1, LoopType::Yoyo, 0, 0.7f},
        {Ease::Linear, 3, LoopType::Restart, 0.1f, 0.35f},
        {Ease::InOutBack, 4, LoopType::Incremental, 0, 0.5f},
        {Ease::OutBounce, 1, LoopType::Restart, 0.3f, 1.3f},
        {Ease::InElastic, -1, LoopType::Restart, 0, 0.21f},
        {Ease::OutQuad, 5, LoopType::Yoyo, 0.05f, 0.33f},
    };
    // Both vectors get their full size here and never grow, because the tweens keep raw pointers
    // to the elements.
    std::vector<float> shortValues(std::size(cases)), generalValues(std::size(cases));
    int updates = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        float* a = &shortValues[i];
        float* b = &generalValues[i];
        Tweens::To<float>([a] { return *a; }, [a](float v) { *a = v; }, 3.5f, c.duration)
            .SetEase(c.ease)
            .SetLoops(c.loops, c.type)
            .SetDelay(c.delay);
        // This twin has the same settings as the one above and differs only in its OnUpdate.
        Tweens::To<float>([b] { return *b; }, [b](float v) { *b = v; }, 3.5f, c.duration)
            .SetEase(c.ease)
            .SetLoops(c.loops, c.type)
            .SetDelay(c.delay)
            .OnUpdate([&updates] { ++updates; });
    }
    const double frames[] = {1.0 / 60, 1.0 / 30, 0.013, 1.0 / 144};
    for (int f = 0; f < 600; ++f) {
        if (f == 300) rt.time().timeScale = 0.37;
        rt.Step(frames[f % std::size(frames)]);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            ASSERT_EQ(shortValues[i], generalValues[i]) << "case " << i << " frame " << f;
    }
    EXPECT_GT(updates, 600); // the general path really ran
}
