#pragma once

#include "services/AttributionClient.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>

// Connects the attribution SDK once per start and hands it the impressions
// of both ad SDKs. The ad-network registrations are static so the banner and
// app-open code can call them at any time: until a client is connected (no
// initializer, or it has not started) they do nothing, and they never stop
// an ad from loading.
class TenjinSdkInitializer : public engine::Component {
public:
    static engine::Ref<TenjinSdkInitializer> initializer;
    // The SDK's client for a key (the desktop stand-in, a test double).
    std::function<std::shared_ptr<IAttributionClient>(const std::string& key)> getInstance;
    std::shared_ptr<IAttributionClient> instance;

    static constexpr const char* kAppStoreType = "googleplay";

    void TenjinConnect();
    bool connected() const { return connected_; }

    static void AdmobAppOpenSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobBannerSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobAdaptiveBannerViewSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobMRecSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobInterstitialStaticSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobInterstitialVideoSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobRewardedSubscription(IPaidAdEvents* ad, const std::string& adUnitId);
    static void AdmobRewardedInterstitialSubscription(IPaidAdEvents* ad, const std::string& adUnitId);

    static void CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                         int Quantity, double UnitPrice, const std::string& Receipt,
                                         const std::string& Signature);
    static void CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                     int Quantity, double UnitPrice, const std::string& TransactionId,
                                     const std::string& Receipt);

    bool wantsUpdate() const override { return false; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The connected client, or null.
    static IAttributionClient* Connected();

private:
    static void Follow(AttributionAdFormat format, IPaidAdEvents* ad, const std::string& adUnitId);
    bool connected_ = false;
};

// The platform's app-tracking notice flag (no flow of this game uses it yet).
class GoogleAppTrackingConstants {
public:
    static constexpr const char* kKey = "GoogleAppTracking";
    // Stores the flag and saves the preferences at once.
    static void setAppTracking(int target);
    static bool hasShownGpAppTrackiing();
};
