#pragma once

#include "services/MediationSdk.h"

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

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
// its app-open ad, ...). The ad keeps its listeners for as long as it lives,
// so an ad may go before or after whoever listens.
class IPaidAdEvents {
public:
    virtual ~IPaidAdEvents() = default;
    virtual void AddPaidListener(std::function<void(const AdPaidValue&)> listener) = 0;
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
    int linesWritten() const;

private:
    // The file and its lock, shared with the listeners the ads keep: a listener
    // that outlives the client finds it gone and writes nothing.
    struct Log {
        std::mutex mutex;
        std::string path;
        std::ofstream out;
        int lines = 0;
        void Write(const std::string& jsonLine);
    };
    std::shared_ptr<Log> log_;
    std::string store_;
    bool connected_ = false;
    int mediationToken_ = 0;
};
