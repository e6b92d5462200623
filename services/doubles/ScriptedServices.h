#pragma once

#include "services/ServiceBackends.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Scriptable back ends for headless runs and tests: fills, failures and
// rewards are set by the script; every call is recorded.

class ScriptedMediationAds : public IMediationAds {
public:
    struct Call {
        std::string what; // "ShowBannerAd", "HideBannerAd", "ShowAd"
        int type = 0;     // BannerAdTypes or AdType as int
        std::string placement;
    };

    bool interstitialReady = true;
    bool interTimeComplete = true;
    bool rewardedReady = true;
    // Whether a shown rewarded ad is watched to its reward.
    bool rewardEarned = true;
    // Run the reward at once when shown (else keep it for CompleteRewarded).
    bool completeImmediately = true;

    std::vector<Call> calls;
    std::function<void()> pendingReward;

    void ShowBannerAd(BannerAdTypes type, const std::string& placement) override {
        calls.push_back({"ShowBannerAd", static_cast<int>(type), placement});
    }
    void HideBannerAd(BannerAdTypes type) override {
        calls.push_back({"HideBannerAd", static_cast<int>(type), {}});
    }
    bool IsInterstitialAdAvailable() override { return interstitialReady; }
    bool IsInterTimeComplete() override { return interTimeComplete; }
    bool IsRewardedAdAvailable() override { return rewardedReady; }
    void ShowAd(AdType type, const std::string& placement, std::function<void()> rewardAction) override {
        calls.push_back({"ShowAd", static_cast<int>(type), placement});
        if (type != AdType::REWARDED || !rewardedReady) return;
        pendingReward = std::move(rewardAction);
        if (completeImmediately) CompleteRewarded();
    }
    // The ad closes: the reward runs once when it was earned.
    void CompleteRewarded() {
        auto reward = std::move(pendingReward);
        pendingReward = nullptr;
        if (rewardEarned && reward) reward();
    }
    int CountShown(AdType type, std::string_view placement = {}) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == "ShowAd" && c.type == static_cast<int>(type) &&
                 (placement.empty() || c.placement == placement);
        return n;
    }
};

class RecordingNetworkBanner : public INetworkBanner {
public:
    int shown = 0, hidden = 0;
    void ShowBanner() override { ++shown; }
    void HideBanner() override { ++hidden; }
};

class RecordingCollapsibleBanner : public ICollapsibleBanner {
public:
    int requests = 0;
    void RequestBanner() override { ++requests; }
};

class RecordingAnalytics : public IAnalyticsSink {
public:
    std::vector<std::string> events;
    void CustomEvent(const std::string& eventName) override { events.push_back(eventName); }
};

class MapRemoteValues : public IRemoteValueSource {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::optional<std::string> GetValue(std::string_view key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
};
