/*
 * Connects the attribution client at start and passes ad impressions and purchases on to it.
 * TenjinConnect obtains the client and, once it is connected, puts a registration object into the
 * ad-network code's attribution slot. Registrations then run through Follow and purchases through
 * Report, and both ask Connected() for the client first. Without a connected client a call is
 * dropped, not queued, and a standard exception from the client becomes a log warning. The last
 * functions keep a tracking flag in the player preferences and do not depend on the client.
 */
#include "services/TenjinSdkInitializer.h"

#include "services/AdNetworkSdk.h"
#include "services/AdsIds.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <exception>

engine::Ref<TenjinSdkInitializer> TenjinSdkInitializer::initializer;

namespace {
// How the ad-network code reaches the registrations: it knows only its own
// attribution slot, which this fills while a client is connected.
class NetworkAdRegistrations : public INetworkAdAttribution {
public:
    // Only the unit id travels on: the view is not forwarded, and the event source is passed as
    // null.
    void RegisterBanner(INetworkBannerView&, const std::string& unitId) override {
        TenjinSdkInitializer::AdmobBannerSubscription(nullptr, unitId);
    }
    void RegisterAdaptiveBanner(INetworkBannerView&, const std::string& unitId) override {
        TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(nullptr, unitId);
    }
    void RegisterAppOpen(INetworkAppOpenAd&, const std::string& unitId) override {
        TenjinSdkInitializer::AdmobAppOpenSubscription(nullptr, unitId);
    }
};

// Remembers which object this code put in the slot without keeping it alive, so OnDestroy can tell
// its own registrations from someone else's.
std::weak_ptr<INetworkAdAttribution> g_registrations;
} // namespace

// The latest instance to awake becomes the one the static functions use.
void TenjinSdkInitializer::Awake() {
    initializer = this;
}

// An instance that has since been replaced leaves early, so it clears neither the newer one's
// reference nor its registrations. The slot is emptied only if it still holds the object
// remembered in g_registrations.
void TenjinSdkInitializer::OnDestroy() {
    if (initializer != this) return;
    initializer.Reset();
    auto& slot = INetworkAdAttribution::Current();
    if (slot && slot == g_registrations.lock()) slot.reset();
}

void TenjinSdkInitializer::Start() {
    TenjinConnect();
}

// Every step runs inside one try block, so a missing factory, a null client and a standard
// exception from the client all end in the same warning with connected_ false. The store type is
// set before Connect, and the impression subscription follows it.
void TenjinSdkInitializer::TenjinConnect() {
    try {
        if (!getInstance) throw std::runtime_error("no attribution SDK in this build");
        instance = getInstance(AdsIds::TenjinKey());
        if (!instance) throw std::runtime_error("the attribution SDK gave no client");
        instance->SetAppStoreType(kAppStoreType);
        instance->Connect();
        instance->SubscribeMediationImpressions();
        // Set only after the client calls above have returned, because Connected() hands out the
        // client on the strength of this flag.
        connected_ = true;
        auto registrations = std::make_shared<NetworkAdRegistrations>();
        g_registrations = registrations;
        // The slot is filled last, so ad-network code finds registrations there only once the
        // client can take them.
        INetworkAdAttribution::Current() = registrations;
        engine::Log::Info("Attribution connected");
    } catch (const std::exception& e) {
        // Attribution is a report, never a reason to stop the game.
        connected_ = false;
        engine::Log::Warning(std::string("Attribution could not connect: ") + e.what());
    }
}

// Tests the flag as well as the initializer, since a failed connection can leave instance set. The
// pointer is borrowed from instance, so callers fetch it anew for each call and do not store it.
IAttributionClient* TenjinSdkInitializer::Connected() {
    TenjinSdkInitializer* self = initializer.get();
    return self && self->connected_ ? self->instance.get() : nullptr;
}

// Shared path of the subscriptions below: each of them only fixes the format, which also names the
// ad type in the warning. A failure here affects that one subscription and leaves the connection
// flag as it is.
void TenjinSdkInitializer::Follow(AttributionAdFormat format, IPaidAdEvents* ad,
                                  const std::string& adUnitId) {
    IAttributionClient* client = Connected();
    if (!client) return;
    try {
        client->SubscribeAdNetworkImpressions(format, ad, adUnitId);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Attribution: the ") + ToString(format) +
                             " impressions cannot be followed: " + e.what());
    }
}

void TenjinSdkInitializer::AdmobAppOpenSubscription(IPaidAdEvents* ad, const std::string& adUnitId) {
    Follow(AttributionAdFormat::AppOpen, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobBannerSubscription(IPaidAdEvents* ad, const std::string& adUnitId) {
    Follow(AttributionAdFormat::Banner, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(IPaidAdEvents* ad,
                                                               const std::string& adUnitId) {
    Follow(AttributionAdFormat::AdaptiveBanner, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobMRecSubscription(IPaidAdEvents* ad, const std::string& adUnitId) {
    Follow(AttributionAdFormat::MRec, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobInterstitialStaticSubscription(IPaidAdEvents* ad,
                                                               const std::string& adUnitId) {
    Follow(AttributionAdFormat::InterstitialStatic, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobInterstitialVideoSubscription(IPaidAdEvents* ad,
                                                              const std::string& adUnitId) {
    Follow(AttributionAdFormat::InterstitialVideo, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobRewardedSubscription(IPaidAdEvents* ad, const std::string& adUnitId) {
    Follow(AttributionAdFormat::Rewarded, ad, adUnitId);
}
void TenjinSdkInitializer::AdmobRewardedInterstitialSubscription(IPaidAdEvents* ad,
                                                                 const std::string& adUnitId) {
    Follow(AttributionAdFormat::RewardedInterstitial, ad, adUnitId);
}

namespace {
// Hands one purchase to the client. A standard exception stops here, so the purchase code that
// called sees no error.
void Report(const AttributionPurchase& p) {
    IAttributionClient* client = TenjinSdkInitializer::Connected();
    if (!client) return;
    try {
        client->Transaction(p);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Attribution: the purchase report failed: ") + e.what());
    }
}
} // namespace

void TenjinSdkInitializer::CompletedAndroidPurchase(const std::string& ProductId,
                                                    const std::string& CurrencyCode, int Quantity,
                                                    double UnitPrice, const std::string& Receipt,
                                                    const std::string& Signature) {
    // The fields are filled by position, so their order must match AttributionPurchase. Android
    // leaves the transaction id empty and sends the signature; iOS does the reverse. The price
    // stays per unit, beside the quantity and not multiplied by it.
    Report({ProductId, CurrencyCode, Quantity, UnitPrice, {}, Receipt, Signature});
}

void TenjinSdkInitializer::CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                int Quantity, double UnitPrice,
                                                const std::string& TransactionId,
                                                const std::string& Receipt) {
    Report({ProductId, CurrencyCode, Quantity, UnitPrice, TransactionId, Receipt, {}});
}

void GoogleAppTrackingConstants::setAppTracking(int target) {
    // Any integer is stored as given, but only 1 reads back as shown in the check below. Save
    // follows at once, so the value does not wait for a later save.
    engine::PlayerPrefs::SetInt(kKey, target);
    engine::PlayerPrefs::Save();
}

bool GoogleAppTrackingConstants::hasShownGpAppTrackiing() {
    // A key that was never written reads as 0 and so counts as not shown, as does a stored 2.
    return engine::PlayerPrefs::GetInt(kKey, 0) == 1;
}
