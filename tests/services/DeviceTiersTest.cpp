/*
 * Checks how device facts and tier rules decide the static ad switches in AdConstants, and how a
 * frame rate is picked for the hardware. Most tests build settings in code, write them to JSON and
 * let DeviceSettingsManager parse and apply that text to a fake device whose facts can be changed.
 * Entries for the device's own OS version come first, and an Any entry counts only when none of
 * those fired. The switches are static, so they are put back to their defaults around each test
 * and each table row.
 */
#include "services/AdConstants.h"
#include "services/DeviceSettingsManager.h"
#include "services/doubles/ScriptedDevice.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// All twelve members of one tier; `on` sets every switch, AdDelay its value.
AdsControl Tier(bool on, int delay) {
    AdsControl c;
    c.AdDelay = delay;
    c.banner = c.adaptiveBanner = c.native = c.staticAd = c.interstitialAd = c.RewardedAd = on;
    c.RewardedInterstitialAd = c.ApplovinAppOpenAd = c.AdmobAppOpenAd = on;
    return c;
}

// The three tiers are told apart by their delays of 1, 3 and 5 and by their switches: everything
// on for all devices, only the Admob app-open ad on for low-end, only rewarded ads on for limited.
DeviceSettings Tiers() {
    DeviceSettings s;
    s.allDevicesSettings = Tier(true, 1);
    s.lowEndDeviceSettings = Tier(false, 3);
    s.lowEndDeviceSettings.AdmobAppOpenAd = true; // shows that the limited record's is used instead
    s.limitadsettings = Tier(false, 5);
    s.limitadsettings.RewardedAd = true;
    return s;
}

// The graphics threshold is always 0, so only the memory and battery rules are exercised. An empty
// outcome means the rule may fire but has nothing to apply. The default battery threshold of 20
// lies well below the usual device level of 0.8, that is 80%.
AndroidDevice Entry(AndroidOS os, int memory, std::optional<DeviceLowMemorySettings> onMemory,
                    int battery = 20, std::optional<DeviceLowMemorySettings> onBattery = std::nullopt) {
    AndroidDevice d;
    d.os = os;
    d.deviceHardware.threshold_SystemMemory = memory;
    d.deviceHardware.onLowMemorySettings = onMemory;
    d.deviceHardware.threshold_GraphicsMemory = 0;
    d.deviceHardware.threshold_BatteryLevel = battery;
    d.deviceHardware.onLowBatterySettings = onBattery;
    return d;
}

class DeviceTiersTest : public ServicesTest {
protected:
    DeviceTiersTest() {
        // The switches, the last tier and the tier file setting are static and would otherwise
        // carry over from an earlier test.
        AdConstants::ResetToDefaults();
        DeviceSettingsManager::ResetLastTier();
        DeviceSettingsManager::UseTierFile({}, {});
        device = std::make_shared<FixedDeviceInfo>(
            DeviceFacts{"Android OS 9.0 / API-28", "Pixel", 2048, 1024, 8, 0.8f, 60});
        DeviceInfo::Use(device);
        manager = engine::GameObject::Create("AdController")->AddComponent<DeviceSettingsManager>();
    }
    ~DeviceTiersTest() override {
        // Takes the fake device out of the static slot, so later tests do not read its facts.
        DeviceInfo::Use(nullptr);
        AdConstants::ResetToDefaults();
    }
    // Passes the settings as JSON text, not as a struct, so the writer and the parser are part of
    // every test that uses this.
    bool Apply(const DeviceSettings& s) {
        manager->deviceSettingsJson = DeviceSettingsJson::Write(s);
        return manager->ApplyDeviceSettings();
    }
    std::shared_ptr<FixedDeviceInfo> device;
    DeviceSettingsManager* manager = nullptr;
};

// The first flag marks the device as low-end, the second limits its ads.
constexpr DeviceLowMemorySettings kLowEnd{true, false};
constexpr DeviceLowMemorySettings kLimited{false, true};
constexpr DeviceLowMemorySettings kBoth{true, true};

// The device has 2048 MB and the threshold is 2048, which is enough to fire. The end state mixes
// three records: banner, interstitial and the delay of 1 from all devices, the adaptive banner
// from low-end, and the Admob app-open switch from limited, which is why it is off although
// low-end has it on.
TEST_F(DeviceTiersTest, LowEndAloneEndsWithTheAllDevicesValuesExceptTwo) {
    DeviceSettings s = Tiers();
    s.androidSettings = {Entry(AndroidOS::Android_9_0, 2048, kLowEnd)};
    ASSERT_TRUE(Apply(s));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::limitAds);
    EXPECT_TRUE(AdConstants::showBannerAd && AdConstants::showInterstitialAd &&
                AdConstants::showApplovinAppOpen);
    EXPECT_EQ(AdConstants::adDelay, 1);
    EXPECT_FALSE(AdConstants::showAdaptiveBannerAd) << "kept from the low-end tier";
    EXPECT_FALSE(AdConstants::showAdmobAppOpen) << "copied from the limited-ads record";
    EXPECT_TRUE(log->Contains("========== Android OS 9.0 Detected ============="));
    EXPECT_TRUE(log->Contains("========== Android OS 9.0 Has low Ram than threshold ============="));
    EXPECT_NE(DeviceSettingsManager::lastTier().find("low-end"), std::string::npos);
}

// With both flags the limited record stays in force: delay 5 and rewarded ads on. The step that
// copies the all-devices values must not run afterwards, hence the check for its missing log line.
TEST_F(DeviceTiersTest, LowEndAndLimitedKeepTheLimitedRecord) {
    DeviceSettings s = Tiers();
    s.androidSettings = {Entry(AndroidOS::Android_9_0, 2048, kBoth)};
    ASSERT_TRUE(Apply(s));
    EXPECT_FALSE(AdConstants::showBannerAd);
    EXPECT_FALSE(AdConstants::showInterstitialAd);
    EXPECT_TRUE(AdConstants::showRewardedAd);
    EXPECT_EQ(AdConstants::adDelay, 5);
    EXPECT_FALSE(log->Contains("applying all settings"));
    EXPECT_NE(DeviceSettingsManager::lastTier().find("low-end, limited ads"), std::string::npos);
}

// The rules as a table: which entries there are, the device, and what fires.
TEST_F(DeviceTiersTest, RuleTable) {
    struct Case {
        const char* what;
        std::vector<AndroidDevice> entries;
        DeviceFacts facts;
        bool lowEnd, limited;
    };
    const DeviceFacts android9{"Android OS 9.0 / API-28", "Pixel", 4096, 1024, 8, 0.8f, 60};
    DeviceFacts noBattery = android9;
    // A negative level stands for a device that reports no battery, which fires the battery rule
    // whatever its threshold.
    noBattery.batteryLevel = -1;
    DeviceFacts lowBattery = android9;
    // The threshold is inclusive. As 0.2f is not exactly 0.2, the row also guards the conversion
    // to percent.
    lowBattery.batteryLevel = 0.2f;
    // The OS text names no Android version, so the row using it relies on an Any entry.
    DeviceFacts desktop{"Linux 6.1.0 x86_64", "Desktop", 1024, 1024, 8, 0.9f, 60};
    // A threshold of 99999 would fire on any device here, so where it has no effect the entry was
    // not considered; a threshold of 0 cannot fire by memory. In the first Any row the own entry
    // sets low-end only, and a true limited flag would betray that Any was applied as well.
    const std::vector<Case> cases = {
        {"nothing matches and no Any entry",
         {Entry(AndroidOS::Android_10, 99999, kBoth)},
         android9,
         false,
         false},
        {"matching entry, memory above the threshold",
         {Entry(AndroidOS::Android_9_0, 2048, kBoth)},
         android9,
         false,
         false},
        {"memory at the threshold fires", {Entry(AndroidOS::Android_9_0, 4096, kBoth)}, android9, true, true},
        {"no battery level always fires",
         {Entry(AndroidOS::Android_9_0, 0, {}, 20, kLimited)},
         noBattery,
         false,
         true},
        {"battery at 20% with threshold 20 fires",
         {Entry(AndroidOS::Android_9_0, 0, {}, 20, kBoth)},
         lowBattery,
         true,
         true},
        {"battery 80% does not fire",
         {Entry(AndroidOS::Android_9_0, 0, {}, 20, kBoth)},
         android9,
         false,
         false},
        {"Any only when nothing fired: it fired",
         {Entry(AndroidOS::Android_9_0, 4096, kLowEnd), Entry(AndroidOS::Any, 99999, kLimited)},
         android9,
         true,
         false},
        {"Any only when nothing fired: nothing did",
         {Entry(AndroidOS::Android_9_0, 0, kLowEnd), Entry(AndroidOS::Any, 99999, kLimited)},
         android9,
         false,
         true},
        {"Any on a desktop", {Entry(AndroidOS::Any, 2048, kBoth)}, desktop, true, true},
        {"a fired rule without an outcome applies nothing",
         {Entry(AndroidOS::Android_9_0, 4096, {})},
         android9,
         false,
         false},
    };
    for (const Case& c : cases) {
        AdConstants::ResetToDefaults();
        // The manager reads the facts through this shared object, so changing them here is enough
        // to simulate another device.
        device->facts = c.facts;
        DeviceSettings s = Tiers();
        s.androidSettings = c.entries;
        ASSERT_TRUE(Apply(s)) << c.what;
        EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd) << c.what;
        EXPECT_EQ(AdConstants::limitAds, c.limited) << c.what;
        // Interstitials go off only when both flags are set. Low-end alone ends with the
        // all-devices value, and the limited flag alone leaves the switch on.
        EXPECT_EQ(AdConstants::showInterstitialAd, !(c.lowEnd && c.limited)) << c.what;
    }
}

TEST_F(DeviceTiersTest, EnumerationMembersByNameOrNumberText) {
    DeviceSettings s = Tiers();
    s.androidSettings = {Entry(AndroidOS::Android_9_0, 4096, kBoth)};
    std::string json = DeviceSettingsJson::Write(s);
    const auto at = json.find("\"Android_9_0\"");
    ASSERT_NE(at, std::string::npos);
    // Thirteen characters are the eleven of the name plus its two quotes. The number is put in as
    // text and must be read as the same member.
    json.replace(at, 13, "\"8\"");
    std::string error;
    auto parsed = DeviceSettingsJson::Parse(json, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->androidSettings[0].os, AndroidOS::Android_9_0);
}

// Bad tier JSON leaves every switch as it was.
TEST_F(DeviceTiersTest, BadTierJsonAppliesNothing) {
    DeviceSettings s = Tiers();
    // This entry would fire on the fixture's 2048 MB and set both flags, so flags that remain
    // false prove that the JSON was refused as a whole.
    s.androidSettings = {Entry(AndroidOS::Android_9_0, 99999, kBoth)};
    const std::string good = DeviceSettingsJson::Write(s);
    // Changes the first match only. A missing match is reported as a failure, because the
    // unchanged good JSON would otherwise be tested as if it were bad.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string j = good;
        const auto at = j.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) j.replace(at, from.size(), to);
        return j;
    };
    // Most rows stay well-formed JSON with one wrong detail. In the last one the original outcome
    // object moves under a key "x", so the text still parses and only the type of
    // onLowMemorySettings is wrong.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"platform\": "},
        {"an array", "[]"},
        {"unknown enum member", replaced("\"Android_9_0\"", "\"Android_13\"")},
        {"number past the enum", replaced("\"Android_9_0\"", "\"12\"")},
        {"unknown platform", replaced("\"Android\"", "\"Windows\"")},
        {"a switch as text", replaced("\"banner\":true", "\"banner\":\"true\"")},
        {"a threshold as a fraction",
         replaced("\"threshold_SystemMemory\":99999", "\"threshold_SystemMemory\":2.5")},
        {"a missing tier", replaced("\"limitadsettings\"", "\"limitadsetting\"")},
        {"a negative delay", replaced("\"AdDelay\":5", "\"AdDelay\":-5")},
        {"an outcome as a number",
         replaced("\"onLowMemorySettings\":{", "\"onLowMemorySettings\":7,\"x\":{")},
    };
    for (const auto& [what, json] : cases) {
        AdConstants::ResetToDefaults();
        // Differs from the default, so it also shows that a failed apply does not reset the
        // switches. Interstitials on and a delay of 1 are the defaults checked further down.
        AdConstants::showBannerAd = false; // a value that must survive
        manager->deviceSettingsJson = json;
        EXPECT_FALSE(manager->ApplyDeviceSettings()) << what;
        EXPECT_FALSE(AdConstants::showBannerAd) << what;
        EXPECT_FALSE(AdConstants::isLowEndDevice || AdConstants::limitAds) << what;
        EXPECT_TRUE(AdConstants::showInterstitialAd) << what;
        EXPECT_EQ(AdConstants::adDelay, 1) << what;
    }
}

TEST_F(DeviceTiersTest, TheAuthoredTiersRead) {
    auto authored = AdsSettings::Load();
    ASSERT_TRUE(authored);
    EXPECT_FALSE(authored->deviceSettings.androidSettings.empty());
    EXPECT_EQ(authored->lowEndDevices.Devices.size(), 2u);
    std::string error;
    // Writes, parses and writes again. Equal text on both sides means that no field the writer
    // puts out is lost or altered by the parser.
    auto again = DeviceSettingsJson::Parse(DeviceSettingsJson::Write(authored->deviceSettings), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(DeviceSettingsJson::Write(*again), DeviceSettingsJson::Write(authored->deviceSettings));
}

TEST_F(DeviceTiersTest, ModelListMarksALowEndModel) {
    // The tiers are set directly, since this path takes only the model list as JSON.
    manager->_adsSettings = AdsSettings{Tiers(), {}};
    device->facts.deviceModel = "OPPO CPH1853 (global)";
    // The match ignores case and accepts a part of the name: "oppo cph1853" is found in "OPPO
    // CPH1853 (global)". Banners are off afterwards, unlike in the low-end case that comes from an
    // OS entry.
    manager->ApplyDeviceModelSettings(R"({"Devices": ["Vivo 2007", "oppo cph1853"]})");
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::showBannerAd);
}

TEST(AutoFrameRateTest, TiersAndRates) {
    struct Case {
        int memory, processors;
        double refresh;
        AutoFrameRateManager::DeviceTier tier;
        int fps;
    };
    using T = AutoFrameRateManager::DeviceTier;
    // The rows sit on the borders: 2048 MB is low-end and 2049 mid-range, 4096 MB is mid-range
    // with 6 processors and high-end with 8, 6144 MB is high-end and 6145 ultra. Few processors
    // outweigh memory, so 8192 MB with 4 of them is still low-end.
    const Case cases[] = {
        {2048, 8, 120, T::LowEnd, 30},   {2049, 8, 120, T::MidRange, 45}, {8192, 4, 120, T::LowEnd, 30},
        {3072, 8, 120, T::MidRange, 45}, {4096, 6, 120, T::MidRange, 45}, {4096, 8, 120, T::HighEnd, 60},
        {4096, 8, 60, T::HighEnd, 60},   {6144, 8, 120, T::HighEnd, 60},  {6145, 8, 120, T::Ultra, 90},
        {8192, 8, 75, T::Ultra, 75},     {8192, 8, 0, T::Ultra, 60},      {8192, 8, -1, T::Ultra, 60},
    };
    for (const Case& c : cases) {
        DeviceFacts f;
        f.systemMemoryMB = c.memory;
        f.processorCount = c.processors;
        const T tier = AutoFrameRateManager::GetDeviceTier(f);
        EXPECT_EQ(tier, c.tier) << c.memory << " MB, " << c.processors;
        // The tier's rate is capped by the display: ultra asks for 90, and a 75 Hz screen brings
        // it down to 75. A refresh rate of 0 or -1 counts as unknown and gives 60.
        EXPECT_EQ(AutoFrameRateManager::ClampToRefreshRate(AutoFrameRateManager::GetFrameRateForTier(tier),
                                                           c.refresh),
                  c.fps)
            << c.memory << " MB at " << c.refresh << " Hz";
    }
    // Comparisons with NaN are false, so a plain minimum would not catch it. Infinity is not taken
    // as an unlimited display either; both fall back to 60.
    EXPECT_EQ(AutoFrameRateManager::ClampToRefreshRate(90, std::numeric_limits<double>::quiet_NaN()), 60);
    EXPECT_EQ(AutoFrameRateManager::ClampToRefreshRate(90, std::numeric_limits<double>::infinity()), 60);
}

TEST_F(DeviceTiersTest, FrameRateIsAppliedAtStartAndNeverZero) {
    device->facts.systemMemoryMB = 8192;
    // The memory makes this an ultra device asking for 90, but the unknown refresh rate brings the
    // applied value to 60 instead of 0.
    device->facts.refreshRate = 0;
    auto* fr = engine::GameObject::Create("Fps")->AddComponent<AutoFrameRateManager>();
    Frames(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    // A manual rate takes the place of the tier's but is capped too: 144 becomes 120 on a 120 Hz
    // screen. Start is called by hand to apply it again.
    fr->manualTargetFrameRate = 144;
    device->facts.refreshRate = 120;
    fr->Start();
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    // Target rate and vSync are static engine settings, so they are set back for later tests.
    engine::Application::SetTargetFrameRate(-1);
    engine::Application::SetVSyncCount(1);
}

} // namespace
