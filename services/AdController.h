#pragma once

#include "services/AdTypes.h"
#include "services/MediationSdk.h"
#include "services/ServiceBackends.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

class DeviceSettingsManager;

enum class AdStatus { Test = 0, Live = 1 };
enum class CustomMrecPos { Top = 0, Bottom = 1 };

// Counts of what the ad side did this run (the autoplay summary prints them).
struct AdStats {
    static std::atomic<int> requested;      // interstitial and rewarded requests of the game
    static std::atomic<int> shown;          // full-screen ads that reached the screen
    static std::atomic<int> rewardsGranted; // reward callbacks run
    static void Reset();
};

// Drives the mediation SDK: starts it once the remote values are known,
// creates and loads the formats, shows them on the game's requests (through
// AdsManager), retries failed loads with a bounded back-off, spaces the
// full-screen ads by their capping windows on the local wall clock, hands
// a rewarded ad's reward to the game when the ad closes, and reports
// impressions and revenue to analytics. Every SDK notification is moved to
// the main thread and dropped once the controller is gone.
class AdController : public engine::Component, public IMediationAds {
public:
    static engine::Ref<AdController> instance;
    // The SDK the controller drives (the desktop stand-in, a test double); none: nothing loads.
    std::shared_ptr<IMediationSdk> sdk;

    // Settings.
    AdStatus adStatus = AdStatus::Test;
    bool useBannerAd = true;
    bool isSmartBanner = false;
    bool isAdaptiveBanner = false;
    bool showBannerOnIntialization = false;
    bool shouldHaveBannerBg = false;
    std::string bannerPosition = "BottomCenter";
    bool customMrecPosition = false;
    std::string NativeBannerPos = "TopCenter";
    CustomMrecPos MrecPosition = CustomMrecPos::Top;
    bool useBannerHeightForMrecOffset = false;
    float mrecOffset = 70;
    bool shouldResetIntersititialTimeOnReward = false;
    bool dontDestroyOnLoad = true;
    // Start on its own when it starts (a build without the analysis manager).
    bool startOnItsOwn = false;

    // Run-time state.
    bool isSdkInitialized = false;
    bool showMaxOpenAdOnSplashSecondTime = false;
    int appOpenSplashCall = 0;
    int bannerRetryAttempt = 0, mRecRetryAttempt = 0, interstitialRetryAttempt = 0, rewardedRetryAttempt = 0,
        appOpenRetryAttempt = 0;
    engine::Clock::TimePoint currentTime_Interstitial{}, currentTime_Rewarded{}, currentTime_AppOpenAd{};
    engine::Clock::TimePoint interstitialCappingTime{}, appOpenCappingTime{};
    bool isBannerAdShowing = false, isMRECBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false, isMRECBannerAdisbeingLoaded = false,
         isInterstitialAdisbeingLoaded = false, isRewardedAdisbeingLoaded = false,
         isAppOpenAdisbeingLoaded = false;
    bool isIntersitialOpened = false;
    std::string mrecPlacement;
    static bool showMrecAfterAppOpen;
    static std::function<void()> gaveRewardAction;

    // Notification hooks (safe to subscribe from any thread).
    static SharedHook<>& maxSdkInitializationAddition();
    static SharedHook<>& reviewDialogMethod();
    static SharedHook<>& noRewardedVideoMethod();
    static SharedHook<>& cancelRewardedAdMethod();
    static SharedHook<bool>& updateGameSoundMethod();
    static SharedHook<const std::map<std::string, std::string>&>& onFirebaseRemoteConfigSuccess();

    static constexpr const char* kAppOpenSplashKey = "AppOpenSplash";
    static constexpr int kBackoffCapExponent = 6; // retries wait 2^min(6, n) s
    static constexpr double kRewardedWatchdogSeconds = 60;
    static AdController* Instance();

    void StartAdController();
    void ShowBannerAd(BannerAdTypes type, const std::string& placement) override;
    void HideBannerAd(BannerAdTypes type) override;
    void DestroyBannerAd(BannerAdTypes type);
    void LoadAd(AdType type);
    void ShowAd(AdType type, const std::string& placement, std::function<void()> rewardAction) override;
    bool IsInterstitialAdAvailable() override;
    bool IsInterTimeComplete() override;
    bool IsRewardedAdAvailable() override;
    bool IsInterstitialReadyToLoad();
    bool IsRewardedAdReadyToLoad();
    bool IsAppOpenAdReadyToLoad();
    bool IsAppOpenAdAvailable();
    void ShowAppLovinAppOpen(const std::string& placement);
    void PromptRateMenu(bool ratePopUp);
    void UpdateGameSound(bool status);
    void OnFirebaseCompleteFetching(const std::map<std::string, std::string>& values);
    static void HideMrecForAppOpen();
    static void ShowMrecAfterAppOpen();

    // 2^min(cap, n) seconds: the wait before retry n.
    static double BackoffSeconds(int attempt);
    // The computed MREC position in density-independent pixels.
    static void ComputeMrecPosition(float density, float safeWidthPx, float safeHeightPx,
                                    float bannerHeightDp, CustomMrecPos edge, bool useBannerHeight,
                                    float offset, float& x, float& y);

    // Handles one SDK notification on the main thread (the SDK's own thread posts here).
    void HandleEvent(const MediationEvent& e);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSdkInitialized();
    void InitializeBanner();
    void InitializeMrec();
    void InitializeInterstitial();
    void InitializeRewarded();
    void InitializeAppOpen();
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewarded();
    void LoadAppOpen();
    void ShowInterstitial(const std::string& placement);
    void ShowRewarded(std::function<void()> rewardAction, const std::string& placement);
    void NoRewardedAd();
    void DecideReward();
    void ShowMrec(const std::string& placement);
    void HideMrec();
    void OnBanner(const MediationEvent& e);
    void OnMrec(const MediationEvent& e);
    void OnInterstitial(const MediationEvent& e);
    void OnRewarded(const MediationEvent& e);
    void OnAppOpen(const MediationEvent& e);
    void OnAppOpenLoaded();
    void ReportRevenue(const char* adString, const MediationAdInfo& info);
    void ReportImpression(AdType type);
    void ReportImpression(BannerAdTypes type);
    engine::Routine RetryAfter(double seconds, std::function<void()> load);
    engine::Routine Watchdog();
    const std::string& UnitId(MediationFormat f) const;
    bool registered_ = false;
    engine::RoutineHandle watchdog_;
    std::shared_ptr<int> alive_;
};
