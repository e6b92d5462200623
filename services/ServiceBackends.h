#pragma once

#include "services/AdTypes.h"
#include "services/NativePopups.h"

#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The narrow interfaces behind the facades. A back end (the mediation
// controller, the ad-network banner manager, the analysis manager, or a
// desktop stand-in or test double) registers itself here; the facades look
// it up on every call and fall back to their safe result when none is
// registered or its owning object has been destroyed.

// What the facade asks of the mediation ad controller.
class IMediationAds {
public:
    virtual ~IMediationAds() = default;
    virtual void ShowBannerAd(BannerAdTypes type, const std::string& placement) = 0;
    virtual void HideBannerAd(BannerAdTypes type) = 0;
    virtual bool IsInterstitialAdAvailable() = 0;
    // At least the capping window has passed since the last full-screen ad closed.
    virtual bool IsInterTimeComplete() = 0;
    virtual bool IsRewardedAdAvailable() = 0;
    // For REWARDED, rewardAction runs later, once, only when the reward was earned.
    virtual void ShowAd(AdType type, const std::string& placement, std::function<void()> rewardAction) = 0;
};

// The ad-network SDK's bottom banner.
class INetworkBanner {
public:
    virtual ~INetworkBanner() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// The ad-network SDK's app-open ad, which can stand in for the mediation one.
class IAppOpenSource {
public:
    virtual ~IAppOpenSource() = default;
    // An app-open ad is held and can be shown now.
    virtual bool IsAppOpenAvailable() = 0;
    virtual void ShowAppOpenAd() = 0;
};

// The collapsible ad-network banner.
class ICollapsibleBanner {
public:
    virtual ~ICollapsibleBanner() = default;
    virtual void RequestBanner() = 0;
};

struct MediationAdInfo;

// The analysis manager as the event path and the ad managers see it.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    // Sends (or, before the service started, quietly ignores) one event.
    virtual void CustomEvent(const std::string& eventName) = 0;
    // The kind of ad just shown ("ad_interstitial", "ad_banner", ...).
    virtual void AdAnalysis(const std::string& /*adType*/) {}
    // Revenue of one ad impression.
    virtual void PaidAdAnalytics(const std::string& /*adString*/, const MediationAdInfo& /*info*/) {}
};

// The activated remote configuration: the raw text of a key, if it holds one.
class IRemoteValueSource {
public:
    virtual ~IRemoteValueSource() = default;
    virtual std::optional<std::string> GetValue(std::string_view key) = 0;
};

// One registered back end of interface I. When an owner object is given the
// back end counts as present only while that object lives and is not being
// destroyed, so a manager that dies with its scene is never called.
template <class I> class BackendSlot {
public:
    void Register(I* backend, const engine::Object* owner = nullptr) {
        backend_ = backend;
        owner_ = owner ? engine::Ref<const engine::Object>(owner) : engine::Ref<const engine::Object>();
        hasOwner_ = owner != nullptr;
    }
    // Clears the slot only if `backend` is the registered one.
    void Unregister(const I* backend) {
        if (backend_ == backend) Register(nullptr);
    }
    I* get() const {
        if (!backend_) return nullptr;
        if (hasOwner_) {
            const engine::Object* o = owner_.get();
            if (!o || o->pendingDestroy()) return nullptr;
        }
        return backend_;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* backend_ = nullptr;
    engine::Ref<const engine::Object> owner_;
    bool hasOwner_ = false;
};

class ServiceBackends {
public:
    static BackendSlot<IMediationAds>& Mediation();         // AdController
    static BackendSlot<INetworkBanner>& NetworkBanner();    // ZpAdmob
    static BackendSlot<IAppOpenSource>& NetworkAppOpen();   // ZpAdmob
    static BackendSlot<IAnalyticsSink>& Analytics();        // ZPAnalysisManager
    static BackendSlot<IRemoteValueSource>& RemoteValues(); // activated remote config
    static BackendSlot<INativeDialogs>& Dialogs();          // the platform's dialogs
    // Forgets every back end (tests, and a fresh Runtime).
    static void ClearAll();
};
