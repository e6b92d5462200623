/*
 * Checks the rules that decide whether ads and menus may appear, and the parsing of the settings
 * behind them. The AdConstants tests write PlayerPrefs or a platform double and then ask the
 * static functions, whose answers follow the stored value of the moment. The AdsIds tests give the
 * parser ids of right and wrong form, where a bad one ends up empty with an error naming its path.
 * The JsonHelper tests at the end accept an array of strings and nothing else.
 */
#include "services/AdConstants.h"
#include "services/AdsIds.h"
#include "services/doubles/ScriptedServices.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

class AdPolicyTest : public ServicesTest {
protected:
    AdPolicyTest() { AdConstants::ResetToDefaults(); }
    ~AdPolicyTest() override {
        AdConstants::ResetToDefaults();
        // Takes the platform query away again, so the probe goes back to answering false for later
        // tests.
        AdConstants::SetInstalledApps(nullptr);
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
};

// Nothing has been stored yet: a missing switch counts as on, and a missing session count as 0.
TEST_F(AdPolicyTest, AFreshInstallShowsEverythingAndHasNoSessions) {
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
    EXPECT_EQ(AdConstants::getGameSession(), 0);
}

// The key is written behind AdConstants' back, so a value cached after the first call would fail
// the second expectation.
TEST_F(AdPolicyTest, SwitchesAreReadFromTheStoreOnEveryCall) {
    engine::PlayerPrefs::SetInt(AdConstants::kAdsKey, 0);
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    engine::PlayerPrefs::SetInt(AdConstants::kAdsKey, 1);
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    engine::PlayerPrefs::SetInt(AdConstants::kAdsKey, 7); // any value but 1 switches ads off
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    AdConstants::userHasRatedApp();
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
}

TEST_F(AdPolicyTest, DisableAdsIsStoredAndHidesTheBottomBanner) {
    ScriptedMediationAds ads;
    ServiceBackends::Mediation().Register(&ads);
    AdConstants::disableAds();
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    // No write may be left waiting for a later save, or the choice could be lost if the app is
    // killed.
    EXPECT_EQ(engine::PlayerPrefs::pendingWriteCount(), 0u) << "saved at once";
    // Exactly one call: switching ads off hides the banner and asks nothing else of the mediation.
    ASSERT_EQ(ads.calls.size(), 1u);
    EXPECT_EQ(ads.calls[0].what, "HideBannerAd");
    EXPECT_EQ(ads.calls[0].type, static_cast<int>(BannerAdTypes::BANNER));
    AdConstants::EnableAds();
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
}

TEST_F(AdPolicyTest, FirstAppOpenFollowsTheSessionDivisor) {
    // The ad is allowed when the session count is a multiple of the divisor: 4 with divisor 2
    // passes, 4 with divisor 3 leaves 1 and does not. A divisor of 0 must not be divided by; there
    // only session 0 passes.
    struct Case {
        int divisor, sessions;
        bool expected;
    };
    const Case cases[] = {{2, 0, true}, {2, 1, false}, {2, 2, true}, {2, 3, false}, {2, 4, true},
                          {0, 0, true}, {0, 1, false}, {3, 3, true}, {3, 4, false}};
    for (const Case& c : cases) {
        AdConstants::firstAppOpenSession = c.divisor;
        engine::PlayerPrefs::SetInt(AdConstants::kGameSessionKey, c.sessions);
        EXPECT_EQ(AdConstants::CanShowFirstAppOpen(), c.expected) << c.divisor << " / " << c.sessions;
    }
    engine::PlayerPrefs::SetInt(AdConstants::kGameSessionKey, 0);
    // Starts from the 0 stored above and adds one per call, so two calls read back as 2.
    AdConstants::CountGameSession();
    AdConstants::CountGameSession();
    EXPECT_EQ(AdConstants::getGameSession(), 2);
}

// The colour name is passed on as written, capital letter included, and the bold tag closes before
// the colour tag so that the two nest properly.
TEST_F(AdPolicyTest, ColorizeWrapsBoldInsideColour) {
    EXPECT_EQ(AdConstants::Colorize("hi", "Green", true), "<color=Green><b>hi</b></color>");
    EXPECT_EQ(AdConstants::Colorize("hi", "orange", false), "<color=orange>hi</color>");
}

TEST_F(AdPolicyTest, ReachabilityComesFromThePlatform) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(AdConstants::isInternetReachable());
    // Mobile data counts as online just as a local network does. Both query functions are used
    // here and have to follow the same platform state.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(AdConstants::GetInternetStatus());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(AdConstants::isInternetReachable());
}

TEST_F(AdPolicyTest, InstalledPackageProbeAsksThePlatform) {
    EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("org.example.any")) << "no platform query: false";
    class Apps : public IInstalledApps {
    public:
        // An exact match, so a different package under the same prefix is reported as absent.
        bool IsInstalled(std::string_view p) override { return p == "org.example.library"; }
    };
    AdConstants::SetInstalledApps(std::make_shared<Apps>());
    EXPECT_TRUE(AdConstants::checkPackageAppIsPresent("org.example.library"));
    EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("org.example.other"));
}

TEST(AdsIdsTest, TheShippedSettingsHoldEveryIdInItsForm) {
    // Reads the settings the build really ships with, so a mistyped id fails here rather than
    // showing up as an ad that never loads.
    const AdBuildSettings& s = AdsIds::Settings();
    EXPECT_TRUE(AdsIds::IsSdkKey(s.SDKKey));
    // Held by pointer to look at the settings' own strings without copying them; the failing id is
    // printed with the message.
    for (const std::string* id : {&s.InterstitialAdUnitId, &s.RewardedAdUnitId, &s.BannerAdUnitId,
                                  &s.MRECBannerAdUnitId, &s.AppOpenAdUnitId_MAX})
        EXPECT_TRUE(AdsIds::IsMediationUnitId(*id)) << *id;
    EXPECT_TRUE(AdsIds::IsAttributionKey(s.TenjinKey));
    EXPECT_TRUE(AdsIds::IsNetworkUnitId(s.networkBannerId));
    EXPECT_FALSE(s.logDeviceId) << "the device id stays out of the log unless a build asks";
    EXPECT_FALSE(s.declareConsentGranted);
    EXPECT_FALSE(s.packageName.empty());
}

TEST(AdsIdsTest, AnIdOfTheWrongFormIsReportedAndSwitchedOff) {
    std::vector<std::string> errors;
    // One document with several kinds of fault: an uppercase id, a number and a word where a
    // string and a boolean belong, and no SDKKey at all. An empty id is a valid way to switch a
    // format off, and the correct MREC id has to survive its faulty neighbours.
    const auto s = AdsIds::Parse(R"({"mediation": {"InterstitialAdUnitId": "ABCDEF0123456789",
        "RewardedAdUnitId": "", "BannerAdUnitId": 5, "MRECBannerAdUnitId": "0123456789abcdef"},
        "crossPromotion": {"packageName": "a.b"}, "privacy": {"logDeviceId": "yes"}})",
                                 "ad_settings.json", errors);
    EXPECT_TRUE(s.InterstitialAdUnitId.empty()) << "uppercase is not the form";
    EXPECT_TRUE(s.RewardedAdUnitId.empty()) << "deliberately off, no complaint";
    EXPECT_TRUE(s.BannerAdUnitId.empty());
    EXPECT_EQ(s.MRECBannerAdUnitId, "0123456789abcdef");
    EXPECT_FALSE(s.logDeviceId);
    // An error counts only if it starts with the file name and contains the path, so that a reader
    // of the log can find the faulty entry.
    auto mentions = [&](const std::string& text) {
        for (const std::string& e : errors)
            if (e.find(text) != std::string::npos && e.find("ad_settings.json") == 0) return true;
        return false;
    };
    EXPECT_TRUE(mentions("mediation.InterstitialAdUnitId"));
    EXPECT_TRUE(mentions("mediation.BannerAdUnitId"));
    EXPECT_TRUE(mentions("mediation.SDKKey: missing"));
    EXPECT_TRUE(mentions("privacy.logDeviceId"));
    EXPECT_FALSE(mentions("mediation.RewardedAdUnitId"));
    // Emptied so that the last expectation can only be met by the second parse.
    errors.clear();
    // Text that is no JSON at all still gives back a settings object, with its ids empty and the
    // fault reported.
    const auto broken = AdsIds::Parse("{not json", "ad_settings.json", errors);
    EXPECT_TRUE(broken.BannerAdUnitId.empty());
    ASSERT_FALSE(errors.empty());
}

// The form is the prefix, 16 digits, a slash and 10 digits. The refused ones each break one part:
// no prefix, 15 digits, 9 digits, and a dash in place of the slash.
TEST(AdsIdsTest, NetworkUnitIdForm) {
    EXPECT_TRUE(AdsIds::IsNetworkUnitId("net-pub-0123456789012345/0123456789"));
    EXPECT_FALSE(AdsIds::IsNetworkUnitId("pub-0123456789012345/0123456789")) << "the prefix is needed";
    EXPECT_FALSE(AdsIds::IsNetworkUnitId("net-pub-012345678901234/0123456789"));
    EXPECT_FALSE(AdsIds::IsNetworkUnitId("net-pub-0123456789012345/012345678"));
    EXPECT_FALSE(AdsIds::IsNetworkUnitId("net-pub-0123456789012345-0123456789"));
}

} // namespace

#include "services/JsonHelper.h"

namespace {

TEST(JsonHelperTest, ReadsOnlyAnArrayOfStrings) {
    EXPECT_EQ(JsonHelper::FromJson(R"(["a", "b"])"), (std::vector<std::string>{"a", "b"}));
    // An empty array is a successful read of no strings, which callers can tell apart from a
    // failed read.
    EXPECT_EQ(JsonHelper::FromJson("[]"), std::vector<std::string>{});
    // Text that would break out of a wrapper document is just not an array.
    EXPECT_FALSE(JsonHelper::FromJson(R"(["a"], "array": ["b"])"));
    EXPECT_FALSE(JsonHelper::FromJson(R"({"array": ["a"]})"));
    // One element of another type rejects the whole array; the strings before it are not returned.
    EXPECT_FALSE(JsonHelper::FromJson(R"(["a", 1])"));
    EXPECT_FALSE(JsonHelper::FromJson(""));
}

} // namespace
