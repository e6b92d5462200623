/*
 * Drives AdController against a scripted mediation SDK and a wall clock set by hand. Make() builds
 * the controller, hands it the double and runs a few frames; requests then go in through ShowAd,
 * ShowAppLovinAppOpen or a resume, and the double's call list tells which ads were really shown.
 * Close() sends the SDK's notifications, which take effect on the next frame, so a Frames(1) comes
 * before the results are read. AdConstants, PlayerPrefs and the controller's own statics are
 * shared state that has to be put back between tests and between table rows.
 */
#include "services/AdController.h"
#include "services/AdConstants.h"
#include "services/AdsIds.h"
#include "services/NativePopups.h"
#include "services/doubles/ScriptedDevice.h"
#include "services/doubles/ScriptedMediationSdk.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using F = MediationFormat;

class AdControllerTest : public ServicesTest {
protected:
    // These are statics that outlive a test, so values left by an earlier test would otherwise
    // decide this one's result.
    AdControllerTest() {
        AdConstants::ResetToDefaults();
        AdController::gaveRewardAction = nullptr;
        AdController::showMrecAfterAppOpen = false;
        NativePopups::ClearRequests();
        ServiceBackends::Dialogs().Register(&dialogs);
        // A fixed starting second keeps the arithmetic of the capping windows the same on each
        // run.
        engine::Clock::SetUnixSeconds(1'800'000'000);
    }
    // The restore sits here rather than at the end of the tests because a failed ASSERT leaves a
    // test early, for instance while the time scale is still 0.
    ~AdControllerTest() override {
        engine::Clock::UseSystemClock();
        engine::Time::SetTimeScale(1);
        AdConstants::ResetToDefaults();
        NativePopups::ClearRequests();
    }
    // A started controller whose SDK has initialised and loaded what it loads.
    AdController* Make(bool start = true) {
        {
            engine::Runtime::BuildScope scope(rt);
            auto* go = engine::GameObject::Create("AdController");
            controller = go->AddComponent<AdController>();
            // The double has to be in place before StartAdController() runs, since start-up
            // already initialises the SDK and requests the first loads.
            controller->sdk = sdk;
        }
        if (start) {
            controller->StartAdController();
            // Initialisation and load answers are taken up on frames, so a controller returned
            // without these would still be waiting for them.
            Frames(3);
        }
        return controller;
    }
    // Moves the wall clock only and runs no frame, so callers that need pending notifications
    // handled call Frames() as well. The value is cut to whole milliseconds: 9.9 becomes 9900,
    // just short of a 10 second window.
    void Seconds(double s) {
        engine::Clock::Advance(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
    }
    // A full-screen ad shown and closed through the controller.
    void ShowAndClose(AdType type, F format) {
        sdk->ready[format] = true;
        // App-open ads have their own entry point with a placement name; the other kinds go
        // through ShowAd, which takes the reward callback.
        if (type == AdType::OPEN_AD)
            controller->ShowAppLovinAppOpen("AppOpenOnResume");
        else
            controller->ShowAd(type, "p", [] {});
        Frames(1);
        sdk->Close();
        Frames(1);
        // A close leaves this flag set, and the next resume would be used up by it. Clearing it
        // lets the following request be judged by capping alone.
        AdConstants::IsAdWasShowing = false;
    }

    // Owned jointly with the controller and, in the thread test, with the emitting thread. Tests
    // may replace it before calling Make() to begin with an empty call list.
    std::shared_ptr<ScriptedMediationSdk> sdk = std::make_shared<ScriptedMediationSdk>();
    AdController* controller = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(AdControllerTest, StartUpCreatesTheFormatsInOrderAndCountsOneSession) {
    Make();
    EXPECT_TRUE(controller->isSdkInitialized);
    EXPECT_EQ(AdConstants::getGameSession(), 1);
    std::vector<std::pair<std::string, F>> order;
    // Initialize is not tied to a format and is left out, so index 0 is the first format the
    // controller touches.
    for (const auto& c : sdk->calls)
        if (c.what != "Initialize") order.emplace_back(c.what, c.format);
    // Banner and MREC created; the splash may show an app-open ad, so it loads first.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[0], (std::pair<std::string, F>{"Create", F::Banner}));
    EXPECT_EQ(order[1], (std::pair<std::string, F>{"Create", F::Mrec}));
    EXPECT_EQ(order[2], (std::pair<std::string, F>{"Load", F::AppOpen}));
    EXPECT_EQ(order[3], (std::pair<std::string, F>{"Load", F::Interstitial}));
    EXPECT_EQ(order[4], (std::pair<std::string, F>{"Load", F::Rewarded}));
    EXPECT_EQ(sdk->Count("Load", F::Banner), 0) << "no banner load without showBannerOnIntialization";
    EXPECT_FALSE(sdk->consentDeclared) << "consent is not declared unasked";
    EXPECT_FALSE(log->Contains("ID: ")) << "the device id stays out of the log";
    // Start-up stores this mark itself, which is how a later launch is told from the first one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdController::kAppOpenSplashKey), 1);
}

TEST_F(AdControllerTest, ADuplicateNeitherCountsASessionNorRestrictsTheLog) {
    Make();
    // Lowered by hand after the first controller has started, so that a duplicate restricting the
    // log again would show up as a changed level.
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    // The Ref turns false once the component is destroyed, which has happened by the end of the
    // next frame.
    engine::Ref<AdController> second(engine::GameObject::Create("Second")->AddComponent<AdController>());
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdConstants::getGameSession(), 1);
    EXPECT_EQ(engine::Log::minLevel(), engine::LogLevel::Debug);
    EXPECT_EQ(AdController::instance.get(), controller);
}

// Capping: a request at t seconds after the last close of each kind.
TEST_F(AdControllerTest, CappingTable) {
    // Both kinds of request are refused within 10 seconds of an interstitial or app-open close,
    // and the limit itself counts as over: 9.9 is refused, 10 is shown. They differ after a
    // rewarded ad: at 5 seconds an interstitial is still refused while an app-open already shows.
    struct Case {
        AdType lastClosed;
        double after;
        bool interstitialShown, appOpenShown;
    };
    const Case cases[] = {
        {AdType::INTERSTITIAL, 5, false, false}, {AdType::INTERSTITIAL, 10, true, true},
        {AdType::REWARDED, 5, false, true},      {AdType::REWARDED, 10, true, true},
        {AdType::OPEN_AD, 5, false, false},      {AdType::OPEN_AD, 9.9, false, false},
        {AdType::OPEN_AD, 10, true, true},
    };
    Make();
    for (const Case& c : cases) {
        // Requests name an AdType but the double counts by MediationFormat, so each row needs
        // both.
        const F f = c.lastClosed == AdType::INTERSTITIAL ? F::Interstitial
                    : c.lastClosed == AdType::REWARDED   ? F::Rewarded
                                                         : F::AppOpen;
        Seconds(60); // out of every earlier window
        ShowAndClose(c.lastClosed, f);
        Seconds(c.after);
        // Readiness is forced so that a refusal can only come from the capping.
        sdk->ready[F::Interstitial] = true;
        // Taken after ShowAndClose, which adds a Show of its own. For the row INTERSTITIAL +5 the
        // count is already up by one here, and the expected difference is 0.
        const int inters = sdk->Count("Show", F::Interstitial);
        controller->ShowAd(AdType::INTERSTITIAL, "lvl_complt", nullptr);
        EXPECT_EQ(sdk->Count("Show", F::Interstitial) - inters, c.interstitialShown ? 1 : 0)
            << static_cast<int>(c.lastClosed) << " +" << c.after;
        if (c.interstitialShown) {
            // This close opens a new window, which the 60 seconds at the top of the next row
            // outlast.
            sdk->Close();
            Frames(1);
            AdConstants::IsAdWasShowing = false;
        }
    }
    // The same table for app-open requests.
    for (const Case& c : cases) {
        const F f = c.lastClosed == AdType::INTERSTITIAL ? F::Interstitial
                    : c.lastClosed == AdType::REWARDED   ? F::Rewarded
                                                         : F::AppOpen;
        Seconds(60);
        ShowAndClose(c.lastClosed, f);
        Seconds(c.after);
        sdk->ready[F::AppOpen] = true;
        const int opens = sdk->Count("Show", F::AppOpen);
        controller->ShowAppLovinAppOpen("AppOpenOnResume");
        EXPECT_EQ(sdk->Count("Show", F::AppOpen) - opens, c.appOpenShown ? 1 : 0)
            << "app-open after " << static_cast<int>(c.lastClosed) << " +" << c.after;
        if (c.appOpenShown) {
            sdk->Close();
            Frames(1);
        }
        AdConstants::IsAdWasShowing = false;
    }
}

TEST_F(AdControllerTest, BackoffDoublesToSixtyFourAndStandsStillAtTimeScaleZero) {
    // More failures than this test makes loads, so no fill ever resets the waiting time.
    sdk->failuresBeforeFill[F::Interstitial] = 100;
    Make();
    std::vector<double> waits;
    // The first load has already failed inside Make(), so the first wait measured is the one
    // before the second load.
    double last = engine::Time::time();
    int loads = sdk->Count("Load", F::Interstitial);
    for (int i = 0; i < 7; ++i) {
        while (sdk->Count("Load", F::Interstitial) == loads)
            Advance(0.25);
        loads = sdk->Count("Load", F::Interstitial);
        // Polling goes in steps of 0.25 seconds, so a retry is noticed slightly late; rounding
        // brings for example 2.25 back to 2.
        waits.push_back(std::round(engine::Time::time() - last));
        last = engine::Time::time();
    }
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    // A huge attempt number must stop at the limit as well, where plain doubling would run far out
    // of range.
    EXPECT_EQ(AdController::BackoffSeconds(1000), 64);
    // Game time: at time scale 0 no retry comes, however much real time passes.
    engine::Time::SetTimeScale(0);
    // 200 seconds is over three times the pending wait of 64, so a retry timed in real time would
    // be seen here.
    Advance(200);
    EXPECT_EQ(sdk->Count("Load", F::Interstitial), loads);
    engine::Time::SetTimeScale(1);
    // Just past the pending 64 seconds and well short of the wait after it, hence exactly one more
    // load.
    Advance(65);
    EXPECT_EQ(sdk->Count("Load", F::Interstitial), loads + 1);
}

TEST_F(AdControllerTest, RewardedMatrix) {
    // A reward counts only if it arrives before the close. One that comes after it, or not at all,
    // raises the cancel event instead. An ad that is not ready and one that fails to display end
    // alike: no reward, the alert and the no-video event.
    struct Case {
        ScriptedMediationSdk::Reward reward;
        bool ready, displayFails;
        bool granted, alert, cancelled;
    };
    using R = ScriptedMediationSdk::Reward;
    const Case cases[] = {
        {R::BeforeClose, true, false, true, false, false}, {R::AfterClose, true, false, false, false, true},
        {R::Never, true, false, false, false, true},       {R::BeforeClose, false, false, false, true, false},
        {R::BeforeClose, true, true, false, true, false},
    };
    Make();
    int cancels = 0, noAds = 0;
    // Added once for all rows, so the loop compares differences and not totals.
    AdController::cancelRewardedAdMethod().Add([&] { ++cancels; });
    AdController::noRewardedVideoMethod().Add([&] { ++noAds; });
    for (const Case& c : cases) {
        Seconds(60);
        Frames(1); // the reload after the last close has been answered
        sdk->reward = c.reward;
        sdk->failDisplay = c.displayFails;
        // Scripted after the frame above, so that the answer to the last reload cannot change it
        // before the request.
        sdk->ready[F::Rewarded] = c.ready;
        const std::size_t alerts = dialogs.opened.size();
        const int c0 = cancels, n0 = noAds, loads = sdk->Count("Load", F::Rewarded);
        int rewards = 0;
        controller->ShowAd(AdType::REWARDED, "Reward_x2_salary", [&] { ++rewards; });
        Frames(1);
        // Only an ad that came up can be closed. In the other rows the outcome has to be there one
        // frame after the request.
        if (c.ready && !c.displayFails) {
            EXPECT_EQ(rewards, 0) << "nothing before the close";
            sdk->Close();
            Frames(1);
        }
        EXPECT_EQ(rewards, c.granted ? 1 : 0);
        EXPECT_EQ(dialogs.opened.size() - alerts, c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(dialogs.opened.back().title, "Try Later");
        }
        EXPECT_EQ(noAds - n0, c.alert ? 1 : 0);
        EXPECT_EQ(cancels - c0, c.cancelled ? 1 : 0);
        EXPECT_GT(sdk->Count("Load", F::Rewarded), loads) << "a new load follows, case " << (&c - cases);
        sdk->failDisplay = false;
        AdConstants::IsAdWasShowing = false;
    }
}

TEST_F(AdControllerTest, ADisplayFailureDoesNotSwallowTheNextAppOpen) {
    Make();
    Seconds(60);
    sdk->ready[F::Interstitial] = true;
    sdk->failDisplay = true;
    controller->ShowAd(AdType::INTERSTITIAL, "Continue", nullptr);
    Frames(1);
    EXPECT_FALSE(AdConstants::IsAdWasShowing);
    sdk->failDisplay = false;
    sdk->ready[F::AppOpen] = true;
    controller->OnApplicationPause(false);
    // No time passes between the failed interstitial and this resume, so the result also shows
    // that a failed display opens no capping window.
    EXPECT_EQ(sdk->Count("Show", F::AppOpen), 1);
}

TEST_F(AdControllerTest, AResumeAfterAnAdIsConsumedOnce) {
    Make();
    Seconds(60);
    ShowAndClose(AdType::INTERSTITIAL, F::Interstitial);
    // ShowAndClose clears the flag for the other tests, so it is set again here.
    AdConstants::IsAdWasShowing = true; // as the close leaves it
    sdk->ready[F::AppOpen] = true;
    controller->OnApplicationPause(false);
    EXPECT_EQ(sdk->Count("Show", F::AppOpen), 0);
    EXPECT_FALSE(AdConstants::IsAdWasShowing);
    // Past the 10 second window of the interstitial's close, which would otherwise refuse this
    // resume too.
    Seconds(11);
    controller->OnApplicationPause(false);
    EXPECT_EQ(sdk->Count("Show", F::AppOpen), 1);
}

TEST_F(AdControllerTest, AdsKeyOffStopsInterstitialsButNotRewarded) {
    Make();
    Seconds(60);
    AdConstants::disableAds();
    // All three are ready, so the stored switch is the only thing that can hold an ad back.
    sdk->ready[F::Interstitial] = sdk->ready[F::Rewarded] = sdk->ready[F::AppOpen] = true;
    controller->ShowAd(AdType::INTERSTITIAL, "lvl_complt", nullptr);
    controller->ShowAppLovinAppOpen("AppOpenOnResume");
    int rewards = 0;
    controller->ShowAd(AdType::REWARDED, "r", [&] { ++rewards; });
    Frames(1);
    sdk->Close();
    Frames(1);
    EXPECT_EQ(sdk->Count("Show", F::Interstitial), 0);
    EXPECT_EQ(sdk->Count("Show", F::AppOpen), 0);
    EXPECT_EQ(rewards, 1);
    AdConstants::EnableAds();
}

// First launch rules on the splash scene.
TEST_F(AdControllerTest, SplashAppOpenFirstAndLaterLaunches) {
    struct Case {
        int storedSplash;
        bool firstTime;
        const char* placement; // nullptr: none shown
    };
    // A stored 1 means a later launch and shows its placement whatever the flag says. With a
    // stored 0 the flag decides: true shows the first-time placement, false shows nothing.
    const Case cases[] = {{0, true, "AppOpenFirstTime"},
                          {0, false, nullptr},
                          {1, true, "AppOpenSecondTimeonward"},
                          {1, false, "AppOpenSecondTimeonward"}};
    rt.RegisterScene(0, "Splash", [](engine::Scene&) {});
    rt.LoadScene(0);
    Frames(1);
    for (const Case& c : cases) {
        sdk = std::make_shared<ScriptedMediationSdk>();
        // Has to be written before Make(), because start-up reads this key and then sets it to 1.
        engine::PlayerPrefs::SetInt(AdController::kAppOpenSplashKey, c.storedSplash);
        ZPRemoteConfig::ApOpn_first_time = c.firstTime;
        // With an instance still registered, the controller made next would count as a duplicate
        // and be destroyed.
        AdController::instance.Reset();
        AdController* made = Make();
        std::string shown;
        for (const auto& call : sdk->calls)
            if (call.what == "Show" && call.format == F::AppOpen) shown = call.placement;
        EXPECT_EQ(shown, c.placement ? c.placement : "") << c.storedSplash << " " << c.firstTime;
        engine::Destroy(made->gameObject());
        Frames(1);
        AdConstants::IsAdWasShowing = false;
    }
}

TEST_F(AdControllerTest, CallbacksFromAnotherThreadRunOnTheMainThreadAndNotAfterDestruction) {
    // Set before Make(), so that the initialisation answer too has to cross from another thread.
    sdk->fromOtherThread = true;
    Make();
    EXPECT_TRUE(controller->isSdkInitialized);
    Seconds(60);
    int rewards = 0;
    sdk->ready[F::Rewarded] = true;
    controller->ShowAd(AdType::REWARDED, "r", [&] { ++rewards; });
    sdk->Close(); // reward and close arrive on another thread
    EXPECT_EQ(rewards, 0) << "nothing runs until the main thread takes it";
    Frames(1);
    EXPECT_EQ(rewards, 1);
    // Notifications after the controller is gone are dropped.
    engine::Destroy(controller->gameObject());
    Frames(1);
    // The join makes sure the notification has been sent before the frames that could deliver it.
    // The lambda holds its own reference to the double.
    std::thread([s = sdk] { s->Emit({F::Interstitial, MediationEventKind::Loaded, {}, {}}); }).join();
    Frames(2);
    EXPECT_FALSE(AdController::instance);
}

// At density 2 the 600 by 500 pixel box gives x = 480 * 0.5 / 2 = 120 and, at the bottom, y = 1420
// / 2 - 78 = 632. At the top the offset of 70 is passed through unchanged. The function is static
// and writes its results to x and y, so no controller is needed.
TEST_F(AdControllerTest, MrecPositionUsesSixtyWhenTheBannerHeightIsZero) {
    float x = 0, y = 0;
    AdController::ComputeMrecPosition(2, 1080, 1920, 0, CustomMrecPos::Bottom, true, 70, x, y);
    EXPECT_FLOAT_EQ(x, (1080 - 600) * 0.5f / 2);
    EXPECT_FLOAT_EQ(y, (1920 - 500) / 2.0f - 78);
    AdController::ComputeMrecPosition(2, 1080, 1920, 50, CustomMrecPos::Top, false, 70, x, y);
    EXPECT_FLOAT_EQ(y, 70);
}

} // namespace
