// The rate menu: asked for at the start of days 5, 9, 13, ... (counted from
// 1) through the mediation controller, it opens the stand-alone rating
// dialog, which a player answers with taps; a store rating ends the asking.
#include "content/services/RatingContent.h"
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/InappReviewManager.h"
#include "services/RateDialogs.h"
#include "services/RateMenuPrompt.h"
#include "services/RateUs.h"
#include "services/doubles/ScriptedMediationSdk.h"
#include "services/doubles/ScriptedReviewService.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace {

namespace names = content::services::ratingNames;

class RateMenuTest : public sdtest::EngineTest {
protected:
    // Preferences are opened and the constants reset before anything is built, so the prompt
    // starts from this test's own stored state. Both scripted services are in place before the
    // first frame runs.
    RateMenuTest() {
        engine::PlayerPrefs::Open(dataDir.path());
        AdConstants::ResetToDefaults();
        engine::Runtime::BuildScope scope(rt);
        auto* go = engine::GameObject::Create("AdController");
        go->AddComponent<AdController>()->sdk = std::make_shared<ScriptedMediationSdk>();
        InappReviewManager::EnsureOn(go)->service = std::make_shared<ScriptedReviewService>();
        // The lambda reads the day member when the prompt asks, not now, which is why StartDay
        // sets it before raising the event.
        content::services::BuildRateMenuPrompt(dayStart, [this] { return std::optional<int>(day); });
        Frames(1);
    }
    // These are shared beyond one test: a test that ends with the dialog open leaves the time
    // scale at 0, and the controller instance is static.
    ~RateMenuTest() override {
        engine::Time::SetTimeScale(1);
        AdController::instance.Reset();
        AdConstants::ResetToDefaults();
        engine::PlayerPrefs::Close();
    }
    // Hides the base fixture's Frames to step by 1/64 s, a length that binary floating point holds
    // exactly.
    void Frames(int n) { rt.StepFrames(n, 1.0 / 64.0); }
    // previewDay counts from 0, so StartDay(4) starts the day the player knows as day 5.
    void StartDay(int previewDay) {
        day = previewDay;
        dayStart.Invoke();
        Frames(2);
    }
    engine::GameObject* Dialog() { return rt.Find(names::kDialog); }
    // A player's tap at the button's middle; false when it is not there to tap.
    bool Tap(const std::string& name) {
        for (engine::Button* b : rt.FindObjectsOfType<engine::Button>()) {
            if (b->gameObject()->name() != name || !b->isActiveAndEnabled() || !b->interactable()) continue;
            const engine::Vector2 p = b->GetComponent<engine::RectTransform>()->screenRect().center();
            const auto hit = rt.GetSystem<engine::UiSystem>().Raycast(p);
            // The ray has to land on the button or on something inside it, such as its label. A
            // button covered by something else is passed over, and the search goes on to the next
            // one of that name.
            if (!hit.gameObject || !hit.gameObject->transform()->IsChildOf(b->transform())) continue;
            engine::InputFeed::Tap(p);
            Frames(2);
            return true;
        }
        return false;
    }

    engine::Event<> dayStart;
    int day = 0;
};

TEST_F(RateMenuTest, OpensOnDaysFiveNineAndThirteenOnceEach) {
    std::vector<int> opened;
    for (int d = 0; d <= 13; ++d) {
        StartDay(d);
        // d counts from 0 and the list from 1, so d = 4, 8 and 12 give 5, 9 and 13. The dialog is
        // closed with Later before the same day is started again; otherwise the first dialog would
        // still be found.
        if (Dialog()) {
            opened.push_back(d + 1);
            ASSERT_TRUE(Tap(names::kDialogLater));
            Frames(1);
        }
        StartDay(d); // the day replayed
        EXPECT_EQ(Dialog(), nullptr) << "day " << d + 1 << " asked twice";
    }
    EXPECT_EQ(opened, (std::vector<int>{5, 9, 13}));
    // The stored day also counts from 1: the last dialog came at d = 12 and 13 is kept.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RateMenuPrompt::kLastShownKey, 0), 13);
}

TEST_F(RateMenuTest, TheDialogPausesTheGameAndRateWaitsForAStar) {
    StartDay(4);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The helper finds no Rate button that is active, interactable and uncovered, so no tap is
    // sent.
    EXPECT_FALSE(Tap(names::kDialogRate)) << "no star yet";
    // The stars are named by their index from 0, so "1" is the second star and the listener's
    // index becomes 1.
    ASSERT_TRUE(Tap("1")); // two stars
    auto* d = Dialog()->GetComponent<NativeAndroidRateDialogListener>();
    EXPECT_EQ(d->index, 1);
    EXPECT_FALSE(d->finalPanel->activeSelf());
    ASSERT_TRUE(Tap(names::kDialogLater));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu()) << "a low answer keeps asking";
}

TEST_F(RateMenuTest, FiveStarsAndRateGoToTheStoreAndEndTheAsking) {
    StartDay(4);
    ASSERT_TRUE(Tap("4"));
    // The fifth star opens the final panel, which the second star in the test above leaves closed.
    ASSERT_TRUE(Dialog()->GetComponent<NativeAndroidRateDialogListener>()->finalPanel->activeSelf());
    // The counter is static and may hold flows from earlier tests, so the difference is compared
    // and not the total.
    const int flows = InappReviewManager::flowsStarted;
    ASSERT_TRUE(Tap(names::kDialogRate));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    // 30 frames of 1/64 s, a little under half a second, for the review flow to start.
    Frames(30);
    EXPECT_EQ(InappReviewManager::flowsStarted, flows + 1);
    // Day 9 would be due by the calendar, so a dialog missing here is owed to the rating and not
    // to the date.
    StartDay(8);
    EXPECT_EQ(Dialog(), nullptr) << "rated in the store: never asked again";
}

TEST_F(RateMenuTest, NoControllerNoDialog) {
    AdController::instance->gameObject()->SetActive(false);
    engine::Destroy(AdController::instance->gameObject());
    // Destruction takes effect with the frame, so one is stepped before a due day is started
    // without the controller.
    Frames(1);
    StartDay(4);
    EXPECT_EQ(Dialog(), nullptr);
}

} // namespace
