/*
 * Drives the start-up of ZPAnalysisManager against scripted fakes for analytics, remote config and
 * mediation, and checks number and JSON parsing of remote values, the session mark and the offline
 * alert. The fixture builds an ad controller and a manager that share the fakes; frames and
 * advanced time then carry them from the dependency check through the fetch to the start of the
 * ads. The fakes call back from another thread, and the tests judge the outcome by recorded
 * events, call counts and log lines. The manager's instance and the remote values are static, so
 * they are reset between runs.
 */
#include "services/AdController.h"
#include "services/AnalyticsServices.h"
#include "services/InternetCheck.h"
#include "services/RemoteValueReader.h"
#include "services/ZPAnalysisManager.h"
#include "services/doubles/ScriptedDevice.h"
#include "services/doubles/ScriptedMediationSdk.h"
#include "services/doubles/ScriptedServices.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

// Analytics fake whose dependency answer arrives on a different thread from the caller's, while
// the events it receives are kept in call order.
class RecordingService : public IAnalyticsService {
public:
    // With answers false the callback is dropped and the check stays open for good; available is
    // the result passed on when it does answer.
    bool answers = true, available = true;
    std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> events;
    void SetConsent(bool granted) override { consent = granted; }
    void CheckAndFixDependencies(std::function<void(bool)> done) override {
        // The join makes the timing fixed: done has run, on the other thread, before this method
        // returns. A caller holding a lock that done needs would therefore deadlock here.
        if (answers) std::thread([done, a = available] { done(a); }).join();
    }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
        events.emplace_back(name, p);
    }
    bool consent = false;
};

// Remote config fake that hands out values only after ActivateAsync, whatever status the fetch
// reported. A manager that skips activation sees no keys at all.
class ScriptedRemote : public IRemoteConfigService {
public:
    FetchStatus status = FetchStatus::Success;
    bool throwOnFetch = false;
    // The transparent comparator lets find take the string_view key without building a string
    // first.
    std::map<std::string, std::string, std::less<>> values;
    bool active = false;
    void FetchAsync(std::function<void(FetchResult)> done) override {
        // Thrown in the caller's own thread before any worker exists, so done is not called on
        // this path.
        if (throwOnFetch) throw std::runtime_error("no network stack");
        FetchResult r;
        r.status = status;
        std::thread([done, r] { done(r); }).join();
    }
    void ActivateAsync(std::function<void()> done) override {
        // Set ahead of the callback, so done can already read the values.
        active = true;
        if (done) done();
    }
    std::optional<std::string> GetValue(std::string_view key) override {
        auto it = values.find(key);
        if (!active || it == values.end()) return std::nullopt;
        return it->second;
    }
};

class AnalysisManagerTest : public ServicesTest {
protected:
    // Clears the static instance so that the next test does not begin with this test's manager.
    ~AnalysisManagerTest() override { ZPAnalysisManager::Instance.Reset(); }
    // Hands over whatever the fixture's pointers hold at the time of the call, so a test must
    // script or swap its fakes beforehand. The fakes and the listener are attached before
    // Frames(1), because the first frame may already use them.
    void Make() {
        engine::Runtime::BuildScope scope(rt);
        auto* ads = engine::GameObject::Create("AdController");
        controller = ads->AddComponent<AdController>();
        controller->sdk = sdk;
        auto* go = engine::GameObject::Create("ZPAnalysisManager");
        manager = go->AddComponent<ZPAnalysisManager>();
        manager->analytics = service;
        manager->remoteConfig = remote;
        manager->adController = controller;
        manager->OnRemoteConfigInitialized.Add([this] { ++remoteReady; });
        Frames(1);
        engine::Log::SetMinLevel(engine::LogLevel::Debug); // the controller hides plain lines
    }
    // Compares with exactly one, so a second initialization makes this false as well.
    bool AdsStarted() const { return sdk->Count("Initialize", MediationFormat::Banner) == 1; }

    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
    std::shared_ptr<ScriptedRemote> remote = std::make_shared<ScriptedRemote>();
    std::shared_ptr<ScriptedMediationSdk> sdk = std::make_shared<ScriptedMediationSdk>();
    AdController* controller = nullptr;
    ZPAnalysisManager* manager = nullptr;
    int remoteReady = 0;
};

// The steps form a chain: without the dependency answer neither analytics, the fetch nor the ads
// begin, even after 10 seconds.
TEST_F(AnalysisManagerTest, ADependencyCheckThatNeverAnswersStopsTheStartUpThere) {
    service->answers = false;
    Make();
    Advance(10);
    EXPECT_FALSE(manager->sendAnalytics);
    EXPECT_FALSE(log->Contains("FetchFireBase Start"));
    EXPECT_FALSE(AdsStarted());
}

// Each fetch status: the values, the remote-ready notification and the ads.
TEST_F(AnalysisManagerTest, FetchStatuses) {
    // Failure and Throttled read no values but still raise the notification; Pending does neither.
    // The ads start in all four rows.
    struct Case {
        FetchStatus status;
        bool valuesRead, remoteReadyRaised;
    };
    const Case cases[] = {{FetchStatus::Success, true, true},
                          {FetchStatus::Failure, false, true},
                          {FetchStatus::Throttled, false, true},
                          {FetchStatus::Pending, false, false}};
    for (const Case& c : cases) {
        // All rows run inside one fixture, so static values, both instances, the fakes and the
        // counter are renewed here to give each row a fresh start.
        ZPRemoteConfig::ResetToDefaults();
        ZPAnalysisManager::Instance.Reset();
        AdController::instance.Reset();
        sdk = std::make_shared<ScriptedMediationSdk>();
        remote = std::make_shared<ScriptedRemote>();
        remote->status = c.status;
        // A tester's device keeps every log line once the remote values arrive.
        ZPRemoteConfig::SetDeviceUniqueIdentifier("tester-device");
        // Banner is on by default, so the text "false" makes a successful read visible as a
        // changed switch.
        remote->values = {{"Banner", "false"}, {"deviceIds", R"(["tester-device"])"}};
        remoteReady = 0;
        log->Clear();
        Make();
        // Just past the settle time: the values and the notification are due by now, while the ads
        // still have their own wait ahead.
        Advance(manager->fetchSettleSeconds + 0.1);
        EXPECT_EQ(ZPRemoteConfig::bannerAdEnabled, !c.valuesRead) << ToString(c.status);
        EXPECT_EQ(remoteReady, c.remoteReadyRaised ? 1 : 0) << ToString(c.status);
        EXPECT_FALSE(AdsStarted()) << "the mediation controller waits 1 s of real time";
        Advance(1.0);
        EXPECT_TRUE(AdsStarted()) << ToString(c.status);
        Advance(5);
        EXPECT_EQ(sdk->Count("Initialize", MediationFormat::Banner), 1) << "started once";
        // The old pair is removed, and a frame is run, before the next row builds its own;
        // otherwise two managers could be alive together.
        engine::Destroy(manager->gameObject());
        engine::Destroy(controller->gameObject());
        Frames(1);
    }
}

// An exception from FetchAsync ends up as an error line in the log and does not hold back the ads.
TEST_F(AnalysisManagerTest, AFetchThatThrowsAtItsStartStillStartsTheAds) {
    remote->throwOnFetch = true;
    Make();
    Advance(1.6);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no network stack"));
    EXPECT_TRUE(AdsStarted());
}

TEST_F(AnalysisManagerTest, EventsGoOutOnlyOnceTheServiceStartedAndRevenueHasItsOrderedParameters) {
    Make();
    // Make has already run one frame, but analytics is not yet switched on at this point.
    manager->CustomEvent("early");
    Frames(2);
    EXPECT_TRUE(manager->sendAnalytics);
    manager->CustomEvent("Gameplay_Start");
    MediationAdInfo info;
    info.networkName = "Net";
    info.adUnitId = "0123456789abcdef";
    info.adFormat = "INTER";
    info.revenue = 0.25;
    manager->PaidAdAnalytics("Interstitial", info);
    // Two events, not three: "early" was dropped rather than queued for later.
    ASSERT_EQ(service->events.size(), 2u);
    EXPECT_EQ(service->events[0].first, "Gameplay_Start");
    EXPECT_EQ(service->events[1].first, "ad_impression");
    std::vector<std::string> names;
    for (const auto& [k, v] : service->events[1].second)
        names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    // Index 4 is "value" in the order checked above. std::get throws if the revenue was stored as
    // another type than double.
    EXPECT_EQ(std::get<double>(service->events[1].second[4].second), 0.25);
    // With None the revenue call leaves a log line in place of an event, so the count stays at 2.
    manager->analyticsType = AnalyticsType::None;
    engine::Log::SetMinLevel(engine::LogLevel::Debug); // the remote values hid plain lines on this device
    manager->PaidAdAnalytics("Interstitial", info);
    EXPECT_TRUE(log->Contains("No analytics sent"));
    EXPECT_EQ(service->events.size(), 2u);
    manager->analyticsType = AnalyticsType::BuiltIn;
    // The given name travels as the first parameter of an Ads_Analysis event, not as the event's
    // own name.
    manager->AdAnalysis("ad_app_open_max");
    ASSERT_EQ(service->events.size(), 3u);
    EXPECT_EQ(service->events[2].first, "Ads_Analysis");
    EXPECT_EQ(std::get<std::string>(service->events[2].second[0].second), "ad_app_open_max");
}

// The fraction is cut off, so -2.5 gives -2 where rounding down would give -3. Text that parses to
// nan or inf, like a missing key, gives the default of 60.
TEST(FetchValueTest, NumbersTruncateTowardZero) {
    MapRemoteValues v;
    v.values = {{"a", "90.7"}, {"b", "-2.5"}, {"c", "nan"}, {"d", "inf"}};
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    EXPECT_EQ(RemoteValueReader::FetchValue(v, "a", 60, lo, hi), 90);
    EXPECT_EQ(RemoteValueReader::FetchValue(v, "b", 60, lo, hi), -2);
    EXPECT_EQ(RemoteValueReader::FetchValue(v, "c", 60, lo, hi), 60);
    EXPECT_EQ(RemoteValueReader::FetchValue(v, "d", 60, lo, hi), 60) << "not INT_MIN";
    EXPECT_EQ(RemoteValueReader::FetchValue(v, "missing", 60, lo, hi), 60);
}

TEST(FileRemoteConfigTest, AFileChangesTheGameAndABrokenOneChangesNothing) {
    sdtest::TempDir dir;
    const std::string path = dir / "remote_config.json";
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the file is read.
    std::ofstream(path) << R"({"lvl_complt": false, "schl_timerad": 30, "deviceIds": ["a"]})";
    // Declared outside both blocks because the worker writes to it by reference until the
    // destructor has joined it.
    std::optional<FetchResult> result;
    {
        FileRemoteConfig remote(path, FetchStatus::Success);
        remote.FetchAsync([&](FetchResult r) { result = r; });
    } // joins the worker
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FetchStatus::Success);
    {
        std::ofstream(path) << "{broken";
        FileRemoteConfig broken(path, FetchStatus::Success);
        // The result still holds Success from the first fetch, so finding Failure afterwards
        // proves that this callback ran too.
        broken.FetchAsync([&](FetchResult r) { result = r; });
    }
    EXPECT_EQ(result->status, FetchStatus::Failure) << "a broken file is a failed fetch: defaults stay";
    std::string error;
    // Each value becomes text whatever its JSON type: false gives "false", 30 gives "30" and an
    // array keeps its JSON form.
    auto values = FileRemoteConfig::ParseValues(
        R"({"lvl_complt": false, "schl_timerad": 30, "deviceIds": ["a"]})", error);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->at("lvl_complt"), "false");
    EXPECT_EQ(values->at("schl_timerad"), "30");
    EXPECT_EQ(values->at("deviceIds"), R"(["a"])");
    EXPECT_FALSE(FileRemoteConfig::ParseValues("{broken", error));
    // Valid JSON is refused as well when the top level is an array or a value is a nested object.
    EXPECT_FALSE(FileRemoteConfig::ParseValues("[1, 2]", error));
    EXPECT_FALSE(FileRemoteConfig::ParseValues(R"({"x": {"y": 1}})", error));
}

// Index 4 stands for minute 5. The mark falls due between 301.4 and 301.6 seconds after the events
// are cleared, and currentMinutes stays 0 until then.
TEST_F(AnalysisManagerTest, SessionMarkOfFiveMinutesOnly) {
    Make();
    auto* session = manager->gameObject()->AddComponent<ZPSessionAnalyticsManager>();
    session->marks[4] = true; // 5 minutes
    Frames(2);
    service->events.clear();
    Advance(301.4);
    EXPECT_TRUE(service->events.empty());
    EXPECT_EQ(session->currentMinutes, 0);
    Advance(0.2);
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->events[0].first, "Session_5_Minutes");
    EXPECT_EQ(session->currentMinutes, 5);
    // Fifty more minutes add nothing, so the mark is sent once and no later one follows.
    Advance(3000);
    EXPECT_EQ(service->events.size(), 1u);
}

TEST_F(AnalysisManagerTest, TheOfflineAlertComesWithinOneFrameAndTryAgainAsksAgain) {
    ScriptedDialogs dialogs;
    ServiceBackends::Dialogs().Register(&dialogs);
    auto* check = engine::GameObject::Create("Net")->AddComponent<InternetCheck>();
    Frames(2);
    EXPECT_TRUE(dialogs.opened.empty());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Frames(1);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].title, "No Internet Connection");
    EXPECT_EQ(dialogs.opened[0].okText, "Try Again");
    EXPECT_TRUE(check->alertShown());
    // The press comes from another thread, and one frame later the check has looked again, found
    // no network and opened a second alert.
    dialogs.PressFromOtherThread(dialogs.opened[0], true); // still offline
    Frames(1);
    EXPECT_EQ(dialogs.opened.size(), 2u) << "the alert comes back";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    dialogs.PressFromOtherThread(dialogs.opened[1], true);
    Frames(3);
    EXPECT_FALSE(check->alertShown());
    EXPECT_EQ(dialogs.opened.size(), 2u);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Frames(1);
    EXPECT_EQ(dialogs.opened.size(), 3u) << "polling resumed";
    // Reachability is static engine state, so it is put back for the tests that follow.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    NativePopups::ClearRequests();
}

} // namespace
