/*
 * Builds sequences of tweens, intervals and callbacks, steps the runtime by fixed frames and
 * compares the animated values with a timeline worked out beforehand. The nested tweens write the
 * fixture's a and b, and marked callbacks record what they saw in a shared list, which shows both
 * the order of firing and the pose at that moment. Further tests cover loops, nesting, killing,
 * completing and destroyed targets. The last one runs two equal sequences side by side and
 * requires identical results.
 */
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public sdtest::EngineTest {
protected:
    float a = 0, b = 0;
    // The start value is read through the getter when the tween begins to play, not when it is
    // built. That lets a second TweenA later in a sequence continue from where the first one
    // ended. Linear easing keeps the expected values simple fractions of time.
    Tween TweenA(float end, float duration) {
        return Tweens::To<float>([this] { return a; }, [this](float v) { a = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween TweenB(float end, float duration) {
        return Tweens::To<float>([this] { return b; }, [this](float v) { b = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Frame time and nested values are kept apart because they can differ: a callback due at 0.5
    // may run in the frame that ends at 0.6 and still see the pose of 0.5.
    struct Fired {
        std::string name;
        double frameTime; // Time::time() of the frame it fired in
        float a, b;       // the nested values it saw
    };
    std::vector<Fired> fired;
    // The name is copied into the callback, which runs long after this call returns; the record
    // goes to the fixture's list through this.
    std::function<void()> Mark(std::string name) {
        return [this, name] { fired.push_back({name, Time::time(), a, b}); };
    }
};

TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalAndCallbacks) {
    // 0..1: a 0->1; 1..1.5 interval; 1.5..2.5: a 1->3 joined by b 0->2;
    // b's slot is 0.25 long at 3.0 by Insert; callbacks all along.
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback(Mark("begin"))
        .Append(TweenA(1, 1))
        .AppendCallback(Mark("afterA"))
        .AppendInterval(0.5f)
        .Append(TweenA(3, 1))
        .Join(TweenB(2, 1))
        .InsertCallback(2.0, Mark("mid"))
        .Insert(3.0f, TweenB(4, 0.25f))
        .AppendCallback(Mark("end"));
    int completes = 0;
    s.OnComplete([&] { ++completes; });
    // The appended parts end at 1 + 0.5 + 1 = 2.5, but the inserted tween runs from 3.0 to 3.25
    // and sets the length. The last AppendCallback therefore lands at 3.25, after a gap of half a
    // second.
    EXPECT_FLOAT_EQ(s.Duration(), 3.25f);

    struct Row {
        double time;
        float a, b;
    };
    // At 3.125 the inserted tween is half way from 2 to 4, so b is 3. The row at 4.0 shows that
    // the final values stay after the end.
    const std::vector<Row> table = {{0.25, 0.25f, 0}, {1.0, 1, 0}, {1.25, 1, 0},  {1.5, 1, 0},  {2.0, 2, 1},
                                    {2.5, 3, 2},      {3.0, 3, 2}, {3.125, 3, 3}, {3.25, 3, 4}, {4.0, 3, 4}};
    for (const Row& r : table) {
        // The small slack keeps rounding in the accumulated time from causing one step too many.
        while (Time::time() + 1e-9 < r.time)
            rt.Step(0.125);
        EXPECT_FLOAT_EQ(a, r.a) << "at " << r.time;
        EXPECT_FLOAT_EQ(b, r.b) << "at " << r.time;
    }
    ASSERT_EQ(fired.size(), 4u);
    const std::vector<std::string> names = {"begin", "afterA", "mid", "end"};
    // A callback at position 0 fires in the first frame that advances the sequence, so its
    // recorded time is 0.125.
    const std::vector<double> times = {0.125, 1.0, 2.0, 3.25}; // "begin" in the first frame
    for (std::size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i].name, names[i]);
        EXPECT_DOUBLE_EQ(fired[i].frameTime, times[i]) << names[i];
    }
    EXPECT_FLOAT_EQ(fired[2].a, 2);
    EXPECT_FLOAT_EQ(fired[2].b, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksSeeTheExactTimeEvenBetweenFrames) {
    // Frames of 0.3 s never land on 0.5 or 1.0: the nested tween is posed at
    // exactly the callback's time when it runs, then moves on to the frame's.
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(2, 2)).InsertCallback(0.5f, Mark("half")).InsertCallback(1.0f, Mark("one"));
    // The frames end at 0.3 and 0.6, so the second one passes the callback at 0.5; the next pair
    // ends at 0.9 and 1.2 and passes the one at 1.0.
    rt.StepFrames(2, 0.3);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(fired[0].a, 0.5f);
    EXPECT_NEAR(a, 0.6f, 1e-5f);
    rt.StepFrames(2, 0.3);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_FLOAT_EQ(fired[1].a, 1.0f);
    EXPECT_NEAR(a, 1.2f, 1e-5f);
}

TEST_F(SequenceTest, PrependShiftsEverything) {
    Sequence s = Tweens::CreateSequence();
    // Prepending b moves a to 0.5..1.5 and the callback to 1.0. The interval then moves all of it
    // by another 0.5: b plays 0.5..1, a plays 1..2 and the callback sits at 1.5.
    s.Append(TweenA(1, 1)).InsertCallback(0.5f, Mark("x")).Prepend(TweenB(1, 0.5f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    rt.StepFrames(4, 0.25); // 1.0: b done, a not begun
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_TRUE(fired.empty());
    rt.StepFrames(2, 0.25); // 1.5
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(fired[0].frameTime, 1.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsRefireCallbacksAndRewindChildren) {
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback(Mark("start")).Append(TweenA(1, 1)).AppendCallback(Mark("end"));
    s.SetLoops(3, LoopType::Restart);
    rt.StepFrames(6, 0.25); // 1.5: second loop, half way
    EXPECT_FLOAT_EQ(a, 0.5f);
    rt.StepFrames(6, 0.25); // 3.0: done
    EXPECT_FLOAT_EQ(a, 1);
    ASSERT_EQ(fired.size(), 6u);
    for (std::size_t i = 0; i < fired.size(); ++i)
        EXPECT_EQ(fired[i].name, i % 2 == 0 ? "start" : "end");
    // The boundary at 1.0 belongs to the end of the first loop, so the next "start" waits for the
    // following frame.
    EXPECT_DOUBLE_EQ(fired[2].frameTime, 1.25); // start of loop 2 in the frame after 1.0
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopPlaysBackwardsAndCrossesCallbacksInReverse) {
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(1, 1)).InsertCallback(0.25f, Mark("q")).Append(TweenB(1, 1));
    s.SetLoops(2, LoopType::Yoyo);
    rt.StepFrames(8, 0.25); // 2.0: forward pass done
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    rt.StepFrames(2, 0.25); // 2.5: back half way through b
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    rt.StepFrames(6, 0.25); // 4.0: back at the start
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 0);
    ASSERT_EQ(fired.size(), 2u);
    // One pass lasts 2 s, so the callback at 0.25 is crossed on the way back at 4 - 0.25 = 3.75.
    EXPECT_DOUBLE_EQ(fired[1].frameTime, 3.75);
}

TEST_F(SequenceTest, NestedTweensAreControlledByTheSequence) {
    Tween child = TweenA(1, 1).SetId("child");
    Sequence s = Tweens::CreateSequence();
    s.Append(child);
    EXPECT_FALSE(Tweens::IsTweening("child")); // no longer top level
    child.Pause();                             // ignored (logged)
    EXPECT_TRUE(log->Contains("inside a sequence"));
    // The value still reaches 0.5, which shows that the refused Pause on the child had no effect;
    // pausing the sequence below does hold it.
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    s.Pause();
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, BuildingAfterStartIsRefused) {
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(1, 1));
    rt.Step(0.25);
    Tween late = TweenB(1, 1);
    s.Append(late);
    EXPECT_TRUE(log->Contains("already started"));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    rt.Step(0.25);
    // The refused Append must not take ownership of the tween: it keeps running at top level, and
    // this is its first frame of 0.25.
    EXPECT_FLOAT_EQ(b, 0.25f); // still an independent tween
}

TEST_F(SequenceTest, TargetDestroyedMidSequenceKillsOnlyThatTween) {
    auto* go = GameObject::Create("mover");
    Sequence s = Tweens::CreateSequence();
    s.Append(DOMoveX(go->transform(), 5, 1).SetEase(Ease::Linear))
        .Join(TweenA(1, 2))
        .AppendCallback(Mark("end"));
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2.5f);
    // Destroying the target half way ends the move alone. The joined tween is 2 s long and still
    // carries the sequence to its "end" callback.
    Destroy(go);
    Advance(3, 0.25);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(a, 1);
}

TEST_F(SequenceTest, KillFromACallbackStopsTheRest) {
    Sequence s = Tweens::CreateSequence();
    // Both callbacks are due at 0.5, and the first kills the sequence, so the second must not run
    // although it falls at the same time. The nested tween stays at its pose of 0.5. The lambda
    // holds s by reference, so s has to outlive the frames stepped below.
    s.InsertCallback(0.5f, [&] { s.Kill(); }).InsertCallback(0.5f, Mark("same time")).Insert(0, TweenA(1, 1));
    int kills = 0;
    s.OnKill([&] { ++kills; });
    Advance(2, 0.25);
    EXPECT_TRUE(fired.empty());
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(kills, 1);
}

TEST_F(SequenceTest, NestedSequenceAndDelayedChild) {
    Sequence inner = Tweens::CreateSequence();
    inner.Append(TweenB(1, 0.5f)).AppendCallback(Mark("inner"));
    Sequence outer = Tweens::CreateSequence();
    outer.Append(TweenA(1, 0.5f).SetDelay(0.5f)).Append(inner);
    // A child's delay counts towards its slot: 0.5 delay + 0.5 tween + 0.5 inner sequence = 1.5.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    rt.StepFrames(3, 0.25); // 0.75: a half way after its delay
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    rt.StepFrames(3, 0.25); // 1.5
    EXPECT_FLOAT_EQ(b, 1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(fired[0].frameTime, 1.5);
}

TEST_F(SequenceTest, CompleteJumpsToTheEndWithoutInnerCallbacks) {
    int completes = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(1, 1)).AppendCallback(Mark("inner")).Append(TweenB(2, 1)).OnComplete([&] {
        ++completes;
    });
    rt.Step(0.25);
    // Jumping from 0.25 to the end poses both tweens at their final values and runs OnComplete
    // once, but passes over the callback between them.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(completes, 1);
}

} // namespace

// A plain sequence in the middle of its run, and the tweens inside it, take
// a short path; with an OnUpdate anywhere they take the general one. Both
// must pose every frame and fire every callback exactly alike.
TEST_F(SequenceTest, TheShortPathOfAPlainSequencePosesAndFiresExactlyAsTheGeneralOne) {
    float values[2][3] = {};
    std::vector<std::string> heard[2];
    int updates = 0;
    for (int general = 0; general < 2; ++general) {
        // Points at this run's row. The lambdas copy the pointer, since the variable itself is
        // gone after the iteration while the array lives for the whole test.
        float* v = values[general];
        auto tween = [&, v](int k, float end, float duration, Ease ease) {
            Tween t = Tweens::To<float>([v, k] { return v[k]; }, [v, k](float x) { v[k] = x; }, end, duration)
                          .SetEase(ease);
            if (general) t.OnUpdate([&updates] { ++updates; });
            return t;
        };
        auto mark = [&heard, general, v](std::string name) {
            return [&heard, general, v, name] {
                // The values are part of the text, so equal lists mean the same order and the same
                // pose at each firing.
                heard[general].push_back(name + " " + std::to_string(v[0]) + " " + std::to_string(v[1]) +
                                         " " + std::to_string(v[2]));
            };
        };
        Sequence s = Tweens::CreateSequence();
        s.Append(tween(0, 2.5f, 0.4f, Ease::OutBack))
            .AppendCallback(mark("first"))
            .Join(tween(1, -1.0f, 0.7f, Ease::InOutQuad).SetDelay(0.15f))
            .AppendInterval(0.23f)
            .Append(tween(2, 4.0f, 0.5f, Ease::Linear).SetLoops(3, LoopType::Yoyo))
            .Insert(0.9f, tween(0, 0.5f, 0.3f, Ease::OutBounce))
            .InsertCallback(1.01f, mark("inserted"))
            .AppendCallback(mark("last"));
        if (general) s.OnUpdate([&updates] { ++updates; });
    }
    // Uneven frame lengths make frames miss the segment borders. Four of them add up to about 0.07
    // s, so 400 frames cover about 7 s and run well past the end.
    const double frames[] = {1.0 / 60, 0.013, 1.0 / 30, 1.0 / 144};
    for (int f = 0; f < 400; ++f) {
        rt.Step(frames[f % std::size(frames)]);
        // Compared with no tolerance: the two paths have to agree to the last bit, not just
        // closely.
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(values[0][k], values[1][k]) << "tween " << k << " frame " << f;
    }
    EXPECT_EQ(heard[0], heard[1]);
    EXPECT_EQ(heard[0].size(), 3u);
    EXPECT_GT(updates, 200); // the general path really ran
}
