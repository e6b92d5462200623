/*
 * Checks the UI tween shortcuts by stepping time to known points on linear curves, where the
 * expected values follow from simple fractions of the duration.
 */
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

TEST_F(UiTest, UiShortcutsFollowTheirTimelineAndDieWithTheElement) {
    Canvas* canvas = MakeCanvas("c", 0);
    auto* image = MakeRect("bar", canvas, {0.5f, 0.5f}, {100, 20})->gameObject()->AddComponent<Image>();
    image->SetFillAmount(0);
    DOFillAmount(image, 1, 1).SetEase(Ease::Linear);
    // Runs twice as long as the fill. At 0.5 s alpha is 1 - 0.5/2 = 0.75, and at 1 s the fade is
    // still under way when its image is destroyed.
    DOFade(image, 0, 2).SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4);
    EXPECT_NEAR(image->color().a, 0.75f, 1e-4);
    Advance(0.5);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    Destroy(image->gameObject());
    Frames(1);
    Advance(1.0); // the fade's setter must not reach the destroyed image
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(UiTest, TextTypesOutAndGroupFades) {
    Canvas* canvas = MakeCanvas("c", 0);
    auto* go = MakeRect("t", canvas, {0.5f, 0.5f}, {100, 20})->gameObject();
    auto* text = go->AddComponent<Text>();
    auto* group = go->AddComponent<CanvasGroup>();
    DOText(text, "abcd", 1).SetEase(Ease::Linear);
    DOFade(group, 0, 1).SetEase(Ease::Linear);
    Advance(0.5);
    // Half of the second shows half of the four letters.
    EXPECT_EQ(text->text(), "ab");
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
    Advance(0.5);
    EXPECT_EQ(text->text(), "abcd");
}

} // namespace
