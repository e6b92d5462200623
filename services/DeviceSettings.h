#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The device-tier records: what each tier allows, the hardware rules of a
// device entry and the whole tier description, with their JSON exchange
// form. Reading is all-or-nothing: one bad member and nothing is returned.

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0,
    Android_5_0,
    Android_5_1,
    Android_6_0,
    Android_7_0,
    Android_7_1,
    Android_8_0,
    Android_8_1,
    Android_9_0,
    Android_10,
    Android_11,
    Android_12,
};
enum class IOSOS { Any = 0, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

const char* ToString(DeviceType v);
const char* ToString(AndroidOS v);
const char* ToString(IOSOS v);
// The text searched for in the operating-system description ("Android OS 9.0"); empty for Any.
const char* DisplayName(AndroidOS v);

// What a tier allows.
struct AdsControl {
    int AdDelay = 1;
    int firstAppOpenAdSession = 2;        // carried, not applied
    bool showAppOpenAfterEveryAd = false; // carried, not applied
    bool banner = true;
    bool adaptiveBanner = true;
    bool native = true;
    bool staticAd = true;
    bool interstitialAd = true;
    bool RewardedAd = true;
    bool RewardedInterstitialAd = true;
    bool ApplovinAppOpenAd = true;
    bool AdmobAppOpenAd = true;
};

// The outcome of a hardware rule that fired.
struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
};

struct DeviceHardwareSettings {
    int threshold_SystemMemory = 2048; // MB
    std::optional<DeviceLowMemorySettings> onLowMemorySettings;
    int threshold_GraphicsMemory = 512; // MB
    std::optional<DeviceLowMemorySettings> onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 20; // percent
    std::optional<DeviceLowMemorySettings> onLowBatterySettings;
};

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    DeviceHardwareSettings deviceHardware;
};
struct IOSDevice {
    IOSOS os = IOSOS::Any;
    DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    std::optional<AdsControl> lowMemorySettings;
};

struct LowEndDevices {
    std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
};

namespace DeviceSettingsJson {

// Reads the tier JSON. On failure returns nothing and says why in `error`
// (naming the member, e.g. "androidSettings[1].os: no AndroidOS member 'Android_13'").
std::optional<DeviceSettings> Parse(std::string_view json, std::string& error);
// The JSON form (enumeration members by name).
std::string Write(const DeviceSettings& settings);

std::optional<LowEndDevices> ParseLowEndDevices(std::string_view json, std::string& error);
std::string WriteLowEndDevices(const LowEndDevices& devices);

} // namespace DeviceSettingsJson
