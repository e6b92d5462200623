#pragma once

#include "services/AnalyticsServices.h"
#include "services/FbRemoteValues.h"
#include "services/ServiceBackends.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <atomic>
#include <memory>
#include <string>

class AdController;

enum class AnalyticsType : std::int32_t { BuiltIn = 0, Service = 1, Other2 = 2, None = 3, Other4 = 4 };

// The start-up conductor of the service side and the owner of the analytics
// and remote-config channels: analytics (consent, dependency check), then
// the remote fetch and activation, the remote values into ZPRemoteConfig,
// and only then the ads (the ad-network SDK, 1 s of real time, the
// mediation controller). Whatever fails on the way, the ads still start,
// exactly once. Survives scene changes, so it starts once per run.
class ZPAnalysisManager : public engine::Component, public IAnalyticsSink {
public:
    static engine::Ref<ZPAnalysisManager> Instance;
    static ZPAnalysisManager* instance();

    std::shared_ptr<IAnalyticsService> analytics;
    std::shared_ptr<IRemoteConfigService> remoteConfig;
    engine::Ref<AdController> adController;
    AnalyticsType analyticsType = AnalyticsType::Service;
    // The "ad_platform" parameter of revenue events (the mediation platform's name).
    std::string adPlatform = "StandInMediation";
    FirebaseRemoteData remote_adsSettings, remote_LowEndDevices;
    engine::Event<> OnFirebaseInitialized;
    engine::Event<> OnRemoteConfigInitialized;
    bool sendAnalytics = false;

    // Real seconds the fetch is given before its answer is taken (a replay
    // takes the answer up on the frame its recording did, whatever the speed).
    double fetchSettleSeconds = 0.5;
    static constexpr double kAdStartDelay = 1.0;

    void CustomEvent(const std::string& eventName) override;
    void AdAnalysis(const std::string& adType) override;
    void PaidAdAnalytics(const std::string& adString, const MediationAdInfo& info) override;
    void setAdValue(const std::string& name, const std::string& value);
    std::string getAdValue(const std::string& name);
    void OnGameAnalyticsInitialized();

    // Events the service was handed this run, and game events heard (sent or not).
    static std::atomic<int> eventsSent;
    static std::atomic<int> gameEventsHeard;
    bool adsStarted() const { return adsStarted_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AnalyticsStartUp();
    void FetchFireBase();
    engine::Routine AwaitFetch();
    void OnFetched(const FetchResult& r);
    void StartAds();
    engine::Routine StartAdsRoutine();
    void PrepareDeviceTierRecords();
    bool registered_ = false;
    bool adsStarted_ = false;
    // A sink that was registered before this manager (a recorder of a test or
    // of the automatic player) goes on hearing every game event.
    IAnalyticsSink* previousSink_ = nullptr;
    std::shared_ptr<struct FetchWait> fetchWait_;
    // The dependency check's answer (-1 until it comes), written from any thread.
    std::shared_ptr<std::atomic<int>> dependencies_ = std::make_shared<std::atomic<int>>(-1);
};

// Sends one event at each of fourteen session marks (1, 2, 3, 4, 5, 10, ..., 50
// minutes of real time), each switched on or off, and raises its notification.
class ZPSessionAnalyticsManager : public engine::Component {
public:
    static engine::Ref<ZPSessionAnalyticsManager> Instance;
    static constexpr int kMarks = 14;
    static constexpr int kTicks[kMarks] = {60,   120,  180,  240,  300,  600,  900,
                                           1200, 1500, 1800, 2100, 2400, 2700, 3000};
    static constexpr int kMinutes[kMarks] = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    // for1minutes ... for50inutes, in mark order.
    bool marks[kMarks] = {};
    int currentMinutes = 0;

    static engine::Event<>& OnMark(int index); // on1minuteMethod ... on50minuteMethod
    static std::string EventName(int index);   // "Session_1_Minutes" ...
    static void SendAnalytics(const std::string& eventName);

    bool wantsUpdate() const override { return false; }
    void Awake() override;
    void Start() override;

private:
    engine::Routine Clock();
};
