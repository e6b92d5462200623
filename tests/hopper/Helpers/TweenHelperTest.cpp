/*
 * Checks scale and counting tweens by stepping time and reading the result part way and at the
 * end. The cases cover a restart in mid-motion, a count that uses part of its duration, and hiding
 * an object by shrinking it.
 */
#include "hopper/Helpers/TweenHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hopper/TweenFeedbacks/TweenFeedback.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace {

using engine::Vector3;
using Hopper::Helpers::TweenHelper;

class TweenHelperTest : public sdtest::EngineTest {};

TEST_F(TweenHelperTest, AFeedbackPlayedMidPunchSnapsThePunchToItsEndFirst) {
    auto* go = engine::GameObject::Create("Coin");
    auto feedback = std::make_shared<Hopper::TweenFeedbacks::PunchScaleFeedback>();
    feedback->_targetScale = Vector3(0.5f);
    feedback->Play(go->transform());
    Advance(0.1);
    ASSERT_GT(glm::length(go->transform()->localScale() - Vector3(1)), 0.01f) << "mid-punch";
    // The running punch has to finish before the new one reads its starting scale. Taking the
    // distorted scale as the base would leave the coin at a wrong size.
    feedback->Play(go->transform());
    EXPECT_NEAR(glm::length(go->transform()->localScale() - Vector3(1)), 0, 1e-5f) << "snapped to the end";
    Advance(feedback->Duration + 0.05);
    EXPECT_NEAR(glm::length(go->transform()->localScale() - Vector3(1)), 0, 1e-4f)
        << "a punch ends where it began";
}

TEST_F(TweenHelperTest, TheDrainingCountTakesItsShareOfTheDuration) {
    // The end is the smaller of required and collected + available, and the time is 2 s x end /
    // required. With 40 of 100 collected and nothing available that is 2 x 40 / 100 = 0.8 s. A
    // requirement of 0 ends at once but still reports a value.
    struct Case {
        int required, collected, available;
        int end;
        double seconds; // of a 2 s spending duration
    } cases[] = {{100, 0, 30, 30, 0.6},
                 {100, 0, 500, 100, 2.0},
                 {100, 40, 500, 100, 2.0},
                 {100, 40, 0, 40, 0.8},
                 {0, 0, 10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << " " << c.collected << " " << c.available);
        std::vector<int> seen;
        engine::Tween t =
            TweenHelper::SpendResource(c.required, c.collected, c.available, 2, engine::Ease::OutBack,
                                       [&](int x) { seen.push_back(x); });
        Advance(c.seconds * 0.5);
        if (c.seconds > 0.2) {
            EXPECT_TRUE(t.IsActive());
        }
        Advance(c.seconds * 0.5 + 0.05);
        EXPECT_FALSE(t.IsActive());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.end);
        for (int x : seen)
            EXPECT_LE(x, c.end) << "never past the target, even with an overshooting ease";
    }
}

TEST_F(TweenHelperTest, ShowAndDisappearScaleWithoutZero) {
    auto* go = engine::GameObject::Create("Box");
    go->SetActive(false);
    TweenHelper::ShowSlowly(go->transform(), Vector3(2), 0.3f);
    EXPECT_TRUE(go->activeSelf());
    Advance(0.35);
    EXPECT_NEAR(go->transform()->localScale().x, 2, 1e-4f);
    TweenHelper::DisappearSlowlyAndDeactivate(go->transform());
    Advance(0.25);
    EXPECT_FALSE(go->activeSelf());
    // The final scale is tiny but above zero, since a zero scale has no inverse.
    EXPECT_GT(go->transform()->localScale().x, 0);
    EXPECT_LT(go->transform()->localScale().x, 1e-6f);
}

} // namespace
