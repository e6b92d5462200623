// The run's fast-forward: game time and the game's real-time animations run
// faster alike, and the game's own time scale (paused by a panel, set back to
// 1) never undoes it.
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class RunSpeedTest : public sdtest::EngineTest {
protected:
    float game = 0, real = 0;
    void SetUp() override {
        Tweens::To<float>([this] { return game; }, [this](float v) { game = v; }, 1.0f, 2)
            .SetEase(Ease::Linear);
        Tweens::To<float>([this] { return real; }, [this](float v) { real = v; }, 1.0f, 2)
            .SetEase(Ease::Linear)
            .SetUpdate(true);
    }
};

TEST_F(RunSpeedTest, GameTimeAndRealTimeAnimationsRunFasterAlike) {
    Time::SetRunSpeed(4);
    rt.Step(0.25);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.0);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(game, 1.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(RunSpeedTest, ThePausedAndRestoredTimeScaleKeepsTheRunSpeed) {
    Time::SetRunSpeed(4);
    Time::SetTimeScale(0); // a panel pauses the game
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetTimeScale(1); // and sets its scale back to 1 on closing
    rt.Step(0.125);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(Time::runSpeed(), 4.0f);
}

TEST_F(RunSpeedTest, TheFrameCapAppliesToTheFrameBeforeTheSpeedUpAndBadSpeedsAreRefused) {
    Time::SetRunSpeed(2);
    Time::SetRunSpeed(0);
    Time::SetRunSpeed(-3);
    EXPECT_FLOAT_EQ(Time::runSpeed(), 2.0f);
    rt.Step(1.0); // a stalled frame counts as the longest frame, then sped up
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2 * Time::maxDeltaTime, 1e-6);
}

} // namespace
