/*
 * Turns the device-tier JSON into DeviceSettings and back, and does the same for the low-end model
 * list. Parse walks the document from the top through small typed readers, each handed the path of
 * what it reads. The first bad member throws Bad with that path, and Parse catches it and passes
 * the text out through `error`. Write mirrors the readers, so what it produces from a parsed
 * record can be parsed again, which ApplyDeviceSettings relies on. The name tables serve both
 * directions and are indexed by the enumeration values.
 */
#include "services/DeviceSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using nlohmann::json;

// The name tables are indexed by the enumerator's value, so their order must follow the enums in
// the header. The fixed size does not catch a forgotten name: a std::array with too few
// initializers fills the rest with null pointers, and Enum would then compare a string with null.
constexpr std::array<const char*, 2> kDeviceTypes{"Android", "Ios"};
constexpr std::array<const char*, 12> kAndroidOS{"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                                 "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                                 "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
// Parallel to kAndroidOS, slot by slot. The texts are looked for inside the platform's
// description: "Android OS 9.0" is found in "Android OS 9.0 / API-28". From 10 on the major number
// alone is the pattern.
constexpr std::array<const char*, 12> kAndroidNames{"",
                                                    "Android OS 5.0",
                                                    "Android OS 5.1",
                                                    "Android OS 6.0",
                                                    "Android OS 7.0",
                                                    "Android OS 7.1",
                                                    "Android OS 8.0",
                                                    "Android OS 8.1",
                                                    "Android OS 9.0",
                                                    "Android OS 10",
                                                    "Android OS 11",
                                                    "Android OS 12"};
constexpr std::array<const char*, 7> kIOSOS{"Any",    "IOS_11", "IOS_12", "IOS_13",
                                            "IOS_14", "IOS_15", "IOS_16"};

// A reading failure, carrying the member path.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Builds the dotted path used in messages: "androidSettings[1]" and "os" give
// "androidSettings[1].os". An empty path stands for the document root and adds no leading dot.
std::string Join(const std::string& path, std::string_view member) {
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

// Returns a reference into `obj`, so the document must outlive it; Parse keeps `root` alive for
// the whole read. A member that is present but null is returned like any other, and the typed
// reader that asked for it refuses it.
const json& Member(const json& obj, const std::string& path, std::string_view name) {
    if (!obj.is_object()) throw Bad(path + ": must be an object");
    auto it = obj.find(name);
    if (it == obj.end()) throw Bad(Join(path, name) + ": missing");
    return *it;
}

int Int(const json& obj, const std::string& path, std::string_view name) {
    const json& v = Member(obj, path, name);
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Read as long long first so that the range can be tested before narrowing: 3000000000 is
        // an integer to the parser but does not fit a 32-bit int, and drops to the throw below.
        // 20.0 does not get this far, since the parser stores it as a floating-point number.
        const auto i = v.get<long long>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
    }
    throw Bad(Join(path, name) + ": must be a whole number");
}

bool Bool(const json& obj, const std::string& path, std::string_view name) {
    const json& v = Member(obj, path, name);
    // Strict on purpose of type: 0, 1 and "true" are refused rather than converted.
    if (!v.is_boolean()) throw Bad(Join(path, name) + ": must be true or false");
    return v.get<bool>();
}

// An enumeration member by name, or by its number written as text.
template <std::size_t N>
int Enum(const json& v, const std::string& path, const std::array<const char*, N>& names, const char* type) {
    // Only text is accepted. "8" selects member 8, while a bare JSON number 8 ends in the error at
    // the bottom.
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Names are tried before digits and compared exactly, upper and lower case included.
        for (std::size_t i = 0; i < N; ++i)
            if (s == names[i]) return static_cast<int>(i);
        // At most three digits, so std::stoi cannot overflow and throw. With the 12 Android names
        // "8" gives 8 (Android_9_0) and "007" gives 7, while "12" passes the digit test, fails the
        // range test and is reported as an unknown member.
        if (!s.empty() && s.size() <= 3 && s.find_first_not_of("0123456789") == std::string::npos) {
            const int n = std::stoi(s);
            if (n >= 0 && n < static_cast<int>(N)) return n;
        }
        throw Bad(path + ": no " + type + " member '" + s + "'");
    }
    throw Bad(path + ": must be the name of a " + type + " member");
}

// Every member is required: the defaults in AdsControl do not stand in for a missing one, because
// Member throws first. An AdDelay of 0 is accepted, a negative one is not.
AdsControl ReadAdsControl(const json& v, const std::string& path) {
    if (!v.is_object()) throw Bad(path + ": must be an object");
    AdsControl c;
    c.AdDelay = Int(v, path, "AdDelay");
    if (c.AdDelay < 0) throw Bad(path + ".AdDelay: must not be negative");
    c.firstAppOpenAdSession = Int(v, path, "firstAppOpenAdSession");
    c.showAppOpenAfterEveryAd = Bool(v, path, "showAppOpenAfterEveryAd");
    c.banner = Bool(v, path, "banner");
    c.adaptiveBanner = Bool(v, path, "adaptiveBanner");
    c.native = Bool(v, path, "native");
    c.staticAd = Bool(v, path, "staticAd");
    c.interstitialAd = Bool(v, path, "interstitialAd");
    c.RewardedAd = Bool(v, path, "RewardedAd");
    c.RewardedInterstitialAd = Bool(v, path, "RewardedInterstitialAd");
    c.ApplovinAppOpenAd = Bool(v, path, "ApplovinAppOpenAd");
    c.AdmobAppOpenAd = Bool(v, path, "AdmobAppOpenAd");
    return c;
}

// The keys must match those in ReadAdsControl letter for letter, mixed capitals included. A key
// renamed here alone makes the next Parse fail with "missing".
json WriteAdsControl(const AdsControl& c) {
    return json{{"AdDelay", c.AdDelay},
                {"firstAppOpenAdSession", c.firstAppOpenAdSession},
                {"showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd},
                {"banner", c.banner},
                {"adaptiveBanner", c.adaptiveBanner},
                {"native", c.native},
                {"staticAd", c.staticAd},
                {"interstitialAd", c.interstitialAd},
                {"RewardedAd", c.RewardedAd},
                {"RewardedInterstitialAd", c.RewardedInterstitialAd},
                {"ApplovinAppOpenAd", c.ApplovinAppOpenAd},
                {"AdmobAppOpenAd", c.AdmobAppOpenAd}};
}

// An absent or null outcome means the rule applies nothing.
std::optional<DeviceLowMemorySettings> ReadOutcome(const json& hw, const std::string& path,
                                                   std::string_view name) {
    auto it = hw.find(name);
    if (it == hw.end() || it->is_null()) return std::nullopt;
    const std::string p = Join(path, name);
    // Once an outcome is present both switches are required; a half-filled one throws rather than
    // counting as false.
    return DeviceLowMemorySettings{Bool(*it, p, "lowEndDevice"), Bool(*it, p, "limitAds")};
}

json WriteOutcome(const std::optional<DeviceLowMemorySettings>& o) {
    // Null and a left-out key mean the same to ReadOutcome, so a rule without an outcome survives
    // writing and reading.
    if (!o) return nullptr;
    return json{{"lowEndDevice", o->lowEndDevice}, {"limitAds", o->limitAds}};
}

// Takes the whole device entry and not just its deviceHardware object, because the battery
// threshold that counts is a member of the entry.
DeviceHardwareSettings ReadHardware(const json& entry, const std::string& path) {
    const std::string p = Join(path, "deviceHardware");
    const json& hw = Member(entry, path, "deviceHardware");
    if (!hw.is_object()) throw Bad(p + ": must be an object");
    DeviceHardwareSettings h;
    h.threshold_SystemMemory = Int(hw, p, "threshold_SystemMemory");
    h.onLowMemorySettings = ReadOutcome(hw, p, "onLowMemorySettings");
    h.threshold_GraphicsMemory = Int(hw, p, "threshold_GraphicsMemory");
    h.onlowGraphicsMemorySettings = ReadOutcome(hw, p, "onlowGraphicsMemorySettings");
    // Still type-checked although the value is replaced below: text or a fraction here fails the
    // whole read. With 30 here and 15 on the entry the result is 15; with 30 here and nothing on
    // the entry it is 20.
    if (hw.contains("threshold_BatteryLevel"))
        h.threshold_BatteryLevel = Int(hw, p, "threshold_BatteryLevel");
    h.onLowBatterySettings = ReadOutcome(hw, p, "onLowBatterySettings");
    // The entry's own battery threshold (default 20) replaces the one inside.
    h.threshold_BatteryLevel =
        entry.contains("threshold_BatteryLevel") ? Int(entry, path, "threshold_BatteryLevel") : 20;
    return h;
}

json WriteHardware(const DeviceHardwareSettings& h) {
    return json{{"threshold_SystemMemory", h.threshold_SystemMemory},
                {"onLowMemorySettings", WriteOutcome(h.onLowMemorySettings)},
                {"threshold_GraphicsMemory", h.threshold_GraphicsMemory},
                {"onlowGraphicsMemorySettings", WriteOutcome(h.onlowGraphicsMemorySettings)},
                {"threshold_BatteryLevel", h.threshold_BatteryLevel},
                {"onLowBatterySettings", WriteOutcome(h.onLowBatterySettings)}};
}

const json& Array(const json& root, const char* name) {
    const json& a = Member(root, "", name);
    if (!a.is_array()) throw Bad(std::string(name) + ": must be a list");
    return a;
}

} // namespace

// The cast to size_t turns a negative value into a huge index, so one comparison covers both ends
// of the table. The "?" for a value outside it is no member name, and Parse would refuse it.
const char* ToString(DeviceType v) {
    const auto i = static_cast<std::size_t>(v);
    return i < kDeviceTypes.size() ? kDeviceTypes[i] : "?";
}
const char* ToString(AndroidOS v) {
    const auto i = static_cast<std::size_t>(v);
    return i < kAndroidOS.size() ? kAndroidOS[i] : "?";
}
const char* ToString(IOSOS v) {
    const auto i = static_cast<std::size_t>(v);
    return i < kIOSOS.size() ? kIOSOS[i] : "?";
}
const char* DisplayName(AndroidOS v) {
    const auto i = static_cast<std::size_t>(v);
    return i < kAndroidNames.size() ? kAndroidNames[i] : "";
}

namespace DeviceSettingsJson {

std::optional<DeviceSettings> Parse(std::string_view text, std::string& error) {
    // The `false` turns off exceptions, so a syntax error comes back as a discarded value. That
    // matters because this call stands outside the try block below.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // Tested before any member is read: the readers get an empty path for the root, so Member's
    // own message would name nothing.
    if (!root.is_object()) {
        error = "must be a JSON object";
        return std::nullopt;
    }
    try {
        DeviceSettings s;
        s.platform = static_cast<DeviceType>(
            Enum(Member(root, "", "platform"), "platform", kDeviceTypes, "DeviceType"));
        const json& android = Array(root, "androidSettings");
        // Entries keep the document's order, and two entries for the same version are both kept.
        // The order matters later, since ApplyDeviceSettings evaluates them in sequence.
        for (std::size_t i = 0; i < android.size(); ++i) {
            const std::string p = "androidSettings[" + std::to_string(i) + "]";
            if (!android[i].is_object()) throw Bad(p + ": must be an object");
            AndroidDevice d;
            d.os =
                static_cast<AndroidOS>(Enum(Member(android[i], p, "os"), p + ".os", kAndroidOS, "AndroidOS"));
            d.deviceHardware = ReadHardware(android[i], p);
            s.androidSettings.push_back(d);
        }
        const json& ios = Array(root, "iosSettings");
        for (std::size_t i = 0; i < ios.size(); ++i) {
            const std::string p = "iosSettings[" + std::to_string(i) + "]";
            if (!ios[i].is_object()) throw Bad(p + ": must be an object");
            IOSDevice d;
            d.os = static_cast<IOSOS>(Enum(Member(ios[i], p, "os"), p + ".os", kIOSOS, "IOSOS"));
            d.deviceHardware = ReadHardware(ios[i], p);
            s.iosSettings.push_back(d);
        }
        s.allDevicesSettings = ReadAdsControl(Member(root, "", "allDevicesSettings"), "allDevicesSettings");
        s.lowEndDeviceSettings =
            ReadAdsControl(Member(root, "", "lowEndDeviceSettings"), "lowEndDeviceSettings");
        s.limitadsettings = ReadAdsControl(Member(root, "", "limitadsettings"), "limitadsettings");
        // The one optional record at the root. Absent or null leaves it empty, and
        // ApplyLowMemorySettings then does nothing.
        if (auto it = root.find("lowMemorySettings"); it != root.end() && !it->is_null())
            s.lowMemorySettings = ReadAdsControl(*it, "lowMemorySettings");
        return s;
    } catch (const Bad& e) {
        // `s` is local to the try block, so a half-filled record is gone by now and the caller
        // gets only the message.
        error = e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::string Write(const DeviceSettings& s) {
    json root;
    root["platform"] = ToString(s.platform);
    // Created before the loop so that a record without entries writes an empty list. Otherwise the
    // key would be absent and Parse would refuse the text.
    root["androidSettings"] = json::array();
    // The threshold is written on the entry as well as inside deviceHardware, because ReadHardware
    // keeps the entry's. Without it a threshold of 35 would come back as 20.
    for (const AndroidDevice& d : s.androidSettings)
        root["androidSettings"].push_back(
            {{"os", ToString(d.os)},
             {"deviceHardware", WriteHardware(d.deviceHardware)},
             {"threshold_BatteryLevel", d.deviceHardware.threshold_BatteryLevel}});
    root["iosSettings"] = json::array();
    for (const IOSDevice& d : s.iosSettings)
        root["iosSettings"].push_back({{"os", ToString(d.os)},
                                       {"deviceHardware", WriteHardware(d.deviceHardware)},
                                       {"threshold_BatteryLevel", d.deviceHardware.threshold_BatteryLevel}});
    root["allDevicesSettings"] = WriteAdsControl(s.allDevicesSettings);
    root["lowEndDeviceSettings"] = WriteAdsControl(s.lowEndDeviceSettings);
    root["limitadsettings"] = WriteAdsControl(s.limitadsettings);
    root["lowMemorySettings"] = s.lowMemorySettings ? WriteAdsControl(*s.lowMemorySettings) : json(nullptr);
    return root.dump();
}

std::optional<LowEndDevices> ParseLowEndDevices(std::string_view text, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "must be a JSON object";
        return std::nullopt;
    }
    auto it = root.find("Devices");
    if (it == root.end() || !it->is_array()) {
        error = "Devices: must be a list of device models";
        return std::nullopt;
    }
    LowEndDevices out;
    // A fresh LowEndDevices already holds the built-in models; without the clear, the document's
    // names would be added to them. An empty list in the document therefore leaves no model at
    // all.
    out.Devices.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        // One entry of another type discards the names collected so far, in keeping with the
        // all-or-nothing reading.
        if (!(*it)[i].is_string()) {
            error = "Devices[" + std::to_string(i) + "]: must be a text";
            return std::nullopt;
        }
        out.Devices.push_back((*it)[i].get<std::string>());
    }
    return out;
}

// dump() throws on text that is not valid UTF-8. Names that came through ParseLowEndDevices are
// valid, but a list filled in by hand has to see to that itself.
std::string WriteLowEndDevices(const LowEndDevices& d) {
    return json{{"Devices", d.Devices}}.dump();
}

} // namespace DeviceSettingsJson
