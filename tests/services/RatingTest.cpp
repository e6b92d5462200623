/*
 * Checks how the game asks for a rating: a panel tied to certain days, a pop-up on a timer, and
 * the store review flow that a good answer leads to. The fixture builds the panels, controller and
 * analytics sink on request, and tests then start days, tap stars and advance time. Stars count
 * from 0, and an answer of four or more stars goes to the review while a lower one gets a
 * thank-you. Ratings and shown days are saved values, and the controller, flow counters and remote
 * settings are static, so a test has to begin from known values.
 */
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/InappReviewManager.h"
#include "services/RateUs.h"
#include "services/RateUsPopup.h"
#include "services/RemoteValueReader.h"
#include "services/ZPAnalysisManager.h"
#include "services/doubles/ScriptedMediationSdk.h"
#include "services/doubles/ScriptedReviewService.h"
#include "services/doubles/ScriptedServices.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// The objects of one rating panel, as the scene builds them.
struct PanelObjects {
    // Parent of both panels, so switching it off hides them without changing their own active
    // flags. That is why tests can find the thank-you panel's activeSelf true or false regardless
    // of whether the background is up.
    engine::GameObject* bg = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* thankYou = nullptr;
    rating::Stars stars;
};

PanelObjects MakePanelObjects(engine::GameObject* root) {
    PanelObjects p;
    p.bg = engine::GameObject::Create("BG", root->transform());
    p.panel = engine::GameObject::Create("Panel", p.bg->transform());
    p.thankYou = engine::GameObject::Create("ThankYou", p.bg->transform());
    for (int i = 0; i < rating::kStarCount; ++i)
        p.stars[i] = engine::GameObject::Create("Star" + std::to_string(i), p.panel->transform());
    // The background starts hidden so that a panel seen open was opened by the component. The
    // stars keep their own active flags set, so a count of 0 lit stars later proves that the
    // component switched them off.
    p.bg->SetActive(false);
    return p;
}

// Counts stars by their own active flag, so a hidden parent does not lower the number. Empty slots
// count as unlit.
int LitStars(const rating::Stars& stars) {
    int n = 0;
    for (const auto& s : stars)
        n += s && s->activeSelf();
    return n;
}

class RatingTest : public ServicesTest {
protected:
    RatingTest() {
        AdConstants::ResetToDefaults();
        // These counters are static and would otherwise carry over the flows of earlier tests.
        InappReviewManager::flowsStarted = 0;
        InappReviewManager::flowsSucceeded = 0;
    }
    ~RatingTest() override {
        AdController::instance.Reset();
        ZPAnalysisManager::Instance.Reset();
        AdConstants::ResetToDefaults();
    }

    // The mediation controller's object with its review component on the scripted service.
    void MakeController() {
        {
            engine::Runtime::BuildScope scope(rt);
            auto* go = engine::GameObject::Create("AdController");
            go->AddComponent<AdController>()->sdk = std::make_shared<ScriptedMediationSdk>();
            // Kept so that the review tests can call showRateMenu themselves, without going
            // through a panel and its one-second close.
            review = InappReviewManager::EnsureOn(go);
            review->service = service;
        }
        engine::Log::SetMinLevel(engine::LogLevel::Debug); // the controller hides plain lines
    }

    // An analysis manager whose events reach `events` (registered before it, as the automatic player's
    // counter).
    void MakeAnalysisManager() {
        ServiceBackends::Analytics().Register(&events);
        engine::Runtime::BuildScope scope(rt);
        engine::GameObject::Create("ZPAnalysisManager")->AddComponent<ZPAnalysisManager>();
    }

    RateUs* MakeRateUs() {
        engine::Runtime::BuildScope scope(rt);
        auto* root = engine::GameObject::Create("RateUs");
        auto* r = root->AddComponent<RateUs>();
        day = MakePanelObjects(root);
        r->rateUsBG = day.bg;
        r->rateUsPanel = day.panel;
        r->thankYouPanel = day.thankYou;
        r->stars = day.stars;
        r->dayStart = &dayStart;
        // Asked at the start of a day, and it reads the fixture's members at that moment, so a
        // test can change the day or remove the driver after the panel is built. An empty result
        // stands for a scene with no classroom driver.
        r->previewDay = [this]() -> std::optional<int> {
            if (!hasDriver) return std::nullopt;
            return previewDay;
        };
        return r;
    }

    RateUsPopup* MakePopup() {
        engine::Runtime::BuildScope scope(rt);
        auto* root = engine::GameObject::Create("RateUsPopup");
        auto* p = root->AddComponent<RateUsPopup>();
        pop = MakePanelObjects(root);
        p->rateUsBG = pop.bg;
        p->rateUsPanel = pop.panel;
        p->thankYouPanel = pop.thankYou;
        p->stars = pop.stars;
        return p;
    }

    // Starts day `day1` (counted from 1).
    void StartDay(int day1) {
        // The driver counts days from 0 while the tests and the saved last-shown day count from 1:
        // StartDay(3) sets previewDay to 2, and LastShownRateUsLevel then gives 3.
        previewDay = day1 - 1;
        dayStart.Invoke();
    }

    // Static, as the classroom's notification is: it outlives every panel and the runtime.
    static engine::Event<>& DayStart() {
        static engine::Event<> event;
        return event;
    }
    engine::Event<>& dayStart = DayStart();
    bool hasDriver = true;
    int previewDay = 0;
    PanelObjects day, pop;
    std::shared_ptr<ScriptedReviewService> service = std::make_shared<ScriptedReviewService>();
    InappReviewManager* review = nullptr;
    RecordingAnalytics events;
};

TEST_F(RatingTest, TheDayPanelOpensOnDaysThreeSevenAndElevenOfTheFirstTwelve) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    for (int d = 1; d <= 12; ++d) {
        // Clears the saved last-shown day and rating, and NoThanks closes a panel left open by the
        // previous round. Without both steps the result for one day would depend on the days
        // before it.
        engine::PlayerPrefs::DeleteAll();
        rate->NoThanks();
        StartDay(d);
        const bool expected = d == 3 || d == 7 || d == 11;
        EXPECT_EQ(rate->showing(), expected) << "day " << d;
        EXPECT_EQ(RateUs::IsRatingDay(d - 1), expected) << "day " << d;
        EXPECT_EQ(RateUs::LastShownRateUsLevel(), expected ? d : 0) << "day " << d;
    }
    // IsRatingDay takes the day counted from 0. The indexes 2, 6, 10, 14 and 98 all leave 2 when
    // divided by 4, so the spacing of four days holds beyond the twelve days tried above.
    EXPECT_TRUE(RateUs::IsRatingDay(14)) << "day 15";
    EXPECT_TRUE(RateUs::IsRatingDay(98)) << "day 99";
    EXPECT_FALSE(RateUs::IsRatingDay(3)) << "day 4";
}

TEST_F(RatingTest, TheDayPanelShowsOncePerDayEvenWhenTheDayIsReplayed) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    StartDay(3);
    ASSERT_TRUE(rate->showing());
    EXPECT_TRUE(day.panel->activeSelf());
    EXPECT_FALSE(day.thankYou->activeSelf());
    EXPECT_EQ(LitStars(day.stars), 0);
    rate->NoThanks();
    EXPECT_FALSE(rate->showing());
    StartDay(3);
    EXPECT_FALSE(rate->showing()) << "a replayed day 3";
    StartDay(7);
    EXPECT_TRUE(rate->showing()) << "not rated yet: the next rating day asks again";
}

TEST_F(RatingTest, TheDayPanelNeedsTheClassroomDriver) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    hasDriver = false;
    StartDay(3);
    EXPECT_FALSE(rate->showing());
    // The day is not recorded as shown either, so a start without the driver does not use up day
    // 3.
    EXPECT_EQ(RateUs::LastShownRateUsLevel(), 0);
}

TEST_F(RatingTest, ALowRatingThanksThePlayerAfterHalfASecondAndKeepsTheSchedule) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    StartDay(3);
    // Star index 2 lights stars 0, 1 and 2, so three are lit. Three stars is a low rating: IsRated
    // stays 0, and the panel can therefore open again on day 7.
    rate->StarClick(2);
    EXPECT_EQ(LitStars(day.stars), 3);
    Advance(0.4);
    EXPECT_TRUE(day.panel->activeSelf());
    Advance(0.2);
    EXPECT_FALSE(day.panel->activeSelf());
    EXPECT_TRUE(day.thankYou->activeSelf());
    EXPECT_EQ(RateUs::IsRated(), 0);
    rate->NoThanks();
    StartDay(7);
    EXPECT_TRUE(rate->showing());
}

TEST_F(RatingTest, AGoodRatingGoesToTheReviewAndEndsTheDayPanelForGood) {
    MakeController();
    RateUs* rate = MakeRateUs();
    Frames(1);
    StartDay(3);
    rate->StarClick(3);
    // If this tap were accepted, five stars would be lit instead of four and a second review flow
    // could be requested. The first answer stands while the panel waits to close.
    rate->StarClick(4); // a stray second tap
    EXPECT_EQ(RateUs::IsRated(), 1);
    EXPECT_EQ(LitStars(day.stars), 4);
    // The two steps add up to 0.9 s and 1.1 s, on either side of the one-second close. The review
    // request and launch have finished by then too.
    Advance(0.9);
    EXPECT_TRUE(rate->showing());
    Advance(0.2);
    EXPECT_FALSE(rate->showing()) << "closed 1 s after the answer";
    EXPECT_EQ(service->requests, 1) << "one review flow for one answer";
    EXPECT_EQ(service->launches, 1);
    EXPECT_TRUE(log->Contains("Rate Us operation successfull"));
    StartDay(7);
    EXPECT_FALSE(rate->showing());
}

TEST_F(RatingTest, WithoutAControllerAGoodRatingIsKeptButNoReviewStarts) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    StartDay(3);
    rate->StarClick(4);
    Advance(1.5);
    EXPECT_EQ(RateUs::IsRated(), 1);
    EXPECT_EQ(InappReviewManager::flowsStarted, 0);
    EXPECT_FALSE(rate->showing());
}

TEST_F(RatingTest, StarsOutsideTheFiveAreIgnored) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    StartDay(3);
    // Valid indexes are 0 to 4, so 5 and -1 are the nearest values outside on each side. A
    // rejected tap lights nothing and does not count as a rating.
    rate->StarClick(5);
    rate->StarClick(-1);
    EXPECT_EQ(LitStars(day.stars), 0);
    EXPECT_EQ(RateUs::IsRated(), 0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "star 5 does not exist"));
}

TEST_F(RatingTest, ADestroyedDayPanelNoLongerListensToTheDayStart) {
    RateUs* rate = MakeRateUs();
    Frames(1);
    EXPECT_EQ(dayStart.listenerCount(), 1u);
    // The day event is static and outlives the panel, so the component has to remove its own
    // listener when it is destroyed. The count is read after one more frame, once the destruction
    // has gone through.
    engine::Destroy(rate->gameObject());
    Frames(1);
    EXPECT_EQ(dayStart.listenerCount(), 0u);
    StartDay(3); // would reach freed memory if it still listened
    EXPECT_EQ(RateUs::LastShownRateUsLevel(), 0);
}

// ---- review flow ------------------------------------------------------------------

TEST_F(RatingTest, TheReviewFlowGuardsAgainstAnAppOpenAdBeforeEveryStep) {
    MakeController();
    Frames(1);
    AdConstants::IsAdWasShowing = false;
    review->showRateMenu();
    EXPECT_TRUE(AdConstants::IsAdWasShowing) << "set as the flow starts";
    // An app-open attempt in between uses the flag up; the launch sets it again.
    AdConstants::IsAdWasShowing = false;
    Advance(InappReviewManager::kStartDelay + 0.05);
    // The scripted service notes the flag at each call: entry 0 is the request and entry 1 the
    // launch. The request sees false because the test cleared the flag, and the launch sees true
    // because the flow set it again just before.
    ASSERT_EQ(service->adWasShowingAtCall.size(), 2u);
    EXPECT_FALSE(service->adWasShowingAtCall[0]);
    EXPECT_TRUE(service->adWasShowingAtCall[1]) << "set before the launch leaves the app";
    EXPECT_EQ(InappReviewManager::flowsSucceeded, 1);
}

TEST_F(RatingTest, TheReviewRequestWaitsATenthOfASecondOfRealTime) {
    MakeController();
    Frames(1);
    review->showRateMenu();
    Advance(0.05);
    EXPECT_EQ(service->requests, 0);
    Advance(0.1);
    EXPECT_EQ(service->requests, 1);
}

TEST_F(RatingTest, ReviewErrorsArePrintedAndEndTheFlow) {
    struct Case {
        std::string requestError, launchError;
        int launches;
        bool succeeded;
    };
    const Case cases[] = {
        {"PlayStoreNotFound", "", 0, false}, {"", "ReviewFlowInvalid", 1, false}, {"", "", 1, true}};
    MakeController();
    Frames(1);
    for (const Case& c : cases) {
        // The service and the flow are reused for all three cases, so the errors, launches and
        // success count are set afresh each round. The request count is left to add up, which
        // gives the 3 checked at the end: one per case.
        service->requestError = c.requestError;
        service->launchError = c.launchError;
        service->launches = 0;
        InappReviewManager::flowsSucceeded = 0;
        log->Clear();
        review->showRateMenu();
        Advance(0.5);
        EXPECT_EQ(service->launches, c.launches) << c.requestError << c.launchError;
        EXPECT_EQ(InappReviewManager::flowsSucceeded, c.succeeded ? 1 : 0);
        EXPECT_EQ(log->Contains("Rate Us operation successfull"), c.succeeded);
        const std::string error = c.requestError + c.launchError;
        if (!error.empty()) {
            EXPECT_TRUE(log->Contains(error));
        }
        EXPECT_FALSE(review->running());
    }
    EXPECT_EQ(service->requests, 3) << "nothing is retried";
}

TEST_F(RatingTest, AReviewServiceThatThrowsEndsTheFlowAndTheGameGoesOn) {
    MakeController();
    Frames(1);
    // Unlike a reported error, this throws out of the service call. The flow has to catch it and
    // clear its running state, or later reviews would be taken for a second flow and left out.
    service->throwOnRequest = true;
    review->showRateMenu();
    Advance(0.5);
    EXPECT_TRUE(log->Contains("review service unavailable"));
    EXPECT_FALSE(review->running());
    EXPECT_EQ(service->launches, 0);
}

TEST_F(RatingTest, ASecondFlowWhileOneRunsIsLeftOut) {
    MakeController();
    Frames(1);
    // Keeps the first flow waiting in its launch, so the second showRateMenu meets a running flow
    // and adds no request. After the release the flow ends, and the third call brings the count to
    // 2.
    service->holdLaunch = true;
    review->showRateMenu();
    Advance(0.3);
    review->showRateMenu();
    Advance(0.3);
    EXPECT_EQ(service->requests, 1);
    service->ReleaseLaunch();
    Advance(0.1);
    EXPECT_FALSE(review->running());
    review->showRateMenu();
    Advance(0.3);
    EXPECT_EQ(service->requests, 2);
}

// ---- timed pop-up ------------------------------------------------------------------

TEST_F(RatingTest, TheFirstPopUpComesAfterSixtySecondsOfPlay) {
    RateUsPopup* popup = MakePopup();
    Frames(1);
    Advance(59.9);
    EXPECT_FALSE(popup->showing());
    Advance(0.2);
    EXPECT_TRUE(popup->showing());
    EXPECT_EQ(RateUsPopup::IsFirstTimeRateUsDisplayed(), 1);
    EXPECT_EQ(LitStars(pop.stars), 0);
}

TEST_F(RatingTest, AShorterRemoteIntervalOpensTheFirstPopUpSooner) {
    ZPRemoteConfig::Rate_us_popup = 30;
    RateUsPopup* popup = MakePopup();
    Frames(1);
    Advance(29.9);
    EXPECT_FALSE(popup->showing());
    Advance(0.2);
    EXPECT_TRUE(popup->showing());
    // This flag belongs to the 60-second mark, not to the pop-up being shown: with an interval of
    // 30 the pop-up opens at about 30 s and the flag is still 0.
    EXPECT_EQ(RateUsPopup::IsFirstTimeRateUsDisplayed(), 0) << "60 s was never reached first";
}

TEST_F(RatingTest, ALowRatingOnThePopUpThanksRestartsTheClockAndSendsItsEvent) {
    MakeAnalysisManager();
    ZPRemoteConfig::Rate_us_popup = 30;
    RateUsPopup* popup = MakePopup();
    Frames(1);
    popup->Show();
    popup->StarClick(2);
    Advance(0.6);
    EXPECT_FALSE(pop.panel->activeSelf());
    EXPECT_TRUE(pop.thankYou->activeSelf());
    EXPECT_EQ(events.events, std::vector<std::string>{"Rate_US_Less_Then_4"});
    // The clock stands still while the thank-you is up.
    Advance(40);
    // Forty seconds is longer than the 30-second interval, so a clock that kept running would have
    // moved on or opened the pop-up again. Closing restarts the wait from 0, which is why the next
    // opening falls between 29.9 s and 30.1 s after it.
    EXPECT_EQ(popup->timerCount, 0.0f);
    popup->Close();
    EXPECT_FALSE(pop.thankYou->activeSelf()) << "a hidden thank-you must not stop the clock";
    Advance(29.9);
    EXPECT_FALSE(popup->showing());
    Advance(0.2);
    EXPECT_TRUE(popup->showing()) << "the next pop-up comes Rate_us_popup seconds after the close";
    EXPECT_EQ(RateUsPopup::IsRated(), 0);
}

TEST_F(RatingTest, AFiveStarAnswerOnThePopUpRemovesItForGood) {
    MakeAnalysisManager();
    MakeController();
    RateUsPopup* popup = MakePopup();
    engine::Ref<engine::GameObject> object(popup->gameObject());
    Frames(1);
    popup->Show();
    popup->StarClick(4);
    // The repeated tap must not send a second event or start a second review, hence exactly one
    // event and one request below.
    popup->StarClick(4);
    EXPECT_EQ(LitStars(pop.stars), 5);
    EXPECT_EQ(events.events, std::vector<std::string>{"Rate_US_5_Star"});
    EXPECT_EQ(RateUsPopup::IsRated(), 1);
    Advance(0.9);
    EXPECT_TRUE(object);
    Advance(0.2);
    EXPECT_FALSE(object) << "destroyed 1 s after the answer";
    EXPECT_EQ(service->requests, 1);

    // The next scene's pop-up removes itself at once.
    RateUsPopup* next = MakePopup();
    engine::Ref<engine::GameObject> nextObject(next->gameObject());
    Frames(1);
    EXPECT_FALSE(nextObject);
}

TEST_F(RatingTest, RemoteIntervalsThatWouldBreakThePopUpKeepTheDefault) {
    MapRemoteValues remote;
    // None of these gives a usable number of seconds. Even 0.5 fails, since a value is cut to a
    // whole number (90.7 becomes 90) and would end up as 0. The reset in each round makes sure
    // that 60 is the default being kept.
    for (const char* bad : {"nan", "inf", "-inf", "0", "-3", "0.5", "abc"}) {
        ZPRemoteConfig::ResetToDefaults();
        remote.values = {{"Rate_us_popup", bad}};
        ZPRemoteConfig::FetchRemoteVariables(remote);
        EXPECT_EQ(ZPRemoteConfig::Rate_us_popup, 60) << bad;
    }
    remote.values = {{"Rate_us_popup", "90.7"}};
    ZPRemoteConfig::FetchRemoteVariables(remote);
    EXPECT_EQ(ZPRemoteConfig::Rate_us_popup, 90);
    // A value set elsewhere that is not a positive interval still keeps the pop-up sane.
    for (int bad : {0, -10, std::numeric_limits<int>::min()}) {
        // Written straight to the field, so the checks made during a fetch do not apply.
        // Interval() has to do its own check when the value is read.
        ZPRemoteConfig::Rate_us_popup = bad;
        EXPECT_EQ(RateUsPopup::Interval(), RateUsPopup::kDefaultInterval) << bad;
    }
}

} // namespace
