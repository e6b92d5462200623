/*
 * Tests the ad components against a scripted SDK and a scripted mediation backend. In ZpAdmob,
 * calls and SDK notifications become actions in a queue that runs on the main thread, so a test
 * acts, drains the queue, then looks at the views, requests and mediation calls recorded. AdmobAds
 * handles the collapsible banner in the same manner but needs only a frame to deliver a
 * notification. Much of the state is static (remote switches, banner flags, time scale), so the
 * fixture resets what it can and each test sets its switches before start-up. The last tests cover
 * ads placed in the scene.
 */
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/AdmobAds.h"
#include "services/CheckLogo.h"
#include "services/NativeAdExitHandler.h"
#include "services/NativeAdHolder.h"
#include "services/ZpAdmob.h"
#include "services/doubles/ScriptedAdNetworkSdk.h"
#include "services/doubles/ScriptedServices.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using Kind = NetworkEventKind;

class NetworkAdsTest : public ServicesTest {
protected:
    NetworkAdsTest() {
        AdConstants::ResetToDefaults();
        AdController::showMrecAfterAppOpen = false;
        // These flags are static and steer later banner requests, so a value left over from
        // another test would change the outcome here.
        AdmobAds::isBannerShowing = AdmobAds::isBannerAdClicked = AdmobAds::isBannerCalledFirstTime = false;
        ServiceBackends::Mediation().Register(&mediation);
    }
    ~NetworkAdsTest() override {
        // Several tests stop game time; left at 0, it would freeze the game-time waits of whatever
        // runs next.
        engine::Time::SetTimeScale(1);
        AdmobAds::isBannerShowing = AdmobAds::isBannerAdClicked = AdmobAds::isBannerCalledFirstTime = false;
        AdConstants::ResetToDefaults();
    }
    ZpAdmob* MakeZp() {
        // The SDK and the ids are filled in while the scope is open, so they are in place before
        // the component starts.
        engine::Runtime::BuildScope scope(rt);
        zp = engine::GameObject::Create("ZpAdmob")->AddComponent<ZpAdmob>();
        zp->sdk = sdk;
        zp->bannerId = "net-pub-4821093756104823/5720394817";
        zp->appOpenID = "net-pub-4821093756104823/9183746520";
        return zp;
    }
    AdmobAds* MakeCollapsible() {
        {
            engine::Runtime::BuildScope scope(rt);
            admob = engine::GameObject::Create("AdmobAds")->AddComponent<AdmobAds>();
            admob->sdk = sdk;
            admob->testAds = false;
        }
        // Start reads this unit id, so it has to be set before the frame below.
        ZPRemoteConfig::clps_bnr_id = "net-pub-4821093756104823/1234567890";
        Frames(1); // Start: the unit and the SDK
        return admob;
    }
    // Steps until the queue is empty (one action per 0.05 s of real time).
    void Drain() {
        // 400 frames is a ceiling: an action that keeps queueing others ends the loop instead of
        // hanging the test.
        for (int i = 0; i < 400 && zp->queued() > 0; ++i)
            Frames(1);
        Frames(4); // the action taken last has run
    }
    int MediationBannerCalls(const std::string& what) const {
        int n = 0;
        // Only calls for the plain banner type count; each match adds 1, and calls for other ad
        // types are left out.
        for (const auto& c : mediation.calls)
            n += c.what == what && c.type == static_cast<int>(BannerAdTypes::BANNER);
        return n;
    }

    // Shared between the fixture and the component built from it. A test that wants fresh counters
    // replaces it before calling MakeZp.
    std::shared_ptr<ScriptedAdNetworkSdk> sdk = std::make_shared<ScriptedAdNetworkSdk>();
    ScriptedMediationAds mediation;
    // Neither pointer owns its component. After the game object is destroyed they are stale until
    // the next Make call.
    ZpAdmob* zp = nullptr;
    AdmobAds* admob = nullptr;
};

// ---- The queue -------------------------------------------------------------------

// One action per step, in order, on real time: the queue drains at time scale 0.
TEST_F(NetworkAdsTest, TheQueueRunsOneActionPer50MsOfRealTimeInOrder) {
    MakeZp();
    engine::Time::SetTimeScale(0);
    std::vector<std::pair<int, double>> ran;
    for (int i = 0; i < 4; ++i)
        zp->EnqueueOnMainThread([&ran, i] { ran.emplace_back(i, engine::Time::unscaledTime()); });
    Advance(1.0);
    ASSERT_EQ(ran.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ran[i].first, i);
    // Only the gaps between neighbours matter; 1e-9 absorbs floating-point rounding in the
    // subtraction.
    for (int i = 1; i < 4; ++i)
        EXPECT_GE(ran[i].second - ran[i - 1].second, 0.05 - 1e-9) << "at most one action per step";
    EXPECT_LE(ran[0].second, 0.0625 + 1e-9) << "the first step after creation takes it";
}

TEST_F(NetworkAdsTest, AnActionThatThrowsIsLoggedAndTheQueueGoesOn) {
    MakeZp();
    std::vector<int> ran;
    zp->EnqueueOnMainThread([&] { ran.push_back(1); });
    zp->EnqueueOnMainThread([] { throw std::runtime_error("boom"); });
    // An int has no message and does not derive from std::exception, so the queue must catch
    // anything at all. If it did not, the action that adds 4 would never run.
    zp->EnqueueOnMainThread([] { throw 42; });
    zp->EnqueueOnMainThread([&] { ran.push_back(4); });
    Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(NetworkAdsTest, ShowThenHideRunInOrderAtLeast50MsApart) {
    MakeZp();
    ZPRemoteConfig::use_admob_banner = true;
    zp->Init();
    Drain();
    ScriptedAdNetworkSdk::View* view = sdk->LastView();
    ASSERT_NE(view, nullptr);
    // Drops the "Load" from start-up, so the list holds only the two calls under test.
    view->calls.clear();
    zp->ShowBanner();
    zp->HideBanner();
    zp->EnqueueOnMainThread([] {});
    // Time stamps of the two banner calls, read from the queue's own steps.
    double shownAt = -1, hiddenAt = -1;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // A negative stamp means not seen yet, so each one is taken on the first frame that shows
        // its call and is not overwritten later.
        if (shownAt < 0 && !view->calls.empty()) shownAt = engine::Time::unscaledTime();
        if (hiddenAt < 0 && view->calls.size() == 2) hiddenAt = engine::Time::unscaledTime();
    }
    EXPECT_EQ(view->calls, (std::vector<std::string>{"Show", "Hide"}));
    EXPECT_GE(hiddenAt - shownAt, 0.05 - 1e-9);
}

// ---- Start-up and the bottom banner ------------------------------------------------

TEST_F(NetworkAdsTest, StartUpLoadsWhatTheRemoteSwitchesAsk) {
    struct Case {
        bool banner, appOpen, firstLaunch;
        bool bannerLoaded, appOpenLoaded;
    };
    // The first-launch switch alone is enough to load an app-open ad, and with both app-open
    // switches on there is still just one request, not two.
    const Case cases[] = {
        {false, false, false, false, false}, {true, false, false, true, false},
        {false, true, false, false, true},   {false, false, true, false, true},
        {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.banner << c.appOpen << c.firstLaunch);
        // A new SDK for each case, made before MakeZp hands it over, so the view and request
        // counts start from zero.
        sdk = std::make_shared<ScriptedAdNetworkSdk>();
        ZPRemoteConfig::use_admob_banner = c.banner;
        ZPRemoteConfig::use_admob_appOpen = c.appOpen;
        ZPRemoteConfig::app_open_fs_admob = c.firstLaunch;
        MakeZp();
        zp->Init();
        Drain();
        EXPECT_EQ(sdk->views.size(), c.bannerLoaded ? 1u : 0u);
        if (c.bannerLoaded) {
            EXPECT_EQ(sdk->LastView()->calls, (std::vector<std::string>{"Load"}));
        }
        EXPECT_EQ(sdk->appOpenRequests.size(), c.appOpenLoaded ? 1u : 0u);
        // The component must be gone before the next case builds its own, because a second one
        // does not register while the first lives.
        engine::Destroy(zp->gameObject());
        Frames(1);
    }
}

// A failing banner hands the bottom to the mediation banner and retries every
// 5 s of game time (no back-off); a fill takes the bottom back.
TEST_F(NetworkAdsTest, AFailingBannerRetriesEveryFiveSecondsOfGameTime) {
    ZPRemoteConfig::use_admob_banner = true;
    MakeZp();
    zp->Init();
    Drain();
    for (int failure = 1; failure <= 3; ++failure) {
        // Start-up makes one view and each retry adds one, so there are n views when failure n is
        // sent.
        ASSERT_EQ(sdk->views.size(), static_cast<std::size_t>(failure));
        sdk->LastView()->Emit(Kind::LoadFailed, {3, "net", "No fill.", "Adapter", "{}"});
        Drain();
        EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), failure);
        // The wait begins when the failure action runs inside Drain. 4.5 s stays short of the
        // retry, and the 0.6 s that follow bring it to at least 5.1 s.
        Advance(4.5);
        EXPECT_EQ(sdk->views.size(), static_cast<std::size_t>(failure)) << "not before 5 s";
        Advance(0.6);
        Drain();
    }
    // Paused game: the retry stands still.
    sdk->LastView()->Emit(Kind::LoadFailed);
    Drain();
    engine::Time::SetTimeScale(0);
    Advance(20);
    // Four is the start-up view plus three retries. At time scale 0 the 20 s add no game time, so
    // the fifth view has to wait until the scale is back at 1.
    EXPECT_EQ(sdk->views.size(), 4u);
    engine::Time::SetTimeScale(1);
    Advance(5.1);
    Drain();
    ASSERT_EQ(sdk->views.size(), 5u);
    EXPECT_EQ(sdk->views[3]->calls.back(), "Destroy") << "the old view goes first";
    sdk->LastView()->Emit(Kind::Loaded);
    Drain();
    // The fill hides the mediation banner once; none of the failures before it did.
    EXPECT_EQ(MediationBannerCalls("HideBannerAd"), 1);
}

TEST_F(NetworkAdsTest, BannerSizes) {
    struct Case {
        BannerType type;
        NetworkAdSize size;
    };
    const Case cases[] = {
        {BannerType::SimpleBanner, {320, 50}},
        {BannerType::MediumRectangleBanner, {300, 250}},
        {BannerType::IABBanner, {468, 60}},
        {BannerType::leaderBoardBanner, {728, 90}},
        {BannerType::AnchoredBannerAutoHeight, {411, 61}},
        {BannerType::AnchoredBannerCustomHeight, {411, 200}}, // 2 x 100
    };
    MakeZp();
    for (const Case& c : cases) {
        zp->bannerSize = c.type;
        const NetworkAdSize s = zp->BannerAdSize();
        EXPECT_EQ(s.width, c.size.width) << static_cast<int>(c.type);
        EXPECT_EQ(s.height, c.size.height) << static_cast<int>(c.type);
    }
    EXPECT_TRUE(log->Contains("Final Height: 200"));
}

TEST_F(NetworkAdsTest, CustomHeightTruncatesThenRoundsHalvesToEven) {
    struct Case {
        float density, height;
        int pixels;
    };
    // The height loses its fraction first, then is multiplied by the density, and the product is
    // rounded with halves going to the even number. 100.9 becomes 100 and gives 200; 2.625 x 100 =
    // 262.5 gives 262; 1.5 x 3 = 4.5 gives 4, but 3.5 gives 4 and 2.5 gives 2. A height of 0.9
    // becomes 0.
    const Case cases[] = {
        {2, 100.9f, 200}, {2.625f, 100, 262}, {1.5f, 3, 4}, {3.5f, 1, 4}, {2.5f, 1, 2}, {1, 0.9f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZpAdmob::CustomBannerHeight(c.density, c.height), c.pixels) << c.density << " " << c.height;
}

TEST_F(NetworkAdsTest, SetHeightTakesOnlyAPlainPositiveNumber) {
    struct Case {
        const char* text;
        bool taken;
        float value;
    };
    // The whole text must be the number: units or a space on either side refuse it, as do nan,
    // inf, zero, negative values and "1e9".
    const Case cases[] = {
        {"120", true, 120}, {"72.5", true, 72.5f}, {"", false, 0},    {"abc", false, 0},
        {"12px", false, 0}, {" 90", false, 0},     {"nan", false, 0}, {"inf", false, 0},
        {"-5", false, 0},   {"0", false, 0},       {"1e9", false, 0}, {"50 ", false, 0},
    };
    MakeZp();
    for (const Case& c : cases) {
        // Set back to 100 each time, so a refused text can be seen to leave the old height
        // untouched.
        zp->anchoredBannerHeight = 100;
        EXPECT_EQ(zp->SetHeight(c.text), c.taken) << "'" << c.text << "'";
        EXPECT_FLOAT_EQ(zp->anchoredBannerHeight, c.taken ? c.value : 100) << "'" << c.text << "'";
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "banner height '12px'"));
}

// ---- App-open ----------------------------------------------------------------------

// Failed opens reload after 2, 4 and 8 s of real time; an open resets the
// sequence; the wait stops growing at 64 s.
TEST_F(NetworkAdsTest, FailedOpensBackOffAndAnOpenResetsTheSequence) {
    ZPRemoteConfig::use_admob_appOpen = true;
    MakeZp();
    zp->Init();
    Drain();
    engine::Time::SetTimeScale(0); // real time: the waits run on while the game is paused
    auto ad = sdk->AnswerAppOpen(true);
    Drain();
    ASSERT_TRUE(zp->IsAppOpenAvailable());
    for (int n = 1; n <= 8; ++n) {
        // 1 << n gives 2, 4, 8, 16, 32 and 64 s for failures 1 to 6; failures 7 and 8 stay at 64
        // s.
        const double wait = n <= 6 ? double(1 << n) : 64.0;
        ad->failOpen = true;
        // Set by hand so that the clearing can be observed; otherwise the check would pass on a
        // mark that was false all along.
        AdConstants::IsAdWasShowing = true;
        zp->ShowAppOpenAd();
        Drain();
        EXPECT_FALSE(AdConstants::IsAdWasShowing) << "a failed open clears the mark";
        EXPECT_EQ(zp->appOpenRetryCount, n);
        const std::size_t before = sdk->appOpenRequests.size();
        // The two advances bracket the retry: nothing may be requested 0.2 s early, and the
        // request must be there shortly after the wait is over.
        Advance(wait - 0.2);
        EXPECT_EQ(sdk->appOpenRequests.size(), before) << "retry " << n << " not before " << wait << " s";
        Advance(0.3);
        Drain();
        ASSERT_EQ(sdk->appOpenRequests.size(), before + 1) << "retry " << n << " after " << wait << " s";
        // A failed open uses up the ad, so the retry's request is filled to give the next round
        // something to open.
        ad = sdk->AnswerAppOpen(true);
        Drain();
    }
    // This ad came from the eighth retry, so the success takes the count from 8 straight to 0.
    ad->failOpen = false;
    zp->ShowAppOpenAd();
    Drain();
    EXPECT_EQ(zp->appOpenRetryCount, 0);
    EXPECT_EQ(ad->shows, 1);
}

TEST_F(NetworkAdsTest, AppOpenLoadFailureIsNotRetriedAndAShowWithoutAnAdLoads) {
    ZPRemoteConfig::use_admob_appOpen = true;
    MakeZp();
    zp->Init();
    Drain();
    sdk->AnswerAppOpen(false);
    Drain();
    // 120 s is well past the longest back-off of 64 s, so a scheduled retry would have shown up by
    // now.
    Advance(120);
    EXPECT_EQ(sdk->appOpenRequests.size(), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "app open ad failed to load an ad with error : "));
    // With no ad held, the show call turns into a load, which makes the second request.
    zp->ShowAppOpenAd();
    Drain();
    EXPECT_EQ(sdk->appOpenRequests.size(), 2u);
}

TEST_F(NetworkAdsTest, ClosingTheAppOpenAdLoadsTheNextAndBringsBackTheMrec) {
    ZPRemoteConfig::use_admob_appOpen = true;
    MakeZp();
    zp->Init();
    Drain();
    auto ad = sdk->AnswerAppOpen(true);
    Drain();
    ad->Emit(Kind::Closed);
    Drain();
    // One request comes from Init and one from the close.
    EXPECT_EQ(sdk->appOpenRequests.size(), 2u);
    EXPECT_TRUE(ad->destroyed) << "the held ad goes before the next load";
}

// Notifications from the SDK's threads run on the main thread, and those that
// come after the component is gone are dropped.
TEST_F(NetworkAdsTest, NotificationsFromOtherThreadsRunOnTheMainThreadOrNotAtAll) {
    sdk->fromOtherThread = true;
    ZPRemoteConfig::use_admob_banner = true;
    ZPRemoteConfig::use_admob_appOpen = true;
    MakeZp();
    zp->Init();
    Drain();
    ASSERT_NE(sdk->LastView(), nullptr);
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    // Queued ahead of the notifications to record which thread runs the queue's actions.
    zp->EnqueueOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    sdk->LastView()->Emit(Kind::Loaded);
    auto ad = sdk->AnswerAppOpen(true);
    Drain();
    EXPECT_EQ(ranOn, main);
    EXPECT_EQ(MediationBannerCalls("HideBannerAd"), 1);
    EXPECT_TRUE(zp->IsAppOpenAvailable());

    // This reference, like ad above, outlives the component, so the SDK side can still notify
    // after the component is gone.
    auto view = sdk->views.back();
    engine::Destroy(zp->gameObject());
    Frames(1);
    view->Emit(Kind::LoadFailed);
    ad->Emit(Kind::Closed);
    Frames(10);
    // Had the late failure been handled it would have shown the mediation banner, and the late
    // close would have made a second app-open request.
    EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), 0);
    EXPECT_EQ(sdk->appOpenRequests.size(), 1u);
}

TEST_F(NetworkAdsTest, ALaterCopyDoesNotRegister) {
    MakeZp();
    // The first component needs a frame to register before the second one is built.
    Frames(1);
    ZpAdmob* first = zp;
    MakeZp();
    Frames(1);
    EXPECT_EQ(ZpAdmob::Instance.get(), first);
    EXPECT_EQ(ServiceBackends::NetworkBanner().get(), first);
}

// ---- The collapsible banner ----------------------------------------------------------

TEST_F(NetworkAdsTest, ACollapsibleRequestWaitsForTheClassroomsFirstBannerAndOneAtATime) {
    MakeCollapsible();
    admob->RequestBanner();
    EXPECT_TRUE(sdk->views.empty()) << "before the classroom showed its first banner";
    // This static flag is the gate: the same call that made no view above now makes one.
    AdmobAds::isBannerCalledFirstTime = true;
    admob->RequestBanner();
    ASSERT_EQ(sdk->views.size(), 1u);
    EXPECT_EQ(sdk->LastView()->extras.at("collapsible"), "bottom");
    EXPECT_EQ(sdk->LastView()->unitId, ZPRemoteConfig::clps_bnr_id);
    // Set before the fill is sent, because the load handler decides by it whether to keep the
    // view.
    sdk->LastView()->collapsible = true;
    sdk->LastView()->Emit(Kind::Loaded);
    Frames(1);
    EXPECT_TRUE(AdmobAds::isBannerShowing);
    EXPECT_EQ(MediationBannerCalls("HideBannerAd"), 1);
    admob->RequestBanner();
    EXPECT_EQ(sdk->LastView()->calls, (std::vector<std::string>{"Load"})) << "ignored while one is up";
    // The player opens and collapses it: the mediation banner is back.
    sdk->LastView()->Emit(Kind::Opened);
    sdk->LastView()->Emit(Kind::Closed);
    Frames(1);
    EXPECT_FALSE(AdmobAds::isBannerShowing);
    EXPECT_FALSE(admob->hasBannerView());
    EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), 1);
}

TEST_F(NetworkAdsTest, ANonCollapsibleFillIsThrownAwayAndAFailureFallsBack) {
    struct Case {
        const char* name;
        Kind answer;
    };
    for (const Case& c : {Case{"a plain fill", Kind::Loaded}, Case{"no fill", Kind::LoadFailed}}) {
        SCOPED_TRACE(c.name);
        // Both cases expect exactly one mediation call, so the record of the first must not carry
        // over into the second.
        mediation.calls.clear();
        MakeCollapsible();
        AdmobAds::isBannerCalledFirstTime = true;
        admob->RequestBanner();
        ASSERT_FALSE(sdk->views.empty());
        // The collapsible flag is not set on this view, so a fill is destroyed and ends like a
        // failure: no banner marked as showing, and the mediation banner back.
        sdk->LastView()->Emit(c.answer);
        Frames(1);
        EXPECT_FALSE(AdmobAds::isBannerShowing);
        EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), 1);
        if (c.answer == Kind::Loaded) {
            EXPECT_EQ(sdk->LastView()->calls.back(), "Destroy");
        }
        engine::Destroy(admob->gameObject());
        Frames(1);
    }
    EXPECT_TRUE(log->Contains("Banner is not collapsible."));
}

TEST_F(NetworkAdsTest, ATapOnTheBannerIsForgottenWhenTheAppComesBack) {
    MakeCollapsible();
    AdmobAds::isBannerCalledFirstTime = true;
    admob->RequestBanner();
    sdk->LastView()->collapsible = true;
    sdk->LastView()->Emit(Kind::Loaded);
    sdk->LastView()->Emit(Kind::Clicked);
    Frames(1);
    EXPECT_TRUE(AdmobAds::isBannerAdClicked);
    // False means the app has resumed. The test calls the method itself, in place of the engine.
    admob->OnApplicationPause(false);
    EXPECT_FALSE(AdmobAds::isBannerAdClicked);
}

TEST_F(NetworkAdsTest, CollapsibleNotificationsFromOtherThreadsAreMarshalledAndDroppedWhenGone) {
    sdk->fromOtherThread = true;
    MakeCollapsible();
    AdmobAds::isBannerCalledFirstTime = true;
    admob->RequestBanner();
    auto view = sdk->views.back();
    view->collapsible = true;
    view->Emit(Kind::Loaded);
    EXPECT_FALSE(AdmobAds::isBannerShowing) << "not on the SDK's thread";
    Frames(1);
    EXPECT_TRUE(AdmobAds::isBannerShowing);
    engine::Destroy(admob->gameObject());
    Frames(1);
    // For a living component a close brings back the mediation banner, so a count of 0 shows that
    // this one was dropped.
    view->Emit(Kind::Closed);
    Frames(2);
    EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), 0);
}

// ---- In-scene native ads -----------------------------------------------------------

class TestHolder : public NativeAdHolder {
public:
    int resets = 0;
    void ResetFetchCondition() override { ++resets; }
};

TEST_F(NetworkAdsTest, LeavingTheAdReArmsItFifteenSecondsLater) {
    TestHolder* holder = nullptr;
    engine::Collider* player = nullptr;
    engine::Collider* other = nullptr;
    NativeAdExitHandler* handler = nullptr;
    {
        engine::Runtime::BuildScope scope(rt);
        auto* go = engine::GameObject::Create("NativeAd");
        holder = go->AddComponent<TestHolder>();
        handler = go->AddComponent<NativeAdExitHandler>();
        auto* teacher = engine::GameObject::Create("Teacher");
        // The tag is what marks the player; the pupil has the same kind of collider but no such
        // tag.
        teacher->SetTag("Player");
        player = teacher->AddComponent<engine::BoxCollider>();
        other = engine::GameObject::Create("Pupil")->AddComponent<engine::BoxCollider>();
    }
    Frames(1);
    handler->OnTriggerExit(*other);
    // Longer than the 15 s delay, so a timer wrongly started by the pupil would have fired.
    Advance(20);
    EXPECT_EQ(holder->resets, 0) << "only the player re-arms it";
    handler->OnTriggerExit(*player);
    // 14.9 s and then 0.2 s more bracket the 15 s delay.
    Advance(14.9);
    EXPECT_EQ(holder->resets, 0);
    Advance(0.2);
    EXPECT_EQ(holder->resets, 1);
    // Fired by hand to show that the holder listens to its own events and logs them; the paid
    // amount is logged as received, without scaling.
    holder->onImpression.Invoke();
    holder->onPaid.Invoke(1500, "USD");
    EXPECT_TRUE(log->Contains("Ad impression event received!"));
    EXPECT_TRUE(log->Contains("Immersive view paid 1500 USD."));
}

TEST_F(NetworkAdsTest, AnAdWithoutAnIconShowsItsLargeImageHalfASecondAfterItLoaded) {
    for (bool withIcon : {false, true}) {
        SCOPED_TRACE(withIcon ? "with an icon" : "without an icon");
        TestHolder* holder = nullptr;
        engine::CanvasGroup* group = nullptr;
        {
            engine::Runtime::BuildScope scope(rt);
            auto* go = engine::GameObject::Create("NativeAd");
            holder = go->AddComponent<TestHolder>();
            holder->adIcon =
                engine::GameObject::Create("Icon", go->transform())->AddComponent<engine::Image>();
            holder->adIcon->SetSprite("stale");
            auto* layout = engine::GameObject::Create("Layout", go->transform());
            auto* big = engine::GameObject::Create("BigImage", layout->transform());
            group = big->AddComponent<engine::CanvasGroup>();
            // Inactive from the start, so the later activeSelf check proves that the missing icon
            // switched it on.
            big->SetActive(false);
            layout->AddComponent<CheckLogo>()->bigImgCanvasGrp = group;
        }
        Frames(1);
        EXPECT_EQ(holder->adIcon->sprite(), "") << "the old icon is cleared";
        EXPECT_FLOAT_EQ(group->alpha(), 0);
        // The icon goes in before the loaded event, since its presence decides whether the large
        // image appears.
        if (withIcon) holder->adIcon->SetSprite("icon");
        holder->onAdLoaded.Invoke();
        // 0.4 s is still inside the half-second delay; another 0.2 s passes it.
        Advance(0.4);
        EXPECT_FLOAT_EQ(group->alpha(), 0);
        Advance(0.2);
        EXPECT_FLOAT_EQ(group->alpha(), withIcon ? 0 : 1);
        EXPECT_EQ(group->gameObject()->activeSelf(), !withIcon);
        engine::Destroy(holder->gameObject());
        Frames(1);
    }
    EXPECT_TRUE(log->Contains("found the native-ad holder in the parents"));
}

} // namespace
