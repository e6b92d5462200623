/*
 * Runs the app's mediated ads: banner, MREC, interstitial, rewarded and app-open. Awake registers
 * one controller and routes SDK notifications to the main thread; StartAdController then
 * initialises the SDK, whose Initialized event sets up the formats. From there a load sets a
 * loading flag, an event clears it, a failed load is retried after a growing delay (MREC
 * excepted), and closing a full-screen ad leads to loading the next one. Closing can also stamp
 * capping times that several formats share. AdConstants::IsAdWasShowing links the full-screen
 * formats: showing one sets it, and the next app-open attempt is spent on clearing it.
 */
#include "services/AdController.h"

#include "services/AdConstants.h"
#include "services/AdsIds.h"
#include "services/DeviceSettingsManager.h"
#include "services/NativePopups.h"
#include "services/ZPRemoteConfig.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

engine::Ref<AdController> AdController::instance;
bool AdController::showMrecAfterAppOpen = false;
std::function<void()> AdController::gaveRewardAction;

std::atomic<int> AdStats::requested{0};
std::atomic<int> AdStats::shown{0};
std::atomic<int> AdStats::rewardsGranted{0};

void AdStats::Reset() {
    // These are three separate atomic stores, so a reader on another thread may see some counters
    // reset and others not yet.
    requested = shown = rewardsGranted = 0;
}

namespace {

using Clock = engine::Clock;
using namespace std::chrono;

Clock::TimePoint Plus(Clock::TimePoint t, double seconds) {
    return t + duration_cast<Clock::TimePoint::duration>(duration<double>(seconds));
}

void Info(const std::string& line) {
    engine::Log::Info(line);
}

} // namespace

// A function-local static is built on the first call, so other code can subscribe before a
// controller exists, and the hook is not tied to one controller's life. The accessors below work
// the same way.
SharedHook<>& AdController::maxSdkInitializationAddition() {
    static SharedHook<> h;
    return h;
}
SharedHook<>& AdController::reviewDialogMethod() {
    static SharedHook<> h;
    return h;
}
SharedHook<>& AdController::noRewardedVideoMethod() {
    static SharedHook<> h;
    return h;
}
SharedHook<>& AdController::cancelRewardedAdMethod() {
    static SharedHook<> h;
    return h;
}
SharedHook<bool>& AdController::updateGameSoundMethod() {
    static SharedHook<bool> h;
    return h;
}
SharedHook<const std::map<std::string, std::string>&>& AdController::onFirebaseRemoteConfigSuccess() {
    static SharedHook<const std::map<std::string, std::string>&> h;
    return h;
}

AdController* AdController::Instance() {
    // A null instance is logged and still returned as null, so the caller has to check the result.
    if (!instance)
        engine::Log::Error(
            "AdController instance is null. Make sure the instance is initialized before accessing it.");
    return instance.get();
}

double AdController::BackoffSeconds(int attempt) {
    // The delay doubles with the attempt: 1 gives 2 s, 2 gives 4 s, and so on until the exponent
    // reaches kBackoffCapExponent. The clamp also turns a negative attempt into 1 s.
    return std::pow(2.0, std::clamp(attempt, 0, kBackoffCapExponent));
}

void AdController::Awake() {
    // Only the registered controller restricts the log and counts a session:
    // a duplicate in a later scene must not do either again.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    const AdBuildSettings& ids = AdsIds::Settings();
    // The ID has to be logged before SetMinLevel, which drops Info lines from there on.
    if (ids.logDeviceId) Info("ID: " + ZPRemoteConfig::DeviceUniqueIdentifier());
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    instance = this;
    registered_ = true;
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    ServiceBackends::Mediation().Register(this, gameObject());
    // The SDK listener holds only a weak reference to this token, so resetting it in OnDestroy
    // cancels events that are already queued for the main thread.
    alive_ = std::make_shared<int>(0);
    if (sdk) {
        std::weak_ptr<int> alive = alive_;
        engine::Ref<AdController> self(this);
        // Notifications may come from the SDK's own threads: run them on the
        // main thread, and not at all once the controller is gone.
        sdk->SetListener([alive, self](const MediationEvent& e) {
            engine::MainThreadDispatcher::Post([alive, self, e] {
                if (alive.expired() || !self) return;
                self->HandleEvent(e);
            });
        });
        // Consent is the player's to give; a build declares it only when its settings say so.
        if (ids.declareConsentGranted) sdk->SetConsent(true, false);
    }
    AdConstants::CountGameSession();
}

void AdController::Start() {
    if (startOnItsOwn) StartAdController();
}

void AdController::OnDestroy() {
    // A duplicate destroyed by Awake never registered. Without this test its destruction would go
    // on to touch the listener and the registration that belong to the live controller.
    if (!registered_) return;
    alive_.reset();
    if (sdk) sdk->SetListener(nullptr);
    ServiceBackends::Mediation().Unregister(this);
    if (instance == this) instance.Reset();
}

void AdController::StartAdController() {
    if (!sdk) {
        engine::Log::Warning("AdController: no mediation SDK; no ad will load.");
        return;
    }
    // As Awake sets the level to Warning, this sends "true" unless the level was lowered again
    // before the start.
    sdk->SetExtraParameter("disable_all_logs",
                           engine::Log::minLevel() <= engine::LogLevel::Info ? "false" : "true");
    // The old value is read before the key is overwritten: 0 marks the first launch, and later
    // launches read 1. The splash ad is wanted on later launches, or already on the first one if
    // ApOpn_first_time is set.
    appOpenSplashCall = engine::PlayerPrefs::GetInt(kAppOpenSplashKey, 0);
    engine::PlayerPrefs::SetInt(kAppOpenSplashKey, 1);
    showMaxOpenAdOnSplashSecondTime = appOpenSplashCall != 0 || ZPRemoteConfig::ApOpn_first_time;
    // The tier has to be applied before Initialize, since OnSdkInitialized tests the AdConstants
    // switches when it sets up the formats.
    if (auto* tiers = GetComponent<DeviceSettingsManager>()) tiers->ApplyDeviceSettings();
    sdk->Initialize();
}

const std::string& AdController::UnitId(MediationFormat f) const {
    switch (f) {
    case MediationFormat::Banner:
        return AdsIds::BannerAdUnitId();
    case MediationFormat::Mrec:
        return AdsIds::MRECBannerAdUnitId();
    case MediationFormat::Interstitial:
        return AdsIds::InterstitialAdUnitId();
    case MediationFormat::Rewarded:
        return AdsIds::RewardedAdUnitId();
    case MediationFormat::AppOpen:
        return AdsIds::AppOpenAdUnitId_MAX();
    }
    // Fallback for a value outside the enum; the function returns a reference, so it needs a
    // string that outlives the call.
    return AdsIds::BannerAdUnitId();
}

void AdController::HandleEvent(const MediationEvent& e) {
    // Tested before the format because this event concerns the SDK as a whole.
    if (e.kind == MediationEventKind::Initialized) {
        OnSdkInitialized();
        return;
    }
    switch (e.format) {
    case MediationFormat::Banner:
        OnBanner(e);
        break;
    case MediationFormat::Mrec:
        OnMrec(e);
        break;
    case MediationFormat::Interstitial:
        OnInterstitial(e);
        break;
    case MediationFormat::Rewarded:
        OnRewarded(e);
        break;
    case MediationFormat::AppOpen:
        OnAppOpen(e);
        break;
    }
}

void AdController::OnSdkInitialized() {
    // A repeated Initialized event would otherwise create the banner views again and invoke the
    // hook a second time.
    if (isSdkInitialized) return;
    // Set before the calls below, because the banner set-up and the full-screen readiness tests
    // refuse to go on while it is false.
    isSdkInitialized = true;
    Info("AdController: mediation SDK initialised");
    InitializeBanner();
    InitializeMrec();
    // When the splash is to show an app-open ad, its load is requested ahead of the interstitial
    // and rewarded ones, because it is needed earliest. Otherwise it goes last.
    if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpen();
    InitializeInterstitial();
    InitializeRewarded();
    if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpen();
    maxSdkInitializationAddition().Invoke();
    // The mediation debugger is an SDK screen this build does not have.
    sdk->SetExtraParameter("pisw", "true");
}

// ---- Bottom banner -------------------------------------------------------

void AdController::InitializeBanner() {
    if (!useBannerAd || UnitId(MediationFormat::Banner).empty() || !AdConstants::shouldDisplayAds() ||
        !AdConstants::showBannerAd || !isSdkInitialized)
        return;
    Info("-------- Initializing Banner ad --------");
    MediationLayout layout;
    layout.anchor = bannerPosition;
    float w = 0, h = 0;
    sdk->SafeArea(w, h);
    layout.width = isSmartBanner ? w : 320;
    layout.adaptive = isAdaptiveBanner;
    layout.backgroundAlpha = shouldHaveBannerBg ? 1 : 0;
    isBannerAdShowing = false;
    sdk->Create(MediationFormat::Banner, UnitId(MediationFormat::Banner), layout);
    sdk->SetPlacement(MediationFormat::Banner, UnitId(MediationFormat::Banner), "Banner");
    if (isAdaptiveBanner) sdk->SetExtraParameter("adaptive_banner", "true");
    // Creating and loading are separate steps: with the flag off, or with use_admob_banner on, the
    // banner view is created but LoadBanner is not called here.
    if (showBannerOnIntialization && !ZPRemoteConfig::use_admob_banner) LoadBanner();
}

void AdController::LoadBanner() {
    Info("-------- Loading Banner ad --------");
    isBannerAdisbeingLoaded = true;
    sdk->Load(MediationFormat::Banner, UnitId(MediationFormat::Banner));
}

void AdController::OnBanner(const MediationEvent& e) {
    switch (e.kind) {
    case MediationEventKind::Loaded:
        ReportImpression(BannerAdTypes::BANNER);
        Info("-------- Banner ad loaded --------");
        isBannerAdisbeingLoaded = false;
        isBannerAdShowing = true;
        bannerRetryAttempt = 0;
        // The flag is cleared on the first result, loaded or failed, so a later load event no
        // longer shows the banner by itself.
        if (showBannerOnIntialization && !ZPRemoteConfig::use_admob_banner) {
            sdk->SetPlacement(MediationFormat::Banner, UnitId(MediationFormat::Banner), "BannerOnStart");
            sdk->Show(MediationFormat::Banner, UnitId(MediationFormat::Banner), "BannerOnStart");
        }
        showBannerOnIntialization = false;
        break;
    case MediationEventKind::LoadFailed:
        Info("-------- Banner ad failed to load with error code: " + e.errorCode + " --------");
        isBannerAdisbeingLoaded = false;
        isBannerAdShowing = false;
        ++bannerRetryAttempt;
        // The count is raised first, so the first failure already waits 2 s rather than 1 s; a
        // successful load sets it back to 0.
        StartCoroutine(RetryAfter(BackoffSeconds(bannerRetryAttempt), [this] { LoadBanner(); }));
        showBannerOnIntialization = false;
        break;
    case MediationEventKind::Clicked:
        Info("-------- Banner ad clicked --------");
        break;
    case MediationEventKind::RevenuePaid:
        Info("-------- Banner ad revenue paid --------");
        ReportRevenue("Banner", e.info);
        break;
    default:
        break;
    }
}

void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
    // The stored ads key is read here, so disableAds also stops MREC shows, including the one
    // ShowMrecAfterAppOpen makes.
    if (!AdConstants::shouldDisplayAds() || !useBannerAd || !sdk) return;
    switch (type) {
    case BannerAdTypes::BANNER:
    case BannerAdTypes::ADAPTIVE:
        Info("-------- Showing Banner ad --------");
        isBannerAdisbeingLoaded = true;
        sdk->SetPlacement(MediationFormat::Banner, UnitId(MediationFormat::Banner), placement);
        sdk->Show(MediationFormat::Banner, UnitId(MediationFormat::Banner), placement);
        break;
    case BannerAdTypes::NATIVE:
        ShowMrec(placement);
        break;
    case BannerAdTypes::IDLE_NATIVE:
        break;
    }
}

void AdController::HideBannerAd(BannerAdTypes type) {
    // Hiding does not test the ads key: disableAds calls this right after storing 0, and the
    // banner must still go.
    if (!sdk) return;
    switch (type) {
    case BannerAdTypes::BANNER:
    case BannerAdTypes::ADAPTIVE:
        isBannerAdShowing = false;
        Info("-------- Hiding Banner ad --------");
        sdk->Hide(MediationFormat::Banner, UnitId(MediationFormat::Banner));
        break;
    case BannerAdTypes::NATIVE:
        HideMrec();
        break;
    case BannerAdTypes::IDLE_NATIVE:
        break;
    }
}

void AdController::DestroyBannerAd(BannerAdTypes type) {
    HideBannerAd(type); // nothing is destroyed
}

// ---- MREC ------------------------------------------------------------------

void AdController::ComputeMrecPosition(float s, float W, float H, float h, CustomMrecPos edge,
                                       bool useBannerHeight, float offset, float& x, float& y) {
    // Pixel sizes are divided by the density s, so x and y come out in density-independent units;
    // a zero s would divide by zero. Example for the bottom edge with s 2, W 1080, H 1920, h 50
    // and useBannerHeight: x = (1080 - 600) * 0.5 / 2 = 120, and y = (1920 - 500) / 2 - 65 = 645.
    if (s <= 0) s = 1;
    if (h <= 0) h = 60; // the SDK reports 0 before a banner is laid out
    x = (W - 300 * s) * 0.5f / s;
    // With useBannerHeight the MREC keeps 1.3 banner heights from its edge, enough to clear a
    // banner there with 0.3 heights to spare. With the fallback height of 60 that is 78. Otherwise
    // the fixed offset is used.
    if (edge == CustomMrecPos::Top)
        y = useBannerHeight ? 1.3f * h : offset;
    else
        y = (H - 250 * s) / s - (useBannerHeight ? 1.3f * h : offset);
}

void AdController::InitializeMrec() {
    if (UnitId(MediationFormat::Mrec).empty()) return;
    Info("-------- Initializing MRec Banner Ad  --------");
    isMRECBannerAdShowing = false;
    MediationLayout layout;
    layout.width = 300;
    if (customMrecPosition) {
        float w = 0, h = 0;
        sdk->SafeArea(w, h);
        ComputeMrecPosition(sdk->ScreenDensity(), w, h, sdk->BannerHeightDp(), MrecPosition,
                            useBannerHeightForMrecOffset, mrecOffset, layout.x, layout.y);
    } else {
        layout.anchor = NativeBannerPos;
    }
    sdk->Create(MediationFormat::Mrec, UnitId(MediationFormat::Mrec), layout);
    sdk->SetPlacement(MediationFormat::Mrec, UnitId(MediationFormat::Mrec), "MRec");
}

void AdController::ShowMrec(const std::string& placement) {
    // Kept so that ShowMrecAfterAppOpen can repeat the request under the same placement.
    mrecPlacement = placement;
    if (UnitId(MediationFormat::Mrec).empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    // Records that an MREC is wanted, not that it is visible; HideMrec clears it again.
    showMrecAfterAppOpen = true;
    // A trace of the request, not a problem: it must not count as a warning.
    Info("$$Tag: Showing MRec ");
    sdk->SetPlacement(MediationFormat::Mrec, UnitId(MediationFormat::Mrec), placement);
    sdk->Show(MediationFormat::Mrec, UnitId(MediationFormat::Mrec), placement);
}

void AdController::HideMrec() {
    isMRECBannerAdShowing = false;
    showMrecAfterAppOpen = false;
    sdk->Hide(MediationFormat::Mrec, UnitId(MediationFormat::Mrec));
}

void AdController::OnMrec(const MediationEvent& e) {
    switch (e.kind) {
    case MediationEventKind::Loaded:
        ReportImpression(BannerAdTypes::NATIVE);
        Info("-------- MRec ad loaded --------");
        isMRECBannerAdisbeingLoaded = false;
        isMRECBannerAdShowing = true;
        mRecRetryAttempt = 0;
        break;
    case MediationEventKind::LoadFailed:
        // Not retried: the next request for an MREC is the next attempt.
        Info("-------- MRec ad failed to load with error code: " + e.errorCode + " --------");
        isMRECBannerAdisbeingLoaded = false;
        isMRECBannerAdShowing = false;
        ++mRecRetryAttempt;
        break;
    case MediationEventKind::Clicked:
        Info("-------- MRec ad clicked --------");
        break;
    case MediationEventKind::RevenuePaid:
        Info("-------- MRec ad revenue paid --------");
        ReportRevenue("Native", e.info);
        break;
    default:
        break;
    }
}

void AdController::HideMrecForAppOpen() {
    AdController* c = instance.get();
    if (!showMrecAfterAppOpen || !c) return;
    c->HideMrec();
    // HideMrec has just cleared this flag. It is set again so that ShowMrecAfterAppOpen knows
    // there is an MREC to bring back.
    showMrecAfterAppOpen = true;
}

void AdController::ShowMrecAfterAppOpen() {
    AdController* c = instance.get();
    if (showMrecAfterAppOpen && c) c->ShowBannerAd(BannerAdTypes::NATIVE, c->mrecPlacement);
}

// ---- Readiness -------------------------------------------------------------

bool AdController::IsInterstitialReadyToLoad() {
    // A load in progress counts as not ready, so the calls to LoadInterstitial from a retry, a
    // close or a refused show do not start a second load beside it.
    return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded && isSdkInitialized && sdk;
}

bool AdController::IsInterstitialAdAvailable() {
    // The order matters: && stops at the null test before sdk is used for IsReady. The last
    // condition asks that adDelay seconds have passed since the set-up or the last close.
    return !AdsIds::InterstitialAdUnitId().empty() && isSdkInitialized && sdk &&
           sdk->IsReady(MediationFormat::Interstitial, AdsIds::InterstitialAdUnitId()) &&
           AdConstants::shouldDisplayAds() && AdConstants::showInterstitialAd &&
           Clock::Now() >= Plus(currentTime_Interstitial, AdConstants::adDelay);
}

bool AdController::IsInterTimeComplete() {
    return !(Plus(interstitialCappingTime, ZPRemoteConfig::adDelayTime_sdk) > Clock::Now());
}

bool AdController::IsRewardedAdReadyToLoad() {
    // Unlike the interstitial test, this one leaves out shouldDisplayAds, and so does
    // IsRewardedAdAvailable: rewarded ads still load and show after disableAds.
    return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
           isSdkInitialized && sdk;
}

bool AdController::IsRewardedAdAvailable() {
    return !AdsIds::RewardedAdUnitId().empty() && isSdkInitialized && sdk &&
           sdk->IsReady(MediationFormat::Rewarded, AdsIds::RewardedAdUnitId()) &&
           AdConstants::showRewardedAd &&
           Clock::Now() >= Plus(currentTime_Rewarded, AdConstants::AdDelayReward);
}

bool AdController::IsAppOpenAdReadyToLoad() {
    return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showApplovinAppOpen && !isAppOpenAdisbeingLoaded && isSdkInitialized && sdk;
}

bool AdController::IsAppOpenAdAvailable() {
    return !AdsIds::AppOpenAdUnitId_MAX().empty() && isSdkInitialized && sdk &&
           sdk->IsReady(MediationFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()) &&
           Clock::Now() >= Plus(currentTime_AppOpenAd, AdConstants::adDelay);
}

// ---- Requests --------------------------------------------------------------

void AdController::LoadAd(AdType type) {
    switch (type) {
    case AdType::STATIC:
    // STATIC and INTERSTITIAL share one path, as do REWARDED and REWARDED_INTERSTITIAL. Other
    // types, such as OPEN_AD_MAX, are ignored here.
    case AdType::INTERSTITIAL:
        if (AdConstants::shouldDisplayAds()) LoadInterstitial();
        break;
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
        LoadRewarded();
        break;
    default:
        break;
    }
}

void AdController::ShowAd(AdType type, const std::string& placement, std::function<void()> rewardAction) {
    switch (type) {
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
        // An empty action is only logged: the ad can still play, and DecideReward then skips both
        // the call and the rewardsGranted count.
        if (!rewardAction) Info("Your Reward Action is null User will not Get any Reward");
        ShowRewarded(std::move(rewardAction), placement);
        break;
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
        if (AdConstants::shouldDisplayAds()) ShowInterstitial(placement);
        break;
    default:
        break;
    }
}

void AdController::PromptRateMenu(bool /*ratePopUp*/) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    // Hiding the MREC this way also clears showMrecAfterAppOpen, so an app-open ad that closes
    // while the dialog is up does not bring it back.
    HideBannerAd(BannerAdTypes::NATIVE);
    reviewDialogMethod().Invoke();
}

void AdController::UpdateGameSound(bool status) {
    Info(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
    updateGameSoundMethod().Invoke(status);
}

void AdController::OnFirebaseCompleteFetching(const std::map<std::string, std::string>& values) {
    onFirebaseRemoteConfigSuccess().Invoke(values);
}

// The callable is taken by value so that it lives in the coroutine frame during the wait; a
// reference would point to the caller's temporary, which is gone by then.
engine::Routine AdController::RetryAfter(double seconds, std::function<void()> load) {
    // Game time: retries stand still while the game is paused.
    co_await engine::wait::Seconds(seconds);
    load();
}

// ---- Interstitial ----------------------------------------------------------

void AdController::InitializeInterstitial() {
    if (!IsInterstitialReadyToLoad()) return;
    Info("-------- Initializing interstitial Ad --------");
    // Starts the adDelay wait at set-up, so the first interstitial is not available before that
    // delay has passed, even if it loads at once.
    currentTime_Interstitial = Clock::Now();
    LoadInterstitial();
}

void AdController::LoadInterstitial() {
    // isIntersitialOpened blocks loads from the show request until the ad closes or fails to
    // display.
    if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
    isInterstitialAdisbeingLoaded = true;
    sdk->Load(MediationFormat::Interstitial, AdsIds::InterstitialAdUnitId());
}

void AdController::ShowInterstitial(const std::string& placement) {
    // interstitialCappingTime is shared: closing an interstitial or a rewarded ad stamps it, and
    // the app-open close handler can too. If adDelayTime_sdk were 30 and the last stamp at second
    // 100, a request at 129 would be refused and one at 130 would pass.
    if (Plus(interstitialCappingTime, ZPRemoteConfig::adDelayTime_sdk) > Clock::Now()) {
        Info("--------Not Showing Inter Due To Time Capping.--------");
        return;
    }
    if (IsInterstitialAdAvailable()) {
        // Analytics gets the impression at the show request, while AdStats::shown waits for the
        // Displayed event.
        ReportImpression(AdType::INTERSTITIAL);
        AdConstants::resumeFromAds = true;
        isIntersitialOpened = true;
        // Set before Show, so that the resume which follows the ad spends the flag in
        // ShowAppLovinAppOpen instead of opening an app-open ad right behind this one.
        AdConstants::IsAdWasShowing = true;
        sdk->Show(MediationFormat::Interstitial, AdsIds::InterstitialAdUnitId(), placement);
    } else {
        Info("-------- Interstitial Ad is not ready yet --------");
        LoadInterstitial();
    }
}

void AdController::OnInterstitial(const MediationEvent& e) {
    switch (e.kind) {
    case MediationEventKind::Loaded:
        Info("-------- Interstitial loaded --------");
        isInterstitialAdisbeingLoaded = false;
        interstitialRetryAttempt = 0;
        break;
    case MediationEventKind::LoadFailed:
        ++interstitialRetryAttempt;
        Info("-------- Interstitial failed to load with error code: " + e.errorCode + " --------");
        isInterstitialAdisbeingLoaded = false;
        // The retry goes through LoadInterstitial, which tests readiness again after the wait, so
        // it does nothing if another load has begun or ads were turned off.
        StartCoroutine(RetryAfter(BackoffSeconds(interstitialRetryAttempt), [this] { LoadInterstitial(); }));
        break;
    case MediationEventKind::DisplayFailed:
        AdConstants::resumeFromAds = false;
        // Nothing left the app, so the next app-open attempt must not be swallowed.
        AdConstants::IsAdWasShowing = false;
        Info("-------- Interstitial failed to display with error code: " + e.errorCode + " --------");
        isIntersitialOpened = false;
        LoadInterstitial();
        break;
    case MediationEventKind::Displayed:
        ++AdStats::shown;
        Info("-------- Interstitial Display Event --------");
        break;
    case MediationEventKind::Closed:
        AdConstants::resumeFromAds = false;
        Info("-------- Interstitial dismissed --------");
        // One instant starts both the interstitial delay and the caps of interstitial and app-open
        // ads, so a mediated app-open ad has to wait out the cap as well.
        currentTime_Interstitial = interstitialCappingTime = appOpenCappingTime = Clock::Now();
        // Has to be cleared before LoadInterstitial, which returns at once while it is set.
        isIntersitialOpened = false;
        LoadInterstitial();
        break;
    case MediationEventKind::RevenuePaid:
        Info("-------- Interstitial revenue paid --------");
        ReportRevenue("Interstitial", e.info);
        break;
    default:
        break;
    }
}

// ---- Rewarded --------------------------------------------------------------

void AdController::InitializeRewarded() {
    if (!IsRewardedAdReadyToLoad()) return;
    Info("-------- Initializing Rewarded Ad --------");
    currentTime_Rewarded = Clock::Now();
    LoadRewarded();
}

engine::Routine AdController::Watchdog() {
    co_await engine::wait::Seconds(kRewardedWatchdogSeconds);
    // Neither loaded nor failed: let the next request try again.
    isRewardedAdisbeingLoaded = false;
    // Forgets the handle of this finishing routine, so that a later load or event does not try to
    // stop it.
    watchdog_ = {};
}

void AdController::LoadRewarded() {
    if (!IsRewardedAdReadyToLoad()) return;
    isRewardedAdisbeingLoaded = true;
    // An older timer is stopped first; otherwise it could run out during this load and clear the
    // loading flag early, letting a second load start beside it.
    if (watchdog_) StopCoroutine(watchdog_);
    watchdog_ = StartCoroutine(Watchdog());
    sdk->Load(MediationFormat::Rewarded, AdsIds::RewardedAdUnitId());
}

void AdController::ShowRewarded(std::function<void()> rewardAction, const std::string& placement) {
    // The action is replaced even when no ad is available, so a refused request also drops the one
    // stored before.
    gaveRewardAction = std::move(rewardAction);
    // Clears a reward reported late for the previous ad, which would otherwise count for this one.
    AdConstants::sawRewarded = false;
    if (IsRewardedAdAvailable()) {
        ReportImpression(AdType::REWARDED);
        AdConstants::resumeFromAds = true;
        AdConstants::IsAdWasShowing = true;
        sdk->Show(MediationFormat::Rewarded, AdsIds::RewardedAdUnitId(), placement);
    } else {
        Info("-------- Rewarded Ad is not ready yet --------");
        NoRewardedAd();
        LoadRewarded();
    }
}

void AdController::NoRewardedAd() {
    Info("-------- No Rewarded Ad Available --------");
    NativePopups::ShowAlert("Try Later", "Ad is Not Available right now.", "OK", nullptr);
    noRewardedVideoMethod().Invoke();
}

void AdController::DecideReward() {
    // The flag is set by RewardReceived, so a reward depends on that event arriving before the
    // Closed event that leads here.
    if (AdConstants::sawRewarded) {
        if (shouldResetIntersititialTimeOnReward)
            currentTime_Interstitial = interstitialCappingTime = Clock::Now();
        Info("-------- Gave Reward --------");
        if (gaveRewardAction) {
            ++AdStats::rewardsGranted;
            // The callback stays stored; the next request replaces it.
            auto reward = gaveRewardAction;
            // Called through the local copy, because the action may ask for another rewarded ad,
            // and ShowRewarded would then overwrite the stored function while it runs.
            reward();
        }
    } else {
        Info("-------- Reward Skipped --------");
        cancelRewardedAdMethod().Invoke();
    }
}

void AdController::OnRewarded(const MediationEvent& e) {
    switch (e.kind) {
    case MediationEventKind::Loaded:
        Info("-------- Rewarded ad loaded --------");
        isRewardedAdisbeingLoaded = false;
        // The answer has come, so the timer is stopped here; left running, it could free the
        // loading flag of a later load.
        if (watchdog_) StopCoroutine(watchdog_);
        watchdog_ = {};
        rewardedRetryAttempt = 0;
        break;
    case MediationEventKind::LoadFailed:
        ++rewardedRetryAttempt;
        Info("-------- Rewarded ad failed to load with error code: " + e.errorCode + " --------");
        isRewardedAdisbeingLoaded = false;
        if (watchdog_) StopCoroutine(watchdog_);
        watchdog_ = {};
        StartCoroutine(RetryAfter(BackoffSeconds(rewardedRetryAttempt), [this] { LoadRewarded(); }));
        break;
    case MediationEventKind::DisplayFailed:
        AdConstants::resumeFromAds = false;
        AdConstants::IsAdWasShowing = false;
        Info("-------- Rewarded ad failed to display with error code: " + e.errorCode + " --------");
        // A display failure gives the player the same alert and hook as an ad that was not
        // available. The cancel hook is not invoked, since DecideReward does not run.
        NoRewardedAd();
        LoadRewarded();
        break;
    case MediationEventKind::Displayed:
        ++AdStats::shown;
        Info("-------- Rewarded ad displayed --------");
        break;
    case MediationEventKind::Clicked:
        Info("-------- Rewarded ad clicked --------");
        break;
    case MediationEventKind::RewardReceived:
        Info("-------- Rewarded ad received reward --------");
        AdConstants::sawRewarded = true;
        break;
    case MediationEventKind::Closed:
        AdConstants::resumeFromAds = false;
        Info("-------- Rewarded ad dismissed --------");
        // Stamped before DecideReward, so a reward action that asks for an interstitial already
        // finds the capping time running.
        currentTime_Rewarded = interstitialCappingTime = Clock::Now();
        DecideReward();
        // A reward reported after the close grants nothing.
        AdConstants::sawRewarded = false;
        LoadRewarded();
        break;
    case MediationEventKind::RevenuePaid:
        Info("-------- Rewarded ad revenue paid --------");
        ReportRevenue("Rewarded", e.info);
        break;
    default:
        break;
    }
}

// ---- App-open --------------------------------------------------------------

void AdController::InitializeAppOpen() {
    if (!IsAppOpenAdReadyToLoad() || !ZPRemoteConfig::Use_AppOpen_Ad) return;
    Info("-------- Initializing App Open Ad --------");
    currentTime_AppOpenAd = Clock::Now();
    LoadAppOpen();
}

void AdController::LoadAppOpen() {
    isAppOpenAdisbeingLoaded = true;
    sdk->Load(MediationFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX());
}

void AdController::OnAppOpenLoaded() {
    isAppOpenAdisbeingLoaded = false;
    // The scene with build index 0 counts as the splash. There a loaded ad can be shown at once;
    // in other scenes it stays loaded until a show request, such as the one made on resume.
    const bool onSplash = engine::SceneManager::GetActiveScene().buildIndex() == 0;
    if (onSplash && showMaxOpenAdOnSplashSecondTime) {
        // Later launches take the normal placement. On a first launch with ApOpn_first_time set,
        // app_open_fs_admob chooses between the ad network's source and the mediation SDK.
        if (appOpenSplashCall != 0 || !ZPRemoteConfig::ApOpn_first_time) {
            ShowAppLovinAppOpen("AppOpenSecondTimeonward");
        } else if (ZPRemoteConfig::app_open_fs_admob) {
            Info("AdController: the first launch's splash ad comes from the ad network");
            if (IAppOpenSource* net = ServiceBackends::NetworkAppOpen().get();
                net && net->IsAppOpenAvailable()) {
                net->ShowAppOpenAd();
                AdConstants::IsAdWasShowing = true;
                return;
            }
        } else {
            ShowAppLovinAppOpen("AppOpenFirstTime");
        }
        // Cleared so that a later load on the splash does not show another ad by itself.
        showMaxOpenAdOnSplashSecondTime = false;
    }
    Info("=============> Loaded App Open Ads <===============");
}

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
    if (!ZPRemoteConfig::Use_AppOpen_Ad) return;
    Info(std::string("Is AD Was Showin: ") + (AdConstants::IsAdWasShowing ? "True" : "False"));
    // For example, an interstitial sets the flag, the resume after it lands here and clears it
    // without showing anything, and the resume after that may show an ad.
    if (AdConstants::IsAdWasShowing) {
        AdConstants::IsAdWasShowing = false; // this attempt is consumed
        return;
    }
    if (!AdConstants::shouldDisplayAds()) return;
    IAppOpenSource* net = ServiceBackends::NetworkAppOpen().get();
    // The ad network's source goes first when enabled and ready, ahead of the time cap below. The
    // first-launch placement is left out because OnAppOpenLoaded uses it when it has chosen the
    // mediation SDK.
    if (ZPRemoteConfig::use_admob_appOpen && net && net->IsAppOpenAvailable() &&
        placement != "AppOpenFirstTime") {
        net->ShowAppOpenAd();
        AdConstants::IsAdWasShowing = true;
        return;
    }
    if (Plus(appOpenCappingTime, ZPRemoteConfig::adDelayTime_sdk) > Clock::Now()) {
        Info("----- Not Showing App Open Ad due to Time Capping. ------");
        return;
    }
    if (!sdk || !isSdkInitialized) return;
    if (sdk->IsReady(MediationFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX())) {
        ReportImpression(AdType::OPEN_AD_MAX);
        AdConstants::IsAdWasShowing = true;
        // The MREC is hidden but remembered before the ad opens; the Closed and DisplayFailed
        // events bring it back.
        HideMrecForAppOpen();
        sdk->Show(MediationFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX(), placement);
    } else if (!AdsIds::AppOpenAdUnitId_MAX().empty()) {
        Info("Load App Open Ad");
        LoadAppOpen();
    }
}

void AdController::OnAppOpen(const MediationEvent& e) {
    switch (e.kind) {
    case MediationEventKind::Loaded:
        OnAppOpenLoaded();
        break;
    case MediationEventKind::LoadFailed:
        isAppOpenAdisbeingLoaded = false;
        Info("=============> Load Failed App Open Ads <===============");
        ++appOpenRetryAttempt;
        // The waiting time follows the same doubling as the other formats, but this counter is not
        // reset by a load, so it keeps growing up to the cap.
        StartCoroutine(RetryAfter(BackoffSeconds(appOpenRetryAttempt), [this] { LoadAppOpen(); }));
        break;
    case MediationEventKind::DisplayFailed:
        Info("=============> Display Failed App Open Ads <===============");
        AdConstants::IsAdWasShowing = false;
        ShowMrecAfterAppOpen();
        break;
    case MediationEventKind::Displayed:
        ++AdStats::shown;
        Info("=============> Display App Open Ads <===============");
        break;
    case MediationEventKind::Closed:
        if (IsAppOpenAdReadyToLoad()) {
            Info("=============> Closed App Open Ads <===============");
            currentTime_AppOpenAd = appOpenCappingTime = interstitialCappingTime = Clock::Now();
            LoadAppOpen();
        }
        // Placed outside the condition, so that an MREC hidden for the ad is asked for again even
        // when no new app-open load may start.
        ShowMrecAfterAppOpen();
        break;
    case MediationEventKind::RevenuePaid:
        Info("=============> App Open Ads Renevue Paid <===============");
        ReportRevenue("App_Open", e.info);
        break;
    default:
        break;
    }
}

void AdController::OnApplicationPause(bool paused) {
    // Only the return to the app matters here. The return from a full-screen ad arrives this way
    // too, and the IsAdWasShowing test in ShowAppLovinAppOpen filters it out.
    if (paused) return;
    Info("=============> Calling App Open Ads <===============");
    ShowAppLovinAppOpen("AppOpenOnResume");
}

// ---- Reports ---------------------------------------------------------------

void AdController::ReportRevenue(const char* adString, const MediationAdInfo& info) {
    // Without a sink the report is dropped silently; the two functions below do the same.
    if (IAnalyticsSink* sink = ServiceBackends::Analytics().get()) sink->PaidAdAnalytics(adString, info);
}

void AdController::ReportImpression(AdType type) {
    if (IAnalyticsSink* sink = ServiceBackends::Analytics().get()) sink->AdAnalysis(AdAnalysisName(type));
}

void AdController::ReportImpression(BannerAdTypes type) {
    if (IAnalyticsSink* sink = ServiceBackends::Analytics().get()) sink->AdAnalysis(AdAnalysisName(type));
}
