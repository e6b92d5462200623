#pragma once

#include "services/MediationSdk.h"

#include "engine/core/Event.h"

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The attribution SDK's client as the game uses it: connect once per start,
// follow the impressions of both ad SDKs, and take purchase reports. The
// desktop stand-in writes what it is told to attribution.jsonl in the data
// folder; the SDK key is never written or logged.

// The ad-network formats whose impressions can be followed.
enum class AttributionAdFormat {
    AppOpen,
    Banner,
    AdaptiveBanner,
    MRec,
    InterstitialStatic,
    InterstitialVideo,
    Rewarded,
    RewardedInterstitial,
};
const char* ToString(AttributionAdFormat format);

// One paid impression of an ad-network ad.
struct AdPaidValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

// An ad-network ad that tells its paid impressions (the ad-network banner,
// its app-open ad, ...). The listener goes when the returned subscription does.
class IPaidAdEvents {
public:
    virtual ~IPaidAdEvents() = default;
    virtual engine::Subscription SubscribePaid(std::function<void(const AdPaidValue&)> listener) = 0;
};

struct AttributionPurchase {
    std::string productId, currencyCode;
    int quantity = 0;
    double unitPrice = 0;
    std::string transactionId; // iOS only
    std::string receipt;
    std::string signature; // Android only
};

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void SetAppStoreType(const std::string& store) = 0;
    virtual void Connect() = 0;
    // Follows the mediation SDK's impression-level revenue.
    virtual void SubscribeMediationImpressions() = 0;
    virtual void SubscribeAdNetworkImpressions(AttributionAdFormat format, IPaidAdEvents* ad,
                                               const std::string& adUnitId) = 0;
    virtual void Transaction(const AttributionPurchase& purchase) = 0;
};

// The mediation SDK's impression-level revenue, raised as each impression
// is reported to analytics; any thread may subscribe or raise.
SharedHook<const MediationAdInfo&>& MediationImpressionRevenue();

// The desktop's attribution client: one JSON object per line in `path`.
class StandInAttributionClient : public IAttributionClient {
public:
    explicit StandInAttributionClient(std::string path);
    ~StandInAttributionClient() override;
    void SetAppStoreType(const std::string& store) override;
    void Connect() override;
    void SubscribeMediationImpressions() override;
    void SubscribeAdNetworkImpressions(AttributionAdFormat format, IPaidAdEvents* ad,
                                       const std::string& adUnitId) override;
    void Transaction(const AttributionPurchase& purchase) override;

    bool connected() const { return connected_; }
    int linesWritten() const { return lines_; }

private:
    void Write(const std::string& jsonLine);
    std::string path_;
    std::string store_;
    bool connected_ = false;
    int lines_ = 0;
    int mediationToken_ = 0;
    std::vector<engine::Subscription> followed_;
    std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
    std::ofstream out_;
};
