/*
 * Passes each ad request to the back end it belongs to: the mediation controller, the network
 * banner or the collapsible banner. Most calls are static and hold no state of their own beyond
 * the counters in AdStats. An interstitial with a notice is the exception: it borrows the
 * registered instance to run a coroutine, which shows the panel, waits, then asks the controller
 * for the ad.
 */
#include "services/AdsManager.h"

#include "services/AdController.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <string>

engine::Ref<AdsManager> AdsManager::instance;
bool AdsManager::interactable = true;

namespace {
// Asked anew at each call and not kept, so AdBreak uses the controller present after its wait.
IMediationAds* Controller() {
    return ServiceBackends::Mediation().get();
}
} // namespace

void AdsManager::Awake() {
    ZPRemoteConfig::EnsureConfigured();
    if (!instance) instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    // A later copy being destroyed leaves the registered instance alone. Once the registered one
    // clears itself, the next Awake can take its place.
    if (instance == this) instance.Reset();
}

void AdsManager::ShowBanner() {
    if (ZPRemoteConfig::use_admob_banner) {
        // The network banner was asked for: the mediation one must not stand in.
        if (INetworkBanner* net = ServiceBackends::NetworkBanner().get()) net->ShowBanner();
        return;
    }
    if (IMediationAds* c = Controller()) c->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
}

void AdsManager::HideBanner() {
    // Both banners are hidden, so the caller need not know which one ShowBanner chose.
    if (INetworkBanner* net = ServiceBackends::NetworkBanner().get()) net->HideBanner();
    HideMaxBanner();
}

void AdsManager::ShowMaxBanner() {
    if (IMediationAds* c = Controller()) c->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
}

void AdsManager::HideMaxBanner() {
    if (IMediationAds* c = Controller()) c->HideBannerAd(BannerAdTypes::BANNER);
}

bool AdsManager::IsInterstitialAvailable() {
    IMediationAds* c = Controller();
    return c && c->IsInterstitialAdAvailable() && c->IsInterTimeComplete();
}

void AdsManager::ShowInterstitilAd(const std::string& placement, bool showAdBreak) {
    // Counted before any check, so requests that end without an ad are included.
    ++AdStats::requested;
    if (!showAdBreak) {
        if (IMediationAds* c = Controller()) c->ShowAd(AdType::INTERSTITIAL, placement, nullptr);
        return;
    }
    // Checked before the notice goes up, so players do not sit through it when no ad is ready.
    if (!IsInterstitialAvailable()) return;
    AdsManager* self = instance.get();
    if (!self || self->pendingDestroy()) return;
    self->StartCoroutine(self->AdBreak(placement));
}

// The placement is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the wait.
engine::Routine AdsManager::AdBreak(std::string placement) {
    if (adBreakPanel) adBreakPanel->SetActive(true);
    co_await engine::wait::RealSeconds(kAdBreakSeconds);
    if (adBreakPanel) adBreakPanel->SetActive(false);
    // The controller checks readiness and capping again; an ad that went
    // stale during the notice only triggers a new load there.
    if (IMediationAds* c = Controller()) c->ShowAd(AdType::INTERSTITIAL, placement, nullptr);
}

bool AdsManager::IsRewardedAvailable() {
    IMediationAds* c = Controller();
    return c && c->IsRewardedAdAvailable();
}

void AdsManager::ShowRewardedAd(const std::string& placement, std::function<void()> rewardAction) {
    ++AdStats::requested;
    if (IMediationAds* c = Controller()) {
        // Running the action is now the controller's task; the grant below is reached only without
        // one.
        c->ShowAd(AdType::REWARDED, placement, std::move(rewardAction));
        return;
    }
    // No ad service at all: the player is never locked out of a reward.
    if (rewardAction) {
        ++AdStats::rewardsGranted;
        rewardAction();
    }
}

void AdsManager::ShowMrec(const std::string& placement) {
    engine::Log::Info("<color=yellow>ShowMrec</color>");
    if (IMediationAds* c = Controller()) c->ShowBannerAd(BannerAdTypes::NATIVE, placement);
}

void AdsManager::HideMrec() {
    engine::Log::Info("<color=yellow>hideMrec</color>");
    if (IMediationAds* c = Controller()) c->HideBannerAd(BannerAdTypes::NATIVE);
}

void AdsManager::SendFirebaseEevents(const std::string& eventName) {
    std::string name = eventName;
    // Only spaces go: "level 1 win" is sent as "level1win", or logged as "ZP_level1win" when there
    // is no sink.
    std::erase(name, ' ');
    if (IAnalyticsSink* sink = ServiceBackends::Analytics().get()) {
        sink->CustomEvent(name);
        return;
    }
    engine::Log::Info("ZP_" + name);
}

void AdsManager::ShowAdmobBanner() {
    if (ICollapsibleBanner* banner = admobAds.get()) banner->RequestBanner();
}
