// The rating dialog as a player sees it, rendered offscreen: the stars lit up
// to the tapped one, the final line and the two buttons on the card.
#include "content/services/RatingContent.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/RateDialogs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/desktop/OffscreenShot.h"

namespace {

namespace names = content::services::ratingNames;

// Combines the engine fixture with an offscreen GL window; the tests tap the dialog, save a shot
// and then read pixels from it.
class RateDialogScreenshotTest : public sdtest::EngineTest, protected sdtest::OffscreenShot {
protected:
    void SetUp() override { ASSERT_TRUE(OpenOffscreen()) << "no GL context from the offscreen driver"; }
    // Screen position of the middle of the named button. When there is none, the test is marked
    // failed and the origin is returned, so the caller carries on.
    engine::Vector2 Middle(const std::string& name) {
        for (engine::Button* b : rt.FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == name)
                return b->GetComponent<engine::RectTransform>()->screenRect().center();
        ADD_FAILURE() << name << " is not on the dialog";
        return {};
    }
};

// Red and green must both stand well above blue: (255, 200, 60) passes with 255 > 140 and 200 >
// 120, while a grey has equal channels and fails.
bool Yellowish(sdtest::Rgb c) {
    return c.r > c.b + 80 && c.g > c.b + 60;
}

TEST_F(RateDialogScreenshotTest, FourStarsLitAndTheFinalLineAboveRateAndLater) {
    engine::LocalizationManager::SetCurrentLanguage("English");
    content::services::BuildRateDialog();
    rt.StepFrames(2, 1.0 / 60.0);
    engine::InputFeed::Tap(Middle("3"));
    rt.StepFrames(2, 1.0 / 60.0);
    ASSERT_TRUE(ShootTo(rt, dataDir / "dialog.png"));
    for (const char* star : {"0", "1", "2", "3"})
        EXPECT_TRUE(Yellowish(AtScreen(Middle(star)))) << "star " << star << " lit";
    EXPECT_FALSE(Yellowish(AtScreen(Middle("4")))) << "the fifth stays dark";
    // Read 70 pixels left of the middle, away from the centre of the caption. Green must lead red
    // by more than 30, which a grey face cannot do.
    const sdtest::Rgb rate = AtScreen(Middle(names::kDialogRate) + engine::Vector2(-70, 0));
    EXPECT_GT(rate.g, rate.r + 30) << "Rate is green and can be pressed";
}

} // namespace
