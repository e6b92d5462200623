#pragma once

#include <string>
#include <string_view>
#include <vector>

// The identifiers the ad and attribution SDKs are configured with, and the
// other build settings of the ad side, read from assets/services/ad_settings.json.
// An id of the wrong form is reported (naming the file and field) and left
// empty, which switches its format off; nothing here is written in the logic.
struct AdBuildSettings {
    // Mediation SDK.
    std::string SDKKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string MRECBannerAdUnitId;
    std::string AppOpenAdUnitId_MAX;
    // Attribution SDK.
    std::string TenjinKey;
    // Ad-network SDK units.
    std::string networkBannerId;
    std::string networkAppOpenId;
    std::string networkTestBannerId;
    // Cross-promotion target.
    std::string packageName;
    // Privacy: whether the device id goes to the log at start (for testers),
    // and whether consent is declared to the SDKs without asking. Off unless
    // a build says otherwise.
    bool logDeviceId = false;
    bool declareConsentGranted = false;
};

class AdsIds {
public:
    static const std::string& SDKKey() { return Settings().SDKKey; }
    static const std::string& InterstitialAdUnitId() { return Settings().InterstitialAdUnitId; }
    static const std::string& RewardedAdUnitId() { return Settings().RewardedAdUnitId; }
    static const std::string& BannerAdUnitId() { return Settings().BannerAdUnitId; }
    static const std::string& MRECBannerAdUnitId() { return Settings().MRECBannerAdUnitId; }
    static const std::string& AppOpenAdUnitId_MAX() { return Settings().AppOpenAdUnitId_MAX; }
    static const std::string& TenjinKey() { return Settings().TenjinKey; }

    static constexpr const char* kSettingsPath = "services/ad_settings.json";

    // The loaded settings (the file is read on first use).
    static const AdBuildSettings& Settings();
    // Reads settings from a JSON text; every problem is appended to `errors`
    // ("<source>: <field>: <problem>"). Never throws.
    static AdBuildSettings Parse(std::string_view jsonText, std::string_view source,
                                 std::vector<std::string>& errors);
    // Replaces the settings in use (tests; a build with other accounts).
    static void Use(AdBuildSettings settings);
    // Reads the file again.
    static void Reload();

    // Forms of the ids.
    static bool IsMediationUnitId(std::string_view id); // 16 lowercase hexadecimal digits
    static bool IsSdkKey(std::string_view key);         // 86 of letters, digits, '_' and '-'
    static bool IsAttributionKey(std::string_view key); // 32 uppercase letters and digits
    static bool IsNetworkUnitId(std::string_view id);   // prefix, 16 digits, '/', 10 digits
};
