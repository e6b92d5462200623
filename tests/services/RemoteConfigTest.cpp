/*
 * Checks how remote settings replace the built-in defaults, and how code that depends on them
 * behaves. Most fetch tests put texts into a map keyed by remote name, call Fetch, and read the
 * static fields of ZPRemoteConfig; values that are missing or cannot be converted leave the field
 * as it was. Later tests cover the separate FbRemoteValues holder, ad placeholders that follow a
 * setting, and analytics events with and without a registered sink. Settings, device identifier
 * and registered backends are shared static state, so a value set in one step is still there for
 * the next fetch.
 */
#include "ServicesTest.h"

#include "services/ADsVisibility.h"
#include "services/FBAnalytics.h"
#include "services/RemoteValueReader.h"
#include "services/doubles/ScriptedServices.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class RemoteConfigTest : public ServicesTest {
protected:
    void Fetch() { ZPRemoteConfig::FetchRemoteVariables(remote); }
    // Entries stay in the map between fetches, so a second Fetch in the same test reads the
    // earlier keys again together with the new ones.
    MapRemoteValues remote;
};

TEST_F(RemoteConfigTest, DefaultsBeforeAnyFetch) {
    ZPRemoteConfig::FetchRemoteVariables(); // no source registered: nothing changes
    EXPECT_FALSE(ZPRemoteConfig::dayStartInterAd);
    EXPECT_TRUE(ZPRemoteConfig::bannerAdEnabled);
    EXPECT_EQ(ZPRemoteConfig::adDelayTime_sdk, 10);
    EXPECT_EQ(ZPRemoteConfig::Rate_us_popup, 60);
    EXPECT_EQ(ZPRemoteConfig::schl_timerad, 45);
    EXPECT_EQ(ZPRemoteConfig::Inter_timer_ad, 120);
    EXPECT_FALSE(ZPRemoteConfig::use_admob_banner);
    EXPECT_TRUE(ZPRemoteConfig::deviceIds.empty());
    EXPECT_FALSE(ZPRemoteConfig::clps_bnr_id.empty()) << "the banner unit id is a build setting";
}

TEST_F(RemoteConfigTest, KeysThatDifferFromFieldNames) {
    // Field name on the left, remote key on the right. The last row has the same name on both
    // sides and shows that such fields go through the same lookup.
    const std::pair<const char*, const char*> table[] = {
        {"dayStartInterAd", "day_start"},
        {"bannerAdEnabled", "Banner"},
        {"openAdEnabled", "AppOpen"},
        {"levelCompleteInterEnabled", "lvl_complt"},
        {"levelCompleteFirstInterEnabled", "Ad_day1_cls1_end"},
        {"bestOfferRewardAdEnabled", "Reward_Bst_offer_job"},
        {"sprayRewardAdEnabled", "Reward_slap"},
        {"stunRewardAdEnabled", "Reward_punish"},
        {"InterShopClose", "Shop_clos"},
        {"schl_timerad", "schl_timerad"},
    };
    for (auto [field, key] : table)
        EXPECT_EQ(ZPRemoteConfig::KeyOf(field), key) << field;
}

TEST_F(RemoteConfigTest, MissingKeyKeepsDefaultPresentKeySets) {
    // A listed device, so the read lines stay visible.
    ZPRemoteConfig::SetDeviceUniqueIdentifier("test-device");
    remote.values["deviceIds"] = R"(["test-device"])";
    Fetch();
    EXPECT_FALSE(ZPRemoteConfig::dayStartInterAd);
    EXPECT_TRUE(log->Contains("Remote Config key 'day_start' not found."));

    remote.values["day_start"] = "true";
    remote.values["Reward_slap"] = "false";
    Fetch();
    EXPECT_TRUE(ZPRemoteConfig::dayStartInterAd);
    EXPECT_FALSE(ZPRemoteConfig::sprayRewardAdEnabled);
    // The line shows the converted value, so the remote text "true" is logged as 'True'.
    EXPECT_TRUE(log->Contains("Remote Config key 'day_start' found its value'True'."));
}

// Numbers: truncated toward zero inside their sane range; anything else keeps the default with a warning.
TEST_F(RemoteConfigTest, NumbersAreCheckedBeforeTheyReachTheTimers) {
    struct Case {
        const char* text;
        int expected;
        bool warns;
    };
    // Both ends of the range are accepted: 0 and 3600 are kept, while -5 and 3601 fall back to the
    // default of 10. 12.9 becomes 12. An empty text is not read as 0; it is refused with a warning
    // like "ten".
    const Case cases[] = {
        {"25", 25, false},  {"12.9", 12, false}, {"0", 0, false},   {"3600", 3600, false},
        {"-5", 10, true},   {"3601", 10, true},  {"nan", 10, true}, {"inf", 10, true},
        {"-inf", 10, true}, {"1e300", 10, true}, {"ten", 10, true}, {"", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The field would otherwise hold the value from the previous case, such as 3600 before
        // "-5", and the expected 10 would not show that the default was kept.
        ZPRemoteConfig::ResetToDefaults();
        log->Clear();
        remote.values["adDelayTime_sdk"] = c.text;
        Fetch();
        EXPECT_EQ(ZPRemoteConfig::adDelayTime_sdk, c.expected);
        EXPECT_EQ(log->Contains(engine::LogLevel::Warning, "adDelayTime_sdk"), c.warns);
    }
}

TEST_F(RemoteConfigTest, BooleansAndListsThatDoNotConvertAreKept) {
    remote.values["Banner"] = "maybe";
    remote.values["deviceIds"] = "not json";
    remote.values["Take_job"] = "0";
    Fetch();
    EXPECT_TRUE(ZPRemoteConfig::bannerAdEnabled);
    EXPECT_TRUE(ZPRemoteConfig::deviceIds.empty());
    EXPECT_FALSE(ZPRemoteConfig::Take_job) << "the remaining values are still read";

    // One entry that is not a string refuses the whole list: "a" is not taken on its own, and the
    // list stays empty until a fully valid one arrives.
    remote.values["deviceIds"] = R"(["a", 3])";
    Fetch();
    EXPECT_TRUE(ZPRemoteConfig::deviceIds.empty());
    remote.values["deviceIds"] = R"(["a","b"])";
    Fetch();
    EXPECT_EQ(ZPRemoteConfig::deviceIds, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RemoteConfigTest, StringsTakeTheRemoteText) {
    remote.values["clps_bnr_id"] = "unit/123";
    Fetch();
    EXPECT_EQ(ZPRemoteConfig::clps_bnr_id, "unit/123");
}

TEST_F(RemoteConfigTest, LogLevelFollowsDeviceList) {
    // Logging depends on whether this identifier is in the fetched list. "Device-42" differs in
    // its first letter, so the level becomes Warning; the exact text in the second fetch brings it
    // back to Debug.
    ZPRemoteConfig::SetDeviceUniqueIdentifier("device-42");
    remote.values["deviceIds"] = R"(["Device-42"])"; // case matters
    Fetch();
    EXPECT_EQ(engine::Log::minLevel(), engine::LogLevel::Warning);
    EXPECT_TRUE(log->Contains("Id not Found Disable All logs."));

    remote.values["deviceIds"] = R"(["x","device-42"])";
    Fetch();
    EXPECT_EQ(engine::Log::minLevel(), engine::LogLevel::Debug);
    EXPECT_TRUE(log->Contains("Id Found Enabling All logs."));
}

TEST_F(RemoteConfigTest, RegisteredSourceIsUsedByThePlainFetch) {
    remote.values["Shop_clos"] = "false";
    // FetchRemoteVariables without an argument reads from the source registered here. With none
    // registered it changes nothing, as the test of the defaults shows.
    ServiceBackends::RemoteValues().Register(&remote);
    ZPRemoteConfig::FetchRemoteVariables();
    EXPECT_FALSE(ZPRemoteConfig::InterShopClose);
}

TEST(RemoteValueReaderTest, BooleanReadings) {
    for (const char* t : {"1", "true", "TRUE", "t", "yes", "Y", "on"})
        EXPECT_EQ(RemoteValueReader::ParseBool(t), std::optional<bool>(true)) << t;
    // An empty text counts as false here, although the same text is refused for a number. Spaces
    // are not trimmed, so " yes" below has no reading at all.
    for (const char* t : {"0", "false", "False", "f", "no", "n", "off", ""})
        EXPECT_EQ(RemoteValueReader::ParseBool(t), std::optional<bool>(false)) << t;
    for (const char* t : {"2", "truee", " yes"})
        EXPECT_FALSE(RemoteValueReader::ParseBool(t).has_value()) << t;
}

// ---------------------------------------------------------------- FbRemoteValues

FirebaseRemoteData Record(const char* key, bool b, double n) {
    // Sets both the boolean and the number, so a test can show which one a handler takes: the
    // day-start handler uses the boolean and the delay handlers use the number.
    FirebaseRemoteData r;
    r.key = key;
    r.boolDefaultValue = b;
    r.numberDefaultValue = n;
    return r;
}

TEST_F(RemoteConfigTest, FbRemoteValueHandlersCopyAndLog) {
    FbRemoteValues::Fetch_DayStartInterAd(Record("day_start", true, 0));
    EXPECT_TRUE(FbRemoteValues::dayStartInterAd);
    EXPECT_TRUE(log->Contains("RemoteConfig_DayStartInterAdFetched True"));
    FbRemoteValues::InterAdDelay(Record("inter", false, 30.7));
    EXPECT_EQ(FbRemoteValues::interAdDelay, 30);
    EXPECT_TRUE(log->Contains("RemoteConfig_InterAdDelayFetched 30"));
    // Infinity has no whole-number value, so the handler must check before converting. The field
    // stays at 7, whereas 30.7 above was cut to 30.
    FbRemoteValues::DelayBetweenAds(Record("d", false, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(FbRemoteValues::delayBetweenAds, 7);
    EXPECT_FALSE(ZPRemoteConfig::dayStartInterAd) << "the two holders are separate";
}

// ---------------------------------------------------------------- ADsVisibility

TEST_F(RemoteConfigTest, AdsVisibilityDecidesOnceByItsFlag) {
    struct Case {
        ImmersiveAdsRC rc;
        bool flag;
        bool shown;
    };
    // Switches off a single wall. The first case shows a wall whose setting was left alone, and
    // the last three kinds are expected to stay hidden although nothing is switched off for them
    // here.
    ZPRemoteConfig::IM_FoodWall = false;
    const Case cases[] = {
        {ImmersiveAdsRC::IM_BusinessWall, true, true},
        {ImmersiveAdsRC::IM_FoodWall, false, false},
        {ImmersiveAdsRC::IM_RefillInkTable, true, false},
        {ImmersiveAdsRC::IM_MonitorTheHall, true, false},
        {ImmersiveAdsRC::IM_SharpenPencilTable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ImmersiveAdsRCName(c.rc));
        auto* go = engine::GameObject::Create("Wall");
        auto* placeholder = engine::GameObject::Create("Placeholder");
        auto* vis = go->AddComponent<ADsVisibility>();
        vis->rcName = c.rc;
        vis->adsPlaceHodlers = {placeholder};
        // The decision is taken in this first frame, so the setting's name and the placeholders
        // have to be assigned before it.
        Frames(1);
        EXPECT_EQ(vis->rcVal, c.shown);
        EXPECT_EQ(placeholder->activeSelf(), c.shown);
    }
    // A later change of the flag does not change a decision already taken.
    auto* go = engine::GameObject::Create("Wall");
    auto* vis = go->AddComponent<ADsVisibility>();
    vis->rcName = ImmersiveAdsRC::IM_FilmWall;
    Frames(1);
    // The first frame has already decided that the wall is shown. Changing the setting now must
    // not make it disappear in the middle of a scene, so rcVal stays true.
    ZPRemoteConfig::IM_FilmWall = false;
    Frames(1);
    EXPECT_TRUE(vis->rcVal);
}

// ---------------------------------------------------------------- analytics

TEST_F(RemoteConfigTest, EventsWithoutManagerAreDroppedWithTheLine) {
    FBAnalytics::CustomEvent("Gameplay_Start");
    EXPECT_TRUE(log->Contains(FBAnalytics::kNoManagerMessage));
    EXPECT_FALSE(log->Contains("ZP_Gameplay_Start"));

    // A registered sink is enough for the event to go through, with no manager object built in
    // this test. The log line carries the ZP_ prefix, while the sink receives the name without it.
    RecordingAnalytics sink;
    ServiceBackends::Analytics().Register(&sink);
    FBAnalytics::CustomEvent("Day_1_Class_1_Start");
    EXPECT_TRUE(log->Contains("ZP_Day_1_Class_1_Start"));
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0], "Day_1_Class_1_Start");
}

class ThrowingAnalytics : public IAnalyticsSink {
public:
    void CustomEvent(const std::string&) override { throw std::runtime_error("service down"); }
};

TEST_F(RemoteConfigTest, AnalyticsFailureIsLoggedNotThrown) {
    ThrowingAnalytics sink;
    ServiceBackends::Analytics().Register(&sink);
    // Events are sent from the middle of game code, so an exception from the service must end
    // inside CustomEvent. It is turned into an error line that keeps the exception's text.
    EXPECT_NO_THROW(FBAnalytics::CustomEvent("Teacher_Confirmed"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "service down"));
}

} // namespace
