#include "services/AttributionClient.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

const char* ToString(AttributionAdFormat format) {
    switch (format) {
    case AttributionAdFormat::AppOpen:
        return "app_open";
    case AttributionAdFormat::Banner:
        return "banner";
    case AttributionAdFormat::AdaptiveBanner:
        return "adaptive_banner";
    case AttributionAdFormat::MRec:
        return "mrec";
    case AttributionAdFormat::InterstitialStatic:
        return "interstitial_static";
    case AttributionAdFormat::InterstitialVideo:
        return "interstitial_video";
    case AttributionAdFormat::Rewarded:
        return "rewarded";
    case AttributionAdFormat::RewardedInterstitial:
        return "rewarded_interstitial";
    }
    return "unknown";
}

SharedHook<const MediationAdInfo&>& MediationImpressionRevenue() {
    static SharedHook<const MediationAdInfo&> hook;
    return hook;
}

StandInAttributionClient::StandInAttributionClient(std::string path) : path_(std::move(path)) {
}

StandInAttributionClient::~StandInAttributionClient() {
    if (mediationToken_) MediationImpressionRevenue().Remove(mediationToken_);
}

void StandInAttributionClient::Write(const std::string& jsonLine) {
    std::lock_guard lock(*mutex_);
    if (!out_.is_open()) {
        out_.open(path_, std::ios::app);
        if (!out_) {
            engine::Log::WarningOnce(path_, path_ + ": cannot be written; attribution is not recorded.");
            return;
        }
    }
    out_ << jsonLine << '\n';
    out_.flush();
    ++lines_;
}

void StandInAttributionClient::SetAppStoreType(const std::string& store) {
    store_ = store;
}

void StandInAttributionClient::Connect() {
    connected_ = true;
    Write(nlohmann::json{{"event", "connect"}, {"store", store_}}.dump());
}

void StandInAttributionClient::SubscribeMediationImpressions() {
    if (mediationToken_) return;
    mediationToken_ = MediationImpressionRevenue().Add([this](const MediationAdInfo& info) {
        Write(nlohmann::json{{"event", "impression"},
                             {"source", "mediation"},
                             {"network", info.networkName},
                             {"unit", info.adUnitId},
                             {"format", info.adFormat},
                             {"revenue", info.revenue}}
                  .dump());
    });
}

void StandInAttributionClient::SubscribeAdNetworkImpressions(AttributionAdFormat format, IPaidAdEvents* ad,
                                                             const std::string& adUnitId) {
    Write(nlohmann::json{{"event", "follow"}, {"format", ToString(format)}, {"unit", adUnitId}}.dump());
    if (!ad) return;
    const std::string name = ToString(format);
    followed_.push_back(ad->SubscribePaid([this, name, adUnitId](const AdPaidValue& v) {
        Write(nlohmann::json{{"event", "impression"},
                             {"source", "ad_network"},
                             {"format", name},
                             {"unit", adUnitId},
                             {"value_micros", v.valueMicros},
                             {"currency", v.currencyCode}}
                  .dump());
    }));
}

void StandInAttributionClient::Transaction(const AttributionPurchase& p) {
    nlohmann::json j{{"event", "purchase"},
                     {"product", p.productId},
                     {"currency", p.currencyCode},
                     {"quantity", p.quantity},
                     {"unit_price", p.unitPrice}};
    // Receipts and signatures are the store's proof of payment: only whether one came is kept.
    j["transaction_id"] = p.transactionId.empty() ? nlohmann::json() : nlohmann::json(p.transactionId);
    j["has_receipt"] = !p.receipt.empty();
    j["has_signature"] = !p.signature.empty();
    Write(j.dump());
}
