/*
 * Runs the service start-up as a chain of coroutines and passes game and ad events on to the
 * analytics service. Start hooks FetchFireBase to OnFirebaseInitialized and runs AnalyticsStartUp,
 * which raises that event; the fetch answer then travels through FetchWait and AwaitFetch to
 * OnFetched, which loads the remote values and calls StartAds. Answers from other threads are
 * stored in shared objects and picked up by polling waits. The sendAnalytics flag, set when the
 * dependency check succeeds, gates what goes to the service. A second component counts seconds of
 * session time and reports marks through the same manager.
 */
#include "services/ZPAnalysisManager.h"

#include "services/AdController.h"
#include "services/AdsIds.h"
#include "services/AttributionClient.h"
#include "services/DeviceSettingsManager.h"
#include "services/ZPRemoteConfig.h"
#include "services/ZpAdmob.h"

#include "engine/core/Application.h"
#include "engine/core/AsyncJournal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sstream>
#include <thread>

engine::Ref<ZPAnalysisManager> ZPAnalysisManager::Instance;
// Raised after LogEvent returns, so a call that throws is not counted.
std::atomic<int> ZPAnalysisManager::eventsSent{0};
std::atomic<int> ZPAnalysisManager::gameEventsHeard{0};
engine::Ref<ZPSessionAnalyticsManager> ZPSessionAnalyticsManager::Instance;

// An answer that may come from another thread, taken on the main thread.
struct FetchWait {
    // Guards result, which the fetch callback writes and AwaitFetch reads.
    std::mutex mutex;
    std::condition_variable answered;
    // Empty means no answer yet; AwaitFetch polls for exactly that.
    std::optional<FetchResult> result;
};

namespace {
constexpr const char* kPrefix = "<color=orange>[Analytics]</color> ";

// How long a replay waits, on the frame its recording took an answer up, for
// a service that is slower this time; past it the replay goes on without.
constexpr auto kReplayPatience = std::chrono::seconds(30);

// The frames on which the start-up takes up answers from other threads (a
// replay takes them up on the recorded frames).
constexpr const char* kDependenciesStep = "analytics dependencies";
constexpr const char* kFetchStep = "remote fetch";
} // namespace

// Logs and returns null when no manager is registered, so callers have to check the pointer.
ZPAnalysisManager* ZPAnalysisManager::instance() {
    if (!Instance)
        engine::Log::Info(
            "ZPAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
    return Instance.get();
}

void ZPAnalysisManager::Awake() {
    // A duplicate leaves here with registered_ still false, which makes its Start and OnDestroy do
    // nothing.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    registered_ = true;
    // It conducts the start-up once per run, so it outlives the scene that made it.
    engine::DontDestroyOnLoad(gameObject());
    // Read before Register hands the slot to this manager; afterwards the earlier sink could not
    // be found here.
    previousSink_ = ServiceBackends::Analytics().get();
    ServiceBackends::Analytics().Register(this, gameObject());
}

void ZPAnalysisManager::OnDestroy() {
    // A duplicate turned away by Awake took no slot, so it has nothing to give back.
    if (!registered_) return;
    ServiceBackends::Analytics().Unregister(this);
    // The earlier sink returns only to an empty slot; a sink that registered in the meantime keeps
    // its place.
    if (previousSink_ && !ServiceBackends::Analytics()) ServiceBackends::Analytics().Register(previousSink_);
    ServiceBackends::RemoteValues().Unregister(remoteConfig.get());
    if (Instance == this) Instance.Reset();
}

void ZPAnalysisManager::Start() {
    if (!registered_) return;
    // Subscribed before the routine starts: without an analytics service, AnalyticsStartUp reaches
    // Invoke with no wait in between.
    OnFirebaseInitialized.Add([this] { FetchFireBase(); });
    StartCoroutine(AnalyticsStartUp());
    PrepareDeviceTierRecords();
}

// Runs the dependency check and then raises OnFirebaseInitialized. The answer is a three-state
// number: -1 while waiting, 0 for refused, 1 for ready. A null service or an exception skips the
// wait and goes straight to the event.
engine::Routine ZPAnalysisManager::AnalyticsStartUp() {
    // Waits capture only `this`: captured copies in a co_awaited temporary are not safe with every compiler.
    std::shared_ptr<std::atomic<int>> answer = dependencies_;
    bool failed = !analytics;
    if (analytics) {
        try {
            // Consent is the player's; declared only when the build's settings say so.
            analytics->SetConsent(AdsIds::Settings().declareConsentGranted);
            engine::Log::Info("Checking Dependencies");
            // The callback holds the shared answer and not the manager, so an answer that comes
            // after the manager is gone still writes to live memory.
            analytics->CheckAndFixDependencies([answer](bool ok) { *answer = ok ? 1 : 0; });
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Analytics start-up failed: ") + e.what());
            failed = true;
        }
    }
    if (!failed) {
        // A platform that never answers leaves the start-up here: no fetch, no ads.
        co_await engine::wait::Until([this] {
            return engine::AsyncJournal::TakeUp(kDependenciesStep, dependencies_->load() >= 0, [this] {
                // The replay branch blocks the calling thread, looking at the answer every
                // millisecond until it arrives or the patience runs out.
                const auto until = std::chrono::steady_clock::now() + kReplayPatience;
                while (dependencies_->load() < 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        });
        // Still -1 here means the wait ended without an answer. Storing 0 turns that into a
        // refusal, so the test below logs the failure and sendAnalytics stays false.
        if (dependencies_->load() < 0) {
            engine::Log::Error("Analytics dependency check did not answer in time; analytics stay off");
            dependencies_->store(0);
        }
        engine::Log::Info("Crash report collection enabled");
        if (dependencies_->load() == 0) {
            engine::Log::Error("=========>> Analytics initialization failed <<=========");
        } else {
            // Opens the gate that CustomEvent, AdAnalysis, PaidAdAnalytics and the session marks
            // check.
            sendAnalytics = true;
            engine::Log::Info("=========>> Analytics initialized <<=========");
        }
    }
    // Raised whether analytics came up, was refused, threw or was absent, because the remote fetch
    // and the ads hang on this event and not on analytics.
    OnFirebaseInitialized.Invoke();
}

void ZPAnalysisManager::FetchFireBase() {
    engine::Log::Info("FetchFireBase Start");
    // Shared by the callback and the waiting routine, so it lives until the later of the two is
    // done with it.
    auto wait = std::make_shared<FetchWait>();
    try {
        // Thrown into this function's own catch, so a missing service and a FetchAsync that throws
        // take the same fallback.
        if (!remoteConfig) throw std::runtime_error("no remote-config service");
        remoteConfig->FetchAsync([wait](FetchResult r) {
            {
                std::lock_guard lock(wait->mutex);
                wait->result = std::move(r);
            }
            // Signalled after the lock is released, so a woken waiter can take the mutex at once.
            wait->answered.notify_all();
        });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Remote fetch could not start: ") + e.what());
        // The ads start on this path too.
        StartAds();
        return;
    }
    // Has to be set before AwaitFetch starts, which reads the member. The callback uses its own
    // copy, so an answer that arrives before this line is kept too.
    fetchWait_ = wait;
    StartCoroutine(AwaitFetch());
}

engine::Routine ZPAnalysisManager::AwaitFetch() {
    co_await engine::wait::RealSeconds(fetchSettleSeconds);
    // Each poll holds the mutex just long enough to see whether a result is there, then hands the
    // answer to TakeUp outside the lock.
    co_await engine::wait::Until([this] {
        bool done = false;
        {
            std::lock_guard lock(fetchWait_->mutex);
            done = fetchWait_->result.has_value();
        }
        return engine::AsyncJournal::TakeUp(kFetchStep, done, [this] {
            std::unique_lock lock(fetchWait_->mutex);
            // wait_for gives up the mutex while it sleeps, which lets the callback store its
            // result. The predicate covers both an answer that came earlier and a wake-up without
            // one.
            fetchWait_->answered.wait_for(lock, kReplayPatience,
                                          [this] { return fetchWait_->result.has_value(); });
        });
    });
    FetchResult r;
    {
        std::lock_guard lock(fetchWait_->mutex);
        // No result here means the wait ran out. The made-up Failure sends OnFetched down its
        // local-defaults path, so the ads still start.
        if (fetchWait_->result) {
            r = *fetchWait_->result;
        } else {
            engine::Log::Error("Remote fetch did not answer in time; the local defaults are in use");
            r.status = FetchStatus::Failure;
            r.task = FetchResult::Task::Faulted;
        }
    }
    OnFetched(r);
}

// Acts on the answer. The task state picks just the first log line; the status alone decides
// whether remote values are used.
void ZPAnalysisManager::OnFetched(const FetchResult& r) {
    try {
        engine::Log::Info(r.task == FetchResult::Task::Canceled  ? "Fetch canceled."
                          : r.task == FetchResult::Task::Faulted ? "Fetch encountered an error."
                                                                 : "Fetch completed successfully!");
        switch (r.status) {
        case FetchStatus::Success:
            remoteConfig->ActivateAsync(nullptr);
            engine::Log::Info("Remote data loaded and ready (last fetch time " + r.fetchTime + ").");
            engine::Log::Info("<color=green>Remote data fetched</color>");
            // Must come before FetchRemoteVariables, whose version without arguments reads from
            // the registered source and returns with a warning if there is none.
            ServiceBackends::RemoteValues().Register(remoteConfig.get(), gameObject());
            ZPRemoteConfig::FetchRemoteVariables();
            // Raised after the fields are filled and before the ads start, so listeners see the
            // new values first.
            OnRemoteConfigInitialized.Invoke();
            StartAds();
            break;
        case FetchStatus::Failure:
        case FetchStatus::Throttled:
            engine::Log::Info("<color=red>Remote data not fetched: the local defaults are in use</color>");
            // Raised without remote data as well, so listeners are not left waiting; they find the
            // values the fields already had.
            OnRemoteConfigInitialized.Invoke();
            StartAds();
            engine::Log::Info(r.status == FetchStatus::Throttled ? "Fetch throttled until " + r.throttledUntil
                                                                 : "Fetch failed for unknown reason");
            break;
        case FetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            StartAds();
            break;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Remote values could not be used: ") + e.what());
        // Also reached when a listener of the event throws. If the ads had already started, the
        // flag in StartAds makes this call do nothing.
        StartAds();
    }
}

void ZPAnalysisManager::StartAds() {
    if (adsStarted_) return; // once per run, whichever path gets here
    adsStarted_ = true;
    StartCoroutine(StartAdsRoutine());
}

// Starts the ad network, waits, then starts the controller. Either object may be missing, and the
// controller is looked up after the delay, so one destroyed meanwhile is skipped.
engine::Routine ZPAnalysisManager::StartAdsRoutine() {
    if (ZpAdmob* network = ZpAdmob::Instance.get()) network->Init();
    co_await engine::wait::RealSeconds(kAdStartDelay);
    if (AdController* c = adController.get()) c->StartAdController();
}

void ZPAnalysisManager::OnGameAnalyticsInitialized() {
    engine::Log::Info("Game analytics initialised");
    if (AdController* c = adController.get()) c->StartAdController();
}

// Fills the two remote records with the local device settings written as JSON, so each has a
// default. Without a controller, a tier component or settings, the records stay untouched. Each
// full run adds handlers again, so call it once.
void ZPAnalysisManager::PrepareDeviceTierRecords() {
    auto* tiers = adController ? adController->GetComponent<DeviceSettingsManager>() : nullptr;
    if (!tiers) return;
    if (!tiers->_adsSettings) tiers->_adsSettings = AdsSettings::Load();
    if (!tiers->_adsSettings) return;
    remote_adsSettings.key = "Device_Settings";
    remote_adsSettings.type = FirebaseRemoteData::DataType::JSON;
    remote_adsSettings.DefaultValue_Json = DeviceSettingsJson::Write(tiers->_adsSettings->deviceSettings);
    // Captured as a Ref so the handler can test whether the component still exists before writing
    // to it.
    engine::Ref<DeviceSettingsManager> target(tiers);
    remote_adsSettings.onFetched.Add([target](FirebaseRemoteData& d) {
        engine::Log::Info("<color=green>Android Ads Settings Fetched Sucessfully Data: " +
                          d.DefaultValue_Json + "</color>");
        if (target) target->deviceSettingsJson = d.DefaultValue_Json;
    });
    remote_LowEndDevices.key = "LowEndDevices";
    remote_LowEndDevices.type = FirebaseRemoteData::DataType::JSON;
    remote_LowEndDevices.DefaultValue_Json =
        DeviceSettingsJson::WriteLowEndDevices(tiers->_adsSettings->lowEndDevices);
    remote_LowEndDevices.onFetched.Add([](FirebaseRemoteData& d) {
        engine::Log::Info("<color=green>Low End Devices Ads Settings Fetched Sucessfully Data: " +
                          d.DefaultValue_Json + "</color>");
    });
    engine::Log::Info("Defaul Device Json Settings " + remote_adsSettings.DefaultValue_Json);
    engine::Log::Info("Defaul Low End Json Settings " + remote_LowEndDevices.DefaultValue_Json);
}

// The order matters: the event is counted and passed to the earlier sink before the gate, so a
// recorder hears it even while analytics is off.
void ZPAnalysisManager::CustomEvent(const std::string& eventName) {
    ++gameEventsHeard;
    if (previousSink_) previousSink_->CustomEvent(eventName);
    if (!sendAnalytics || !analytics) return;
    try {
        engine::Log::Info(kPrefix + eventName);
        analytics->LogEvent(eventName, {});
        ++eventsSent;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

// Sends for the BuiltIn type, while PaidAdAnalytics sends for Service. With a given setting, at
// most one of the two reports to the service.
void ZPAnalysisManager::AdAnalysis(const std::string& adType) {
    if (!sendAnalytics || !analytics || adType.empty()) return;
    if (analyticsType == AnalyticsType::None) {
        engine::Log::Info("No analytics sent");
    } else if (analyticsType == AnalyticsType::BuiltIn) {
        // A service that refuses the event must not break the ad that reported it.
        try {
            // The parameter's name is the application version and its value is the ad type.
            analytics->LogEvent("Ads_Analysis", {{engine::Application::version(), adType}});
            ++eventsSent;
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void ZPAnalysisManager::PaidAdAnalytics(const std::string& /*adString*/, const MediationAdInfo& info) {
    // Attribution follows every impression, whatever analytics does with it.
    MediationImpressionRevenue().Invoke(info);
    if (!sendAnalytics || !analytics) return;
    if (analyticsType == AnalyticsType::None) {
        engine::Log::Info("No analytics sent");
        return;
    }
    if (analyticsType != AnalyticsType::Service) return;
    const std::vector<AnalyticsParameter> params = {
        {"ad_platform", adPlatform},  {"ad_source", info.networkName}, {"ad_unit_name", info.adUnitId},
        {"ad_format", info.adFormat}, {"value", info.revenue},         {"currency", std::string("USD")}};
    try {
        analytics->LogEvent("ad_impression", params);
        ++eventsSent;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        // Leaves before the log line below, which would otherwise report an impression the service
        // did not take.
        return;
    }
    std::ostringstream text;
    for (const auto& [k, v] : params) {
        text << " " << k << "=";
        // A parameter holds either text or a number; visit prints whichever is there.
        std::visit([&](const auto& x) { text << x; }, v);
    }
    engine::Log::Info("ad_impression" + text.str());
}

void ZPAnalysisManager::setAdValue(const std::string& name, const std::string& value) {
    engine::PlayerPrefs::SetString("tROAS" + name, value);
}

// A name that was not stored reads as the text "0", so callers get something that parses as a
// number.
std::string ZPAnalysisManager::getAdValue(const std::string& name) {
    return engine::PlayerPrefs::GetString("tROAS" + name, "0");
}

// ---- Session marks -----------------------------------------------------------

engine::Event<>& ZPSessionAnalyticsManager::OnMark(int index) {
    // Shared by the whole program and built on first use, so listeners can subscribe before a
    // session manager exists.
    static engine::Event<> events[kMarks];
    // Out-of-range indexes are clamped: -3 gives the first event, 20 gives the last, index 13.
    return events[index < 0 ? 0 : index >= kMarks ? kMarks - 1 : index];
}

// The index is not clamped here and must be 0 to 13. Index 5 reads 10 from kMinutes and gives
// "Session_10_Minutes".
std::string ZPSessionAnalyticsManager::EventName(int index) {
    return "Session_" + std::to_string(kMinutes[index]) + "_Minutes";
}

void ZPSessionAnalyticsManager::SendAnalytics(const std::string& eventName) {
    ZPAnalysisManager* m = ZPAnalysisManager::Instance.get();
    // Checked here because CustomEvent counts and forwards an event before its own gate; a mark
    // reached while analytics is off is therefore not heard at all.
    if (m && m->sendAnalytics) m->CustomEvent(eventName);
}

void ZPSessionAnalyticsManager::Awake() {
    Instance = this;
}

void ZPSessionAnalyticsManager::Start() {
    StartCoroutine(Clock());
}

// Counts one-second waits in t and compares them with the tick table. The two opening waits come
// on top, so the 60-tick mark falls about 61.5 seconds after the routine starts.
engine::Routine ZPSessionAnalyticsManager::Clock() {
    co_await engine::wait::RealSeconds(0.5);
    currentMinutes = 0;
    // Looked at once: a manager that appears later does not start the clock.
    if (!ZPAnalysisManager::Instance) co_return;
    int t = 0;
    co_await engine::wait::RealSeconds(1);
    int next = 0; // the next mark in the table
    for (;;) {
        // Equality is enough because t grows by one per pass and the ticks ascend.
        if (next < kMarks && t == kTicks[next]) {
            if (marks[next]) {
                SendAnalytics(EventName(next));
                // Set before the event is raised, so listeners read the new minute. A mark that is
                // switched off leaves the old value.
                currentMinutes = kMinutes[next];
                OnMark(next).Invoke();
            }
            // Moves on for a switched-off mark too; otherwise t would pass its tick and no later
            // mark could match.
            ++next;
        }
        // Tested after the mark is handled, so the last one, at 3000, is still sent before the
        // clock ends.
        if (t >= kTicks[kMarks - 1]) co_return;
        ++t;
        co_await engine::wait::RealSeconds(1);
    }
}
