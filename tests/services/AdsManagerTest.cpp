/*
 * Exercises the static AdsManager facade, which passes calls on to whatever back ends are
 * registered in ServiceBackends and has a fixed result when there are none. Interstitials may be
 * preceded by a notice panel: the facade checks availability, shows the panel, waits in real time
 * and then hands the request to the controller. Doubles record the calls, and Advance() moves the
 * time for the waits. The registrations and AdsManager::instance are shared, so a test that builds
 * several rounds clears them in between.
 */
#include "ServicesTest.h"

#include "services/doubles/ScriptedServices.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing of its own; the name groups the tests, and the helpers such as MakeAdsManager,
// PanelShown and Advance come from the base.
class AdsManagerTest : public ServicesTest {};

// ---------------------------------------------------------------- no back end

TEST_F(AdsManagerTest, WithoutBackEndEveryOperationHasItsSafeResult) {
    AdsManager* ads = MakeAdsManager();
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());

    int rewards = 0;
    // Without a controller no ad can ever earn the reward, so the player gets it at once instead
    // of waiting for nothing.
    AdsManager::ShowRewardedAd("schl_clas_unlk", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "the reward is granted before ShowRewardedAd returns";
    // Long enough for a delayed second grant to show up.
    Advance(5);
    EXPECT_EQ(rewards, 1) << "and only once";

    AdsManager::ShowRewardedAd("schl_clas_unlk", nullptr); // no callback: nothing, no crash

    AdsManager::ShowInterstitilAd("Continue", true);
    EXPECT_FALSE(PanelShown(ads)) << "no ad-break notice without an ad to follow it";
    Advance(2);
    EXPECT_FALSE(PanelShown(ads));

    // From here on the calls only have to return without a back end; there is nothing to observe
    // but the input gate.
    AdsManager::ShowInterstitilAd("Continue", false);
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    AdsManager::ShowMaxBanner();
    AdsManager::HideMaxBanner();
    ads->ShowAdmobBanner();
    EXPECT_TRUE(AdsManager::interactable) << "the facade never touches the input gate";
}

TEST_F(AdsManagerTest, MrecCallsPrintTheirLineWithOrWithoutController) {
    // No manager is made in this test: the MREC calls are static and need neither an instance nor
    // a controller to write their line.
    AdsManager::ShowMrec("Mrec_lvl_cmplt");
    AdsManager::HideMrec();
    EXPECT_EQ(log->CountContaining("<color=yellow>ShowMrec</color>"), 1u);
    EXPECT_EQ(log->CountContaining("<color=yellow>hideMrec</color>"), 1u);

    ScriptedMediationAds controller;
    ServiceBackends::Mediation().Register(&controller);
    AdsManager::ShowMrec("Mrec_skinpopup");
    AdsManager::HideMrec();
    ASSERT_EQ(controller.calls.size(), 2u);
    EXPECT_EQ(controller.calls[0].what, "ShowBannerAd");
    // The MREC travels under the NATIVE type, which keeps it apart from the bottom banner's
    // BANNER.
    EXPECT_EQ(controller.calls[0].type, static_cast<int>(BannerAdTypes::NATIVE));
    EXPECT_EQ(controller.calls[0].placement, "Mrec_skinpopup");
    EXPECT_EQ(controller.calls[1].what, "HideBannerAd");
    EXPECT_EQ(log->CountContaining("<color=yellow>ShowMrec</color>"), 2u);
}

TEST_F(AdsManagerTest, SendFirebaseEeventsDropsSpaces) {
    // With no analytics registered the event ends up in the log with the ZP_ prefix. A registered
    // sink gets the bare name instead, so "two words" arrives as "twowords".
    AdsManager::SendFirebaseEevents("Day 3 Start");
    EXPECT_TRUE(log->Contains("ZP_Day3Start"));

    RecordingAnalytics sink;
    ServiceBackends::Analytics().Register(&sink);
    AdsManager::SendFirebaseEevents("two words");
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0], "twowords");
}

// ---------------------------------------------------------------- ad break

// The notice stays up 1.5 s of real time, paused game or not, then the ad shows.
TEST_F(AdsManagerTest, AdBreakTimelineRunsInRealTimeAtAnyTimeScale) {
    // The second round runs with the game paused, where a wait counted in game time would never
    // end.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        AdsManager* ads = MakeAdsManager();
        ScriptedMediationAds controller;
        ServiceBackends::Mediation().Register(&controller);
        engine::Time::SetTimeScale(scale);

        AdsManager::ShowInterstitilAd("lvl_complt", true);
        EXPECT_TRUE(PanelShown(ads)) << "the notice shows at once";
        struct Row {
            double at; // seconds since the call
            bool panel;
            int shown;
        };
        // The rows on both sides of the limit pin the 1.5 seconds: at 1.45 the panel is still up,
        // at 1.5 it is gone and the ad requested. The row at 3.0 makes sure no second request
        // follows.
        const Row rows[] = {{0.5, true, 0}, {1.45, true, 0}, {1.5, false, 1}, {3.0, false, 1}};
        double now = 0;
        for (const Row& row : rows) {
            // Rows hold absolute times, so only the difference is advanced: 0.5, then 0.95, 0.05
            // and 1.5.
            Advance(row.at - now);
            now = row.at;
            SCOPED_TRACE(row.at);
            EXPECT_EQ(PanelShown(ads), row.panel);
            EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL, "lvl_complt"), row.shown);
        }
        engine::Time::SetTimeScale(1);
        // Done while the controller double still exists, since it is local to this round and the
        // registration refers to it.
        ServiceBackends::ClearAll();
        engine::Destroy(ads->gameObject());
        Frames(1);
        // A manager made while another is registered does not take its place, so the next round
        // needs the slot empty.
        AdsManager::instance.Reset();
    }
}

TEST_F(AdsManagerTest, NoNoticeWhileCappedOrNotReady) {
    AdsManager* ads = MakeAdsManager();
    ScriptedMediationAds controller;
    ServiceBackends::Mediation().Register(&controller);
    // Both conditions have to hold: an ad that is loaded but capped is as unavailable as one that
    // is not loaded.
    struct Case {
        bool ready, timeComplete, available;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        controller.interstitialReady = c.ready;
        controller.interTimeComplete = c.timeComplete;
        EXPECT_EQ(AdsManager::IsInterstitialAvailable(), c.available);
        AdsManager::ShowInterstitilAd("Shop_clos", true);
        EXPECT_EQ(PanelShown(ads), c.available);
        // Longer than the 1.5 second notice, so the panel of one case cannot be mistaken for that
        // of the next.
        Advance(2);
    }
    // Only the first case leads to a request; the refused ones are dropped and not kept for later.
    EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL), 1);
}

// The controller decides again after the notice: an ad that went stale is not shown by the facade.
TEST_F(AdsManagerTest, ControllerGetsTheAdAfterTheNoticeEvenIfItWentStale) {
    AdsManager* ads = MakeAdsManager();
    ScriptedMediationAds controller;
    ServiceBackends::Mediation().Register(&controller);
    AdsManager::ShowInterstitilAd("Continue", true);
    // Changed after the availability check has passed but before the notice ends.
    controller.interstitialReady = false;
    Advance(1.5);
    EXPECT_FALSE(PanelShown(ads));
    // The facade does not check readiness a second time. It passes the request on and leaves the
    // decision to the controller.
    EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL, "Continue"), 1);
}

// Break a starts at 0 and is due at 1.5; b starts at 1.0 and is due at 2.5. At 1.5 only a has been
// requested, so the second break neither restarts nor shortens the first one's wait.
TEST_F(AdsManagerTest, TwoBreaksRunIndependently) {
    AdsManager* ads = MakeAdsManager();
    ScriptedMediationAds controller;
    ServiceBackends::Mediation().Register(&controller);
    AdsManager::ShowInterstitilAd("a", true);
    Advance(1.0);
    AdsManager::ShowInterstitilAd("b", true);
    Advance(0.5);
    EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL, "a"), 1);
    EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL, "b"), 0);
    Advance(1.0);
    EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL, "b"), 1);
    (void)ads;
}

TEST_F(AdsManagerTest, BreakWithoutRegisteredFacadeDoesNothing) {
    ScriptedMediationAds controller;
    ServiceBackends::Mediation().Register(&controller);
    // The controller alone is not enough: a break needs the registered manager, and without one
    // the request is dropped and not sent straight through.
    AdsManager::ShowInterstitilAd("Continue", true);
    Advance(2);
    EXPECT_EQ(controller.CountShown(AdType::INTERSTITIAL), 0);
}

// ---------------------------------------------------------------- back ends present

TEST_F(AdsManagerTest, RewardedGoesThroughControllerAndRunsOnlyWhenEarned) {
    ScriptedMediationAds controller;
    // Holds the ad open, so that the test chooses when it ends and whether it was earned.
    controller.completeImmediately = false;
    ServiceBackends::Mediation().Register(&controller);
    int rewards = 0;
    AdsManager::ShowRewardedAd("Reward_x2_salary", [&] { ++rewards; });
    EXPECT_EQ(rewards, 0) << "with a controller the reward waits for the ad";
    controller.rewardEarned = false;
    controller.CompleteRewarded();
    EXPECT_EQ(rewards, 0);

    AdsManager::ShowRewardedAd("Reward_x2_salary", [&] { ++rewards; });
    controller.rewardEarned = true;
    controller.CompleteRewarded();
    // One and not two: the callback of the unearned first ad is gone and does not run with the
    // second.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, BannerRoutingFollowsUseAdmobBanner) {
    ScriptedMediationAds controller;
    ServiceBackends::Mediation().Register(&controller);
    ZPRemoteConfig::use_admob_banner = true;
    AdsManager::ShowBanner();
    // The flag names the network banner, and while that is absent nothing is shown in its place.
    EXPECT_TRUE(controller.calls.empty()) << "no mediation stand-in for the network banner";

    RecordingNetworkBanner net;
    ServiceBackends::NetworkBanner().Register(&net);
    AdsManager::ShowBanner();
    EXPECT_EQ(net.shown, 1);

    ZPRemoteConfig::use_admob_banner = false;
    AdsManager::ShowBanner();
    ASSERT_EQ(controller.calls.size(), 1u);
    EXPECT_EQ(controller.calls[0].placement, "Banner");
    EXPECT_EQ(controller.calls[0].type, static_cast<int>(BannerAdTypes::BANNER));

    // Hiding goes to both back ends whatever the flag says, so a banner shown before the flag
    // changed does not stay on screen.
    AdsManager::HideBanner();
    EXPECT_EQ(net.hidden, 1);
    EXPECT_EQ(controller.calls.back().what, "HideBannerAd");
}

TEST_F(AdsManagerTest, BackEndOfADestroyedObjectCountsAsAbsent) {
    auto* owner = engine::GameObject::Create("AdController");
    ScriptedMediationAds controller;
    // The owner ties the registration to a game object; the double itself lives on the stack and
    // is still valid after the owner is gone.
    ServiceBackends::Mediation().Register(&controller, owner);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
    engine::Destroy(owner);
    EXPECT_FALSE(AdsManager::IsRewardedAvailable()) << "absent from the moment it is destroyed";
    Frames(1);
    int rewards = 0;
    AdsManager::ShowRewardedAd("get_csh_schl", [&] { ++rewards; });
    // The facade is back on the path without a controller, where the reward is granted inside the
    // call.
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(controller.calls.empty());
}

TEST_F(AdsManagerTest, CollapsibleBannerIsRequestedOnlyWhenSet) {
    AdsManager* ads = MakeAdsManager();
    // With nothing registered yet the request has to pass without effect, as it does again once
    // the owner is destroyed.
    ads->ShowAdmobBanner();
    RecordingCollapsibleBanner banner;
    auto* owner = engine::GameObject::Create("AdmobAds");
    ads->admobAds.Register(&banner, owner);
    ads->ShowAdmobBanner();
    EXPECT_EQ(banner.requests, 1);
    engine::Destroy(owner);
    Frames(1);
    ads->ShowAdmobBanner();
    EXPECT_EQ(banner.requests, 1);
}

// ---------------------------------------------------------------- singleton

TEST_F(AdsManagerTest, FirstInstanceStaysRegisteredAndBothSurviveSceneChanges) {
    rt.RegisterScene(0, "A", [](engine::Scene&) {});
    rt.RegisterScene(1, "B", [](engine::Scene&) {});
    AdsManager* first = MakeAdsManager();
    AdsManager* second = MakeAdsManager();
    EXPECT_EQ(AdsManager::instance.get(), first);
    // A Ref notices destruction, which the raw pointer could not show after the scene change.
    engine::Ref<AdsManager> secondRef(second);
    // Loading another scene destroys ordinary objects of the old one, so whatever still exists
    // afterwards was marked to persist.
    rt.LoadScene(1);
    Frames(1);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_TRUE(secondRef) << "a later copy does not register but still survives";
}

} // namespace
