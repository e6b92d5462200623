/*
 * Turns attribution calls into short strings in one list, so a test can check both which calls
 * came and in what order, and can make connecting fail.
 */
#pragma once

#include "services/AttributionClient.h"

#include <stdexcept>
#include <string>
#include <vector>

// An attribution client that records every call, in order ("store:googleplay",
// "connect", "mediation", "follow:banner:<unit>", "purchase:<product>").
class RecordingAttributionClient : public IAttributionClient {
public:
    std::vector<std::string> calls;
    std::vector<AttributionPurchase> purchases;
    bool throwOnConnect = false;

    void SetAppStoreType(const std::string& store) override { calls.push_back("store:" + store); }
    void Connect() override {
        // Throws before recording, so a failed attempt leaves no "connect" entry.
        if (throwOnConnect) throw std::runtime_error("attribution servers unreachable");
        calls.push_back("connect");
    }
    void SubscribeMediationImpressions() override { calls.push_back("mediation"); }
    void SubscribeAdNetworkImpressions(AttributionAdFormat format, IPaidAdEvents*,
                                       const std::string& adUnitId) override {
        calls.push_back(std::string("follow:") + ToString(format) + ":" + adUnitId);
    }
    void Transaction(const AttributionPurchase& p) override {
        calls.push_back("purchase:" + p.productId);
        // The string in calls carries only the product id; the whole purchase is kept here, in the
        // same relative order.
        purchases.push_back(p);
    }
};
