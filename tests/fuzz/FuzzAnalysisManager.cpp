// The analysis manager's inputs, as hostile or broken services might give
// them: a dependency check that answers yes, no, never or throws; a fetch
// of any status, task and time texts, that throws or never answers; remote
// values of any text; game events, ad kinds and paid-ad impressions of any
// name and revenue (NaN, infinities). The start-up always ends with the ads
// started at most once; nothing throws out or crashes.
#include "services/AdController.h"
#include "services/AnalyticsServices.h"
#include "services/ServiceBackends.h"
#include "services/ZPAnalysisManager.h"
#include "services/ZPRemoteConfig.h"
#include "services/doubles/ScriptedMediationSdk.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <stdexcept>
#include <thread>

namespace {

// Stands in for the analytics back end. The answer field picks one of four outcomes for the
// dependency check, and logThrows makes LogEvent fail independently of it.
class FuzzAnalytics : public IAnalyticsService {
public:
    enum class Answer { Yes, No, Never, Throws };
    Answer answer = Answer::Yes;
    bool logThrows = false;
    void SetConsent(bool) override {}
    void CheckAndFixDependencies(std::function<void(bool)> done) override {
        if (answer == Answer::Throws) throw std::runtime_error("no analytics platform");
        if (answer == Answer::Never) return;
        // The callback runs on another thread, as a real service might call it, but the immediate
        // join keeps the run repeatable. An exception leaving the callback there would end the
        // process, so the fuzzer would notice it.
        std::thread([done, ok = answer == Answer::Yes] { done(ok); }).join();
    }
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {
        if (logThrows) throw std::runtime_error("event refused");
    }
};

// Stands in for the remote-config back end. A fetch throws, stays silent or delivers the prepared
// result, and the values become readable only after ActivateAsync.
class FuzzRemote : public IRemoteConfigService {
public:
    FetchResult result;
    bool throws = false, answers = true;
    // The transparent comparison lets GetValue look up a string_view without first building a
    // string.
    std::map<std::string, std::string, std::less<>> values;
    bool active = false;
    void FetchAsync(std::function<void(FetchResult)> done) override {
        if (throws) throw std::runtime_error("no network stack");
        if (!answers) return;
        std::thread([done, r = result] { done(r); }).join();
    }
    void ActivateAsync(std::function<void()> done) override {
        active = true;
        if (done) done();
    }
    std::optional<std::string> GetValue(std::string_view key) override {
        auto it = values.find(key);
        // Before activation a key counts as missing even when the map holds it, so reading too
        // early shows up as an absent value.
        if (!active || it == values.end()) return std::nullopt;
        return it->second;
    }
};

// Only these keys can receive fuzzed text. Their order decides which input bytes go to which key.
constexpr const char* kRemoteKeys[] = {"Banner",          "day_start",       "deviceIds",
                                       "Inter_timer_ad",  "adDelayTime_sdk", "Rate_us_popup",
                                       "Device_Settings", "LowEndDevices",   "clps_bnr_id"};

} // namespace

// Each choice is drawn from the input in a fixed sequence. Moving, adding or removing a draw
// changes what saved inputs mean from that point on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    FuzzedDataProvider in(data, size);
    // Back ends and remote values are static and outlive one call, so they are put back first.
    // Otherwise a result could depend on the inputs that ran before it.
    ServiceBackends::ClearAll();
    ZPRemoteConfig::ResetToDefaults();
    ZPRemoteConfig::SetDeviceUniqueIdentifier("fuzz-device");

    auto analytics = std::make_shared<FuzzAnalytics>();
    analytics->answer = in.PickValueInArray({FuzzAnalytics::Answer::Yes, FuzzAnalytics::Answer::No,
                                             FuzzAnalytics::Answer::Never, FuzzAnalytics::Answer::Throws});
    analytics->logThrows = in.ConsumeBool();
    auto remote = std::make_shared<FuzzRemote>();
    remote->throws = in.ConsumeBool();
    remote->answers = in.ConsumeBool();
    remote->result.status = in.PickValueInArray(
        {FetchStatus::Success, FetchStatus::Failure, FetchStatus::Throttled, FetchStatus::Pending});
    remote->result.task = in.PickValueInArray(
        {FetchResult::Task::Completed, FetchResult::Task::Faulted, FetchResult::Task::Canceled});
    remote->result.fetchTime = in.ConsumeRandomLengthString(64);
    remote->result.throttledUntil = in.ConsumeRandomLengthString(64);
    for (const char* key : kRemoteKeys)
        if (in.ConsumeBool()) remote->values[key] = in.ConsumeRandomLengthString(128);
    const auto type =
        in.PickValueInArray({AnalyticsType::BuiltIn, AnalyticsType::Service, AnalyticsType::Other2,
                             AnalyticsType::None, AnalyticsType::Other4});

    // Declared outside the runtime's block, so it outlives the runtime and its call counts can
    // still be read after the last frame.
    auto sdk = std::make_shared<ScriptedMediationSdk>();
    {
        engine::Runtime rt;
        ZPAnalysisManager* manager = nullptr;
        {
            // The manager's services, controller and analytics type are all assigned inside this
            // scope, before the first Step.
            engine::Runtime::BuildScope scope(rt);
            auto* controller = engine::GameObject::Create("AdController")->AddComponent<AdController>();
            controller->sdk = sdk;
            manager = engine::GameObject::Create("ZPAnalysisManager")->AddComponent<ZPAnalysisManager>();
            manager->analytics = analytics;
            manager->remoteConfig = remote;
            manager->adController = controller;
            manager->analyticsType = type;
        }
        // Two seconds of start-up at 1/32 s, with the game's calls in between.
        for (int frame = 0; frame < 64; ++frame) {
            rt.Step(1.0 / 32.0);
            // An input that has run out stops the game calls but not the stepping, so even a very
            // short input goes through the full 64 frames, 64/32 = 2 s.
            if (in.remaining_bytes() == 0 || !in.ConsumeBool()) continue;
            switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                manager->CustomEvent(in.ConsumeRandomLengthString(64));
                break;
            case 1:
                manager->AdAnalysis(in.ConsumeRandomLengthString(64));
                break;
            default: {
                MediationAdInfo info;
                info.revenue = in.ConsumeFloatingPoint<double>();
                info.networkName = in.ConsumeRandomLengthString(32);
                info.adUnitId = in.ConsumeRandomLengthString(32);
                info.adFormat = in.ConsumeRandomLengthString(32);
                manager->PaidAdAnalytics(in.ConsumeRandomLengthString(32), info);
            }
            }
        }
        // However the services behaved, the ads never start twice.
        sdfuzz::Require(sdk->Count("Initialize", MediationFormat::Banner) <= 1);
    }
    // The runtime is gone by now, so the static references are cleared before the next input
    // builds its own objects.
    ZPAnalysisManager::Instance.Reset();
    AdController::instance.Reset();
    ServiceBackends::ClearAll();
    return 0;
}
