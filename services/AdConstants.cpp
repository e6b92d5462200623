/*
 * Holds the process-wide ad switches and answers the questions ad code asks before it acts. Ads on
 * or off, the rate menu, cross promotion and the session count live in PlayerPrefs and are read on
 * each call. The other switches are plain statics without a lock, and ResetToDefaults puts them
 * back together. The installed-app query is guarded by a mutex.
 */
#include "services/AdConstants.h"

#include "services/AdsIds.h"
#include "services/ServiceBackends.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <mutex>

std::string AdConstants::packageName;
// ResetToDefaults repeats these initial values; change both together, or a reset run differs from
// a fresh one.
bool AdConstants::isLowEndDevice = false;
bool AdConstants::limitAds = false;
bool AdConstants::showBannerAd = true;
bool AdConstants::showAdaptiveBannerAd = true;
bool AdConstants::showNativeBannerAd = true;
bool AdConstants::showStaticAd = true;
bool AdConstants::showInterstitialAd = true;
bool AdConstants::showRewardedAd = true;
bool AdConstants::showRewardedInterstitialAd = true;
bool AdConstants::showApplovinAppOpen = true;
bool AdConstants::showAdmobAppOpen = true;
int AdConstants::adDelay = 1;
int AdConstants::AdDelayReward = 2;
bool AdConstants::sawRewarded = false;
bool AdConstants::resumeFromAds = false;
bool AdConstants::IsAdWasShowing = false;
int AdConstants::firstAppOpenSession = 2;

namespace {
std::mutex g_appsMutex;
std::shared_ptr<IInstalledApps> g_apps;
} // namespace

bool AdConstants::shouldDisplayAds() {
    // A key that was never written reads as 1, so ads are on until disableAds stores 0.
    return engine::PlayerPrefs::GetInt(kAdsKey, 1) == 1;
}

void AdConstants::disableAds() {
    engine::PlayerPrefs::SetInt(kAdsKey, 0);
    engine::PlayerPrefs::Save();
    // Removing the bottom banner is hiding it: the controller destroys nothing.
    if (IMediationAds* c = ServiceBackends::Mediation().get()) c->HideBannerAd(BannerAdTypes::BANNER);
}

void AdConstants::EnableAds() {
    engine::PlayerPrefs::SetInt(kAdsKey, 1);
    engine::PlayerPrefs::Save();
}

bool AdConstants::shouldDisplayRateMenu() {
    return engine::PlayerPrefs::GetInt(kRateKey, 1) == 1;
}

void AdConstants::userHasRatedApp() {
    engine::PlayerPrefs::SetInt(kRateKey, 0);
    engine::PlayerPrefs::Save();
}

bool AdConstants::shouldDisplayCPMenu() {
    return engine::PlayerPrefs::GetInt(kCrossPromoKey, 1) == 1;
}

bool AdConstants::checkPackageAppIsPresent(std::string_view package) {
    std::shared_ptr<IInstalledApps> apps;
    {
        // The pointer is copied under the lock and the query runs outside it, so a slow platform
        // call does not block SetInstalledApps. The copy keeps the object alive if it is replaced
        // meanwhile.
        std::lock_guard lock(g_appsMutex);
        apps = g_apps;
    }
    return apps && apps->IsInstalled(package);
}

void AdConstants::CountGameSession() {
    engine::PlayerPrefs::SetInt(kGameSessionKey, getGameSession() + 1);
}

int AdConstants::getGameSession() {
    return engine::PlayerPrefs::GetInt(kGameSessionKey, 0);
}

bool AdConstants::CanShowFirstAppOpen() {
    const int n = getGameSession();
    const int d = firstAppOpenSession;
    // Zero is handled apart because n % 0 is undefined; then only a count of 0 passes. With the
    // default of 2, sessions 2 and 4 pass while 1 and 3 do not.
    if (d == 0) return n == 0;
    return n % d == 0;
}

bool AdConstants::isInternetReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdConstants::GetInternetStatus() {
    return isInternetReachable();
}

std::string AdConstants::Colorize(std::string_view text, std::string_view color, bool bold) {
    // The bold tag opens after the colour tag and closes before it, so the two nest properly.
    std::string out = "<color=" + std::string(color) + ">";
    if (bold) out += "<b>";
    out += text;
    if (bold) out += "</b>";
    return out + "</color>";
}

void AdConstants::EnableGC() {
    // Memory is freed as it goes out of use; there is no collector mode to switch.
}

void AdConstants::SetInstalledApps(std::shared_ptr<IInstalledApps> apps) {
    std::lock_guard lock(g_appsMutex);
    g_apps = std::move(apps);
}

void AdConstants::ResetToDefaults() {
    packageName = AdsIds::Settings().packageName;
    isLowEndDevice = limitAds = false;
    showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = true;
    showInterstitialAd = showRewardedAd = showRewardedInterstitialAd = true;
    showApplovinAppOpen = showAdmobAppOpen = true;
    adDelay = 1;
    AdDelayReward = 2;
    sawRewarded = resumeFromAds = IsAdWasShowing = false;
    firstAppOpenSession = 2;
}
