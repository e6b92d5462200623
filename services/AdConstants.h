#pragma once

#include <memory>
#include <string>
#include <string_view>

// Asks the platform whether an app with a given package id is installed.
// On a platform without such a query it answers false.
class IInstalledApps {
public:
    virtual ~IInstalledApps() = default;
    virtual bool IsInstalled(std::string_view packageName) = 0;
};

// The process-wide switches every ad manager consults before it loads or
// shows anything: the stored on/off keys (read on every call, never cached),
// the per-format switches the device tier writes once at ad start-up, the
// run-time flags of the full-screen ads, and a few small helpers.
class AdConstants {
public:
    // Target of the cross-promotion probe (a build setting, from the ad settings file).
    static std::string packageName;
    static bool isLowEndDevice;
    static bool limitAds;
    static bool showBannerAd;
    static bool showAdaptiveBannerAd;
    static bool showNativeBannerAd;
    static bool showStaticAd;
    static bool showInterstitialAd;
    static bool showRewardedAd;
    static bool showRewardedInterstitialAd;
    static bool showApplovinAppOpen;
    static bool showAdmobAppOpen;
    static int adDelay;
    static int AdDelayReward;
    static bool sawRewarded;
    static bool resumeFromAds;
    // Set when the app is about to leave for a screen of its own (a
    // full-screen ad, the store review, the permission dialog); the next
    // app-open attempt consumes it.
    static bool IsAdWasShowing;
    static int firstAppOpenSession;

    // Preference keys (integers).
    static constexpr const char* kAdsKey = "ADS_KEY";
    static constexpr const char* kRateKey = "RATE_KEY";
    static constexpr const char* kCrossPromoKey = "CP_Menu";
    static constexpr const char* kGameSessionKey = "GameSession";

    static bool shouldDisplayAds();
    static void disableAds();
    static void EnableAds();
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();
    static bool shouldDisplayCPMenu();
    static bool checkPackageAppIsPresent(std::string_view package);
    static void CountGameSession();
    static int getGameSession();
    static bool CanShowFirstAppOpen();
    static bool isInternetReachable();
    static bool GetInternetStatus();
    static std::string Colorize(std::string_view text, std::string_view color, bool bold);
    // Our runtime has no managed collector to hand back; kept so callers read the same.
    static void EnableGC();

    // The platform's installed-app query (none: every probe answers false).
    static void SetInstalledApps(std::shared_ptr<IInstalledApps> apps);
    // Back to the first-use values (tests, a fresh run).
    static void ResetToDefaults();
};
