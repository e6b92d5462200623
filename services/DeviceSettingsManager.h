#pragma once

#include "services/DeviceInfo.h"
#include "services/DeviceSettings.h"

#include "engine/core/Component.h"

#include <optional>
#include <string>

// The authored tier data: the tier description and the low-end model list,
// read from assets/services/device_tiers.json and low_end_devices.json.
struct AdsSettings {
    DeviceSettings deviceSettings;
    LowEndDevices lowEndDevices;

    static constexpr const char* kTiersPath = "services/device_tiers.json";
    static constexpr const char* kLowEndPath = "services/low_end_devices.json";
    // Reads both files; a broken one is reported by name and gives nothing.
    static std::optional<AdsSettings> Load();
    // The tier JSON of `settings`, echoed to the log (an authoring aid).
    static std::string SaveJson(const DeviceSettings& settings);
};

// Matches the running device against the tier description once, at ad
// start-up, and writes the per-format switches and the minimum ad delay
// into AdConstants. A tier description that does not read is not applied
// at all: every switch keeps its value.
class DeviceSettingsManager : public engine::Component {
public:
    // The tier JSON to apply; empty: the authored AdsSettings.
    std::string deviceSettingsJson;
    // Apply when the component starts, for a build without the mediation
    // controller (which otherwise applies it at its start-up).
    bool applyAtStart = false;
    // The AdsSettings in use (the authored data, rebuilt from the JSON applied).
    std::optional<AdsSettings> _adsSettings;
    std::optional<AndroidDevice> currentAndroidDevice;
    std::optional<IOSDevice> currentIosDevice;
    LowEndDevices lowendDevices;

    // Read-only copies of the outcome.
    bool showProperity = false;
    bool lowEndDeviceSettings = false;
    bool LimitAdsDeviceSettings = false;
    bool LowMemoryAdsSettings = false;
    bool ShowBanner = true;
    bool ShowNativeBanner = true;
    bool ShowStatic = true;
    bool ShowInterstitial = true;
    bool ShowRewarded = true;
    bool ShowRewardedInterstitial = true;
    bool showAppOpenAd = true;

    // Applies the tier; false when the JSON did not read (nothing changed).
    bool ApplyDeviceSettings();
    void ApplyDeviceModelSettings(const std::string& json);
    void ApplyLowMemorySettings();
    // One outcome of a rule that fired.
    void SetAdsControl(const DeviceLowMemorySettings& outcome);
    void Start() override;

    // A tier file given on the command line, used instead of the authored data.
    static void UseTierFile(std::string json, std::string fileName);
    // In words, what the last ApplyDeviceSettings decided ("low-end (Any: memory)"); empty before.
    static const std::string& lastTier();
    static void ResetLastTier();

private:
    bool EvaluateRules(const DeviceHardwareSettings& hw, const DeviceFacts& facts, const std::string& name);
    void ApplyAllDevices();
    void CopyOutcome();
    std::string fired_;
};

// Picks a target frame rate from the device's memory and processor count,
// never above the display's refresh rate. Survives scene changes.
class AutoFrameRateManager : public engine::Component {
public:
    enum class DeviceTier { LowEnd = 0, MidRange = 1, HighEnd = 2, Ultra = 3 };

    bool wantsUpdate() const override { return false; }

    // 0 or less: automatic.
    int manualTargetFrameRate = 0;

    static DeviceTier GetDeviceTier(const DeviceFacts& facts);
    static int GetFrameRateForTier(DeviceTier tier);
    // min(fps, refresh); a refresh rate the device cannot tell (0, negative,
    // not a number) counts as 60 Hz.
    static int ClampToRefreshRate(int fps, double refreshRate);
    static void ApplyFrameRate(int fps);
    static const char* ToString(DeviceTier tier);

    void Awake() override;
    void Start() override;
};
