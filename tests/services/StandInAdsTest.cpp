#include "services/StandInAds.h"
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/AdmobAds.h"
#include "services/StandInNativeAd.h"
#include "services/ZpAdmob.h"
#include "services/doubles/ScriptedServices.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

namespace {

// The desktop's network stand-in on the shared full-screen slot, driven by
// its screen as in the program.
class StandInAdsTest : public ServicesTest {
protected:
    // The banner flags are static and outlive a test, so they are cleared before anything is
    // built. The rates and load times are written before the network is constructed from the
    // settings.
    StandInAdsTest() {
        AdConstants::ResetToDefaults();
        AdmobAds::isBannerShowing = AdmobAds::isBannerAdClicked = AdmobAds::isBannerCalledFirstTime = false;
        ServiceBackends::Mediation().Register(&mediation);
        settings.fillRate = 1;
        settings.collapsibleRate = 1;
        settings.loadSeconds = 0.5;
        settings.initSeconds = 0.1;
        network = std::make_shared<StandInNetworkSdk>(settings, fullScreen);
        engine::Runtime::BuildScope scope(rt);
        auto* go = engine::GameObject::Create("Ads");
        screen = go->AddComponent<StandInAdScreen>();
        screen->network = network;
        zp = go->AddComponent<ZpAdmob>();
        zp->sdk = network;
        zp->appOpenID = "net-pub-4821093756104823/9183746520";
        admob = go->AddComponent<AdmobAds>();
        admob->sdk = network;
        admob->testAds = false;
        ZPRemoteConfig::clps_bnr_id = "net-pub-4821093756104823/1234567890";
    }
    ~StandInAdsTest() override {
        // A failed ASSERT leaves the test body before the ad is closed, with the time scale still
        // at 0, so it is put back here.
        engine::Time::SetTimeScale(1);
        AdmobAds::isBannerShowing = AdmobAds::isBannerAdClicked = AdmobAds::isBannerCalledFirstTime = false;
    }
    // Adds 0 or 1 for each recorded call. The fixture never clears the record, so the count covers
    // the whole test: hide, show, hide of the BANNER type gives 2 for "HideBannerAd".
    int MediationBannerCalls(const std::string& what) const {
        int n = 0;
        for (const auto& c : mediation.calls)
            n += c.what == what && c.type == static_cast<int>(BannerAdTypes::BANNER);
        return n;
    }

    StandInAdSettings settings;
    std::shared_ptr<StandInFullScreen> fullScreen = std::make_shared<StandInFullScreen>();
    std::shared_ptr<StandInNetworkSdk> network;
    ScriptedMediationAds mediation;
    StandInAdScreen* screen = nullptr;
    ZpAdmob* zp = nullptr;
    AdmobAds* admob = nullptr;
};

// The network's app-open ad is the same card as the mediation ads: the game
// stands still behind it until the player closes it, then the next one loads.
TEST_F(StandInAdsTest, TheNetworkAppOpenAdIsTheSharedCardAndPausesTheGame) {
    ZPRemoteConfig::use_admob_appOpen = true;
    zp->Init();
    Advance(1.5);
    ASSERT_TRUE(zp->IsAppOpenAvailable());
    zp->ShowAppOpenAd();
    Advance(0.2);
    ASSERT_TRUE(screen->showing());
    EXPECT_EQ(fullScreen->showing()->kind, "APPOPEN");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(zp->IsAppOpenAvailable()) << "one ad on screen at a time";
    // The time scale is 0 by now, so the card can reach its end only if its countdown ignores
    // scaled time.
    Advance(settings.appOpenSeconds + 0.1);
    ASSERT_TRUE(screen->watchedToEnd());
    fullScreen->Close();
    // No frame runs between the close and this check, so the time scale has to be restored within
    // Close itself.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Advance(1.5);
    EXPECT_TRUE(zp->IsAppOpenAvailable()) << "the close loaded the next one";
}

// A collapsible fill opens large at the bottom over the mediation banner;
// collapsing it brings the mediation banner back.
TEST_F(StandInAdsTest, TheCollapsibleBannerOpensUntilThePlayerCollapsesIt) {
    Frames(1);
    AdmobAds::isBannerCalledFirstTime = true;
    admob->RequestBanner();
    Advance(1.0);
    EXPECT_TRUE(AdmobAds::isBannerShowing);
    EXPECT_TRUE(screen->collapsibleOpen());
    EXPECT_EQ(MediationBannerCalls("HideBannerAd"), 1);
    network->VisibleBanner()->Collapse();
    Frames(2);
    EXPECT_FALSE(AdmobAds::isBannerShowing);
    EXPECT_FALSE(screen->collapsibleOpen());
    EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), 1);
}

TEST_F(StandInAdsTest, WithoutFillNothingOpensAndTheMediationBannerStays) {
    // The fixture's network was built with a fill rate of 1, so a new one is made. The screen and
    // the banner component hold separate pointers, and both must move to it.
    settings.fillRate = 0;
    network = std::make_shared<StandInNetworkSdk>(settings, fullScreen);
    screen->network = network;
    admob->sdk = network;
    Frames(1);
    AdmobAds::isBannerCalledFirstTime = true;
    admob->RequestBanner();
    Advance(1.0);
    EXPECT_FALSE(AdmobAds::isBannerShowing);
    EXPECT_FALSE(screen->collapsibleOpen());
    EXPECT_EQ(MediationBannerCalls("ShowBannerAd"), 1);
}

// The school's board fetches one ad per visit of the teacher, until re-armed.
TEST_F(StandInAdsTest, TheNativeAdBoardFetchesOnceUntilReArmed) {
    StandInNativeAdHolder* holder = nullptr;
    engine::Collider* teacher = nullptr;
    {
        engine::Runtime::BuildScope scope(rt);
        holder = engine::GameObject::Create("Board")->AddComponent<StandInNativeAdHolder>();
        holder->fillRate = 1;
        holder->loadSeconds = 0.5;
        auto* go = engine::GameObject::Create("Teacher");
        go->SetTag("Player");
        teacher = go->AddComponent<engine::BoxCollider>();
    }
    int loads = 0;
    holder->onAdLoaded.Add([&] { ++loads; });
    Frames(1);
    holder->OnTriggerEnter(*teacher);
    Advance(0.6);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(holder->loaded());
    holder->OnTriggerExit(*teacher);
    holder->OnTriggerEnter(*teacher);
    // One second is twice the load time, so a second fetch started by this re-entry would have
    // been counted by now.
    Advance(1);
    EXPECT_EQ(loads, 1) << "not armed again yet";
    // Re-arming happens while the teacher is still inside, so an exit and a new enter follow to
    // make another visit.
    holder->ResetFetchCondition();
    holder->OnTriggerExit(*teacher);
    holder->OnTriggerEnter(*teacher);
    Advance(0.6);
    EXPECT_EQ(loads, 2);
}

} // namespace
