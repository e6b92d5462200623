/*
 * Checks easing functions and keyed animation curves as plain calculations, without stepping a
 * runtime. Fixed samples pin EaseEvaluate to known values, loops over the enum cover the end
 * points and the name conversion, and one test varies the overshoot in EaseParams. The curve tests
 * evaluate segments between keys and follow how adding and removing keys shifts their indices.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseSample {
    Ease ease;
    float t;
    float expected; // worked out by hand from Penner's published equations
};

class EaseSamples : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EaseSamples, MatchesPublishedEquation) {
    const EaseSample& s = GetParam();
    EXPECT_NEAR(EaseEvaluate(s.ease, s.t), s.expected, 2e-5f) << EaseName(s.ease) << " at " << s.t;
}

// The four OutBounce samples each fall in a different piece. At 0.8 the third applies: 7.5625 *
// (0.8 - 2.25/2.75)^2 + 0.9375 = 0.94. InBounce mirrors it as 1 - OutBounce(1 - t), so at 0.5 it
// is 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseSamples,
    ::testing::Values(
        EaseSample{Ease::Linear, 0.3f, 0.3f}, EaseSample{Ease::OutQuad, 0.25f, 0.4375f},
        EaseSample{Ease::OutQuad, 0.5f, 0.75f}, EaseSample{Ease::InQuad, 0.5f, 0.25f},
        EaseSample{Ease::InOutQuad, 0.25f, 0.125f}, EaseSample{Ease::InOutQuad, 0.75f, 0.875f},
        EaseSample{Ease::InSine, 0.5f, 0.2928932f}, EaseSample{Ease::OutSine, 0.5f, 0.7071068f},
        EaseSample{Ease::InOutSine, 0.25f, 0.1464466f}, EaseSample{Ease::InOutSine, 0.75f, 0.8535534f},
        EaseSample{Ease::InCubic, 0.5f, 0.125f}, EaseSample{Ease::OutCubic, 0.5f, 0.875f},
        EaseSample{Ease::InOutCubic, 0.25f, 0.0625f}, EaseSample{Ease::InQuart, 0.5f, 0.0625f},
        EaseSample{Ease::OutQuart, 0.5f, 0.9375f}, EaseSample{Ease::InQuint, 0.5f, 0.03125f},
        EaseSample{Ease::OutQuint, 0.5f, 0.96875f}, EaseSample{Ease::InExpo, 0.5f, 0.03125f},
        EaseSample{Ease::OutExpo, 0.5f, 0.96875f}, EaseSample{Ease::InOutExpo, 0.25f, 0.015625f},
        EaseSample{Ease::InCirc, 0.5f, 0.1339746f}, EaseSample{Ease::OutCirc, 0.5f, 0.8660254f},
        // Back, overshoot 1.70158: t^2((s+1)t - s) and its mirror.
        EaseSample{Ease::InBack, 0.5f, -0.0876975f}, EaseSample{Ease::OutBack, 0.5f, 1.0876975f},
        EaseSample{Ease::OutBack, 0.25f, 0.8174097f}, EaseSample{Ease::InOutBack, 0.25f, -0.0996818f},
        // Bounce: the four parabola pieces.
        EaseSample{Ease::OutBounce, 0.25f, 0.47265625f}, EaseSample{Ease::OutBounce, 0.5f, 0.765625f},
        EaseSample{Ease::OutBounce, 0.8f, 0.94f}, EaseSample{Ease::OutBounce, 0.95f, 0.98453125f},
        EaseSample{Ease::InBounce, 0.5f, 0.234375f}, EaseSample{Ease::InOutBounce, 0.25f, 0.1171875f},
        // Elastic, amplitude 1, period 0.3: 2^-5 sin(5pi/6) + 1.
        EaseSample{Ease::OutElastic, 0.5f, 1.015625f}, EaseSample{Ease::InElastic, 0.5f, -0.015625f}));

// The loop stops at InOutBounce, so an ease placed after it in the enum would not be covered. The
// looser 1e-3 at the start admits an exponential that begins at 2^-10, about 0.00098, rather than
// at exactly zero.
TEST(Ease, EveryEaseRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseEvaluate(e, 0), 0, 1e-3f) << EaseName(e);
        EXPECT_NEAR(EaseEvaluate(e, 1), 1, 1e-5f) << EaseName(e);
    }
}

TEST(Ease, OvershootParameterChangesBack) {
    EaseParams none;
    none.overshoot = 0;
    // With no overshoot OutBack is a cubic out.
    EXPECT_NEAR(EaseEvaluate(Ease::OutBack, 0.5f, none), EaseEvaluate(Ease::OutCubic, 0.5f), 1e-6f);
    EaseParams big;
    big.overshoot = 3;
    // With u = 0.7 - 1 = -0.3, OutBack is 1 + u^2((s+1)u + s): about 1.162 for s = 3 against 1.080
    // for 1.70158.
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f, big), EaseEvaluate(Ease::OutBack, 0.7f));
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    // Starts from a value other than Linear, so a failed parse that reset its output would show.
    Ease unchanged = Ease::OutBack;
    EXPECT_FALSE(ParseEase("Wobbly", unchanged));
    EXPECT_EQ(unchanged, Ease::OutBack);
}

TEST(AnimationCurve, HermiteSegmentsAndClampedEnds) {
    // Flat tangents give smoothstep: 3s^2 - 2s^3.
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(smooth.Evaluate(1), 2);
    // s = 0.5 / 2 = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the rise of 4.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 4 * 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(3), 4);
    // Matching slopes make a straight line.
    const AnimationCurve line = AnimationCurve::Linear(0, 1, 1, 3);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 1.5f);
    // Tangents shape the segment: out-tangent 1 at (0,0), in-tangent 0 at (1,0):
    // h10(s) = s^3 - 2s^2 + s, at 0.5 = 0.125.
    const AnimationCurve bump{{0, 0, 0, 1}, {1, 0, 0, 0}};
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.125f);
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    AnimationCurve c;
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0);
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    // The result is the index where the key landed: 0.5 sorts between the keys at 0 and 1 although
    // it was added last.
    EXPECT_EQ(c.AddKey(0.5f, 7), 1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 7);
    c.AddKey(0.5f, 5); // same time replaces
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
    // The argument is an index, not a time; this drops the key at 0.5.
    c.RemoveKey(1);
    c.RemoveKey(7); // out of range: nothing
    EXPECT_EQ(c.length(), 2);
}

} // namespace
