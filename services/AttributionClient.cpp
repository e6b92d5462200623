/*
 * Records connection, ad impressions and purchases as JSON lines in one file. Mediation
 * impressions arrive through a hook shared by the whole program, ad-network impressions through a
 * listener on each ad. The listeners hold only weak references to the log, so they may outlive the
 * client. The store type must be set before connecting, since the connect line takes the value
 * held at that moment.
 */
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
    // Created on first use, so subscribers need not care about the start-up order of other
    // statics; C++ makes this initialization thread-safe.
    static SharedHook<const MediationAdInfo&> hook;
    return hook;
}

StandInAttributionClient::StandInAttributionClient(std::string path) : log_(std::make_shared<Log>()) {
    log_->path = std::move(path);
}

StandInAttributionClient::~StandInAttributionClient() {
    // Only the mediation hook is left here. Listeners on ads stay with their ads and find the log
    // gone.
    if (mediationToken_) MediationImpressionRevenue().Remove(mediationToken_);
}

int StandInAttributionClient::linesWritten() const {
    // Locked because an impression may be writing on another thread.
    std::lock_guard lock(log_->mutex);
    return log_->lines;
}

void StandInAttributionClient::Log::Write(const std::string& jsonLine) {
    std::lock_guard lock(mutex);
    if (!out.is_open()) {
        // Opened at the first line and in append mode, so earlier runs are kept. After a failed
        // open the stream stays closed, so the next line tries again, and lost lines are not
        // counted.
        out.open(path, std::ios::app);
        if (!out) {
            engine::Log::WarningOnce(path, path + ": cannot be written; attribution is not recorded.");
            return;
        }
    }
    out << jsonLine << '\n';
    // Flushed per line, so a later crash of the game does not lose lines held in the stream's
    // buffer.
    out.flush();
    ++lines;
}

void StandInAttributionClient::SetAppStoreType(const std::string& store) {
    store_ = store;
}

void StandInAttributionClient::Connect() {
    connected_ = true;
    log_->Write(nlohmann::json{{"event", "connect"}, {"store", store_}}.dump());
}

void StandInAttributionClient::SubscribeMediationImpressions() {
    // A token of 0 means not subscribed; without this test a second call would record each
    // impression twice.
    if (mediationToken_) return;
    // A shared pointer in the listener would keep the log and its open file alive for as long as
    // the hook holds the listener.
    std::weak_ptr<Log> weak = log_;
    mediationToken_ = MediationImpressionRevenue().Add([weak](const MediationAdInfo& info) {
        const std::shared_ptr<Log> log = weak.lock();
        if (!log) return;
        log->Write(nlohmann::json{{"event", "impression"},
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
    // Written even when there is no ad to listen to, so the file shows which formats were asked
    // for.
    log_->Write(nlohmann::json{{"event", "follow"}, {"format", ToString(format)}, {"unit", adUnitId}}.dump());
    if (!ad) return;
    std::weak_ptr<Log> weak = log_;
    // Format name and unit id are captured as copies because the listener stays with the ad after
    // this call returns. Each call adds another listener, so follow an ad once.
    ad->AddPaidListener([weak, name = std::string(ToString(format)), adUnitId](const AdPaidValue& v) {
        const std::shared_ptr<Log> log = weak.lock();
        if (!log) return;
        log->Write(nlohmann::json{{"event", "impression"},
                                  {"source", "ad_network"},
                                  {"format", name},
                                  {"unit", adUnitId},
                                  {"value_micros", v.valueMicros},
                                  {"currency", v.currencyCode}}
                       .dump());
    });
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
    log_->Write(j.dump());
}
