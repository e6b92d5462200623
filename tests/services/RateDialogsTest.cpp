/*
 * Drives two pausing screens on a simulated runtime: a five-star rating dialog and an overlay that
 * swaps a loading text for an ok text. A test builds its objects inside a BuildScope, runs one
 * frame so the screen takes effect, then calls the click handlers directly and advances time to
 * see what follows. Tests that may reach the store review call MakeController first, which puts a
 * scripted review service behind the flow. The time scale, the ad controller instance and the ad
 * constants are global, so the fixture puts them back after each test.
 */
#include "services/RateDialogs.h"
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/InappReviewManager.h"
#include "services/doubles/ScriptedMediationSdk.h"
#include "services/doubles/ScriptedReviewService.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

class RateDialogsTest : public ServicesTest {
protected:
    RateDialogsTest() { AdConstants::ResetToDefaults(); }
    // The screens under test set the time scale to 0, and a test may end while it is still 0.
    // Without this reset the next test would start with a stopped game clock.
    ~RateDialogsTest() override {
        engine::Time::SetTimeScale(1);
        AdController::instance.Reset();
        AdConstants::ResetToDefaults();
    }

    // Builds the dialog with all its references set before the first frame runs. The star objects
    // are named "0" to "4" because the dialog takes the tapped star's index from the object's
    // name, so renaming them breaks starsClicked.
    NativeAndroidRateDialogListener* MakeDialog() {
        engine::Runtime::BuildScope scope(rt);
        auto* root = engine::GameObject::Create("RateDialog");
        dialogObject = root;
        auto* d = root->AddComponent<NativeAndroidRateDialogListener>();
        d->passiveStar = "star/passive";
        d->activeStar = "star/active";
        d->title = engine::GameObject::Create("Title", root->transform())->AddComponent<engine::Text>();
        for (int i = 0; i < 5; ++i) {
            auto* star = engine::GameObject::Create(std::to_string(i), root->transform());
            d->stars.push_back(star->AddComponent<engine::Image>());
            starObjects.push_back(star);
        }
        d->finalPanel = engine::GameObject::Create("Final", root->transform());
        d->rateButton = engine::GameObject::Create("Rate", root->transform())->AddComponent<engine::Button>();
        return d;
    }
    void MakeController() {
        {
            engine::Runtime::BuildScope scope(rt);
            auto* go = engine::GameObject::Create("AdController");
            go->AddComponent<AdController>()->sdk = std::make_shared<ScriptedMediationSdk>();
            InappReviewManager::EnsureOn(go)->service = service;
        }
        // Set after the build scope has closed, so this is the last word on the log level whatever
        // building the controller did to it.
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
    }

    // A Ref turns false once its object is destroyed, which is how the tests see that the dialog
    // has closed. The raw pointer from MakeDialog must not be used after that point.
    engine::Ref<engine::GameObject> dialogObject;
    std::vector<engine::GameObject*> starObjects;
    std::shared_ptr<ScriptedReviewService> service = std::make_shared<ScriptedReviewService>();
};

TEST_F(RateDialogsTest, TheDialogPausesTheGameAndKeepsRateOffUntilAStarIsTapped) {
    NativeAndroidRateDialogListener* d = MakeDialog();
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(d->title->text(), "Enjoying School Day");
    EXPECT_FALSE(d->rateButton->interactable());
    EXPECT_FALSE(d->finalPanel->activeSelf());
    // Star objects count from 0, so starObjects[1] means two stars: images 0 and 1 light up and
    // image 2 stays passive. starObjects[3] below means four stars, which is enough to bring up
    // the final panel.
    d->starsClicked(starObjects[1]);
    EXPECT_TRUE(d->rateButton->interactable());
    EXPECT_FALSE(d->finalPanel->activeSelf()) << "two stars";
    EXPECT_EQ(d->stars[1]->sprite(), "star/active");
    EXPECT_EQ(d->stars[2]->sprite(), "star/passive");
    d->starsClicked(starObjects[3]);
    EXPECT_TRUE(d->finalPanel->activeSelf()) << "four stars";
    EXPECT_EQ(d->stars[3]->sprite(), "star/active");
}

TEST_F(RateDialogsTest, AStarWhoseNameIsNoIndexIsIgnored) {
    NativeAndroidRateDialogListener* d = MakeDialog();
    Frames(1);
    // These names cover a word, an index past the last star, a negative one, a digit with trailing
    // text, and no text. A parser that stops at the first bad character would wrongly accept "2x"
    // as star 2.
    for (const char* bad : {"Star", "7", "-1", "2x", ""}) {
        engine::GameObject* stray = engine::GameObject::Create(bad);
        d->starsClicked(stray);
        EXPECT_FALSE(d->rateButton->interactable()) << bad;
        EXPECT_EQ(d->index, 1) << bad;
    }
}

TEST_F(RateDialogsTest, RatingHighInTheStoreGuardsTheReturnAndRemembersTheRating) {
    MakeController();
    NativeAndroidRateDialogListener* d = MakeDialog();
    Frames(1);
    d->starsClicked(starObjects[4]);
    d->rateInStoreClicked();
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu()) << "rated";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Long enough for both the dialog's removal and the short delay before the review request. The
    // request is counted after the dialog is gone, so the flow must not depend on the dialog
    // object staying alive.
    Advance(0.3);
    EXPECT_FALSE(dialogObject);
    EXPECT_EQ(service->requests, 1) << "the review flow runs on after the dialog is gone";
}

TEST_F(RateDialogsTest, ALowRatingOrLaterOnlyClosesTheDialog) {
    MakeController();
    NativeAndroidRateDialogListener* d = MakeDialog();
    Frames(1);
    // Index 2 is three stars, which counts as a low rating. The controller and review service are
    // present, so zero requests shows that the rating itself kept the review from starting.
    d->starsClicked(starObjects[2]);
    d->rateInStoreClicked();
    Advance(0.3);
    EXPECT_FALSE(dialogObject);
    EXPECT_FALSE(AdConstants::IsAdWasShowing);
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    EXPECT_EQ(service->requests, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RateDialogsTest, TheLoadingOverlayTurnsToOkAfterAboutZeroPointEightThreeRealSeconds) {
    IOSRateMenuSupportManager* overlay = nullptr;
    engine::GameObject *loading = nullptr, *ok = nullptr;
    {
        engine::Runtime::BuildScope scope(rt);
        auto* root = engine::GameObject::Create("Overlay");
        overlay = root->AddComponent<IOSRateMenuSupportManager>();
        loading = engine::GameObject::Create("Loading", root->transform());
        ok = engine::GameObject::Create("Ok", root->transform());
        overlay->txt_Loading = loading;
        overlay->txt_Ok = ok;
    }
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(ok->activeSelf());
    // The time scale is 0 here, so the overlay has to count real time or it would never leave the
    // loading state. The checks at 0.8 s and 0.9 s enclose the switch.
    Advance(0.8);
    EXPECT_TRUE(loading->activeSelf());
    Advance(0.1);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(ok->activeSelf());
    // Stands for other code that resumes the game while the overlay is up. One frame later the
    // overlay has set the scale back to 0, and it lets go when the ok button is pressed.
    engine::Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "held paused every frame";
    overlay->okButtonCLicked();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
