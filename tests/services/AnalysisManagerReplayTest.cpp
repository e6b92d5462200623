#include "services/AdController.h"
#include "services/AnalyticsServices.h"
#include "services/ZPAnalysisManager.h"
#include "services/doubles/ScriptedMediationSdk.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/AsyncJournal.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <thread>

namespace {

// Analytics whose dependency check answers at once; it may refuse every event.
class ReadyAnalytics : public IAnalyticsService {
public:
    bool refuses = false;
    void SetConsent(bool) override {}
    void CheckAndFixDependencies(std::function<void(bool)> done) override { done(true); }
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {
        if (refuses) throw std::runtime_error("event refused");
    }
};

// A remote config whose answer comes from its worker thread on the frame the
// test says: a machine that is fast or slow at fetching.
class TimedRemote : public IRemoteConfigService {
public:
    std::function<void(FetchResult)> pending;
    void FetchAsync(std::function<void(FetchResult)> done) override { pending = std::move(done); }
    void Answer() {
        if (!pending) return;
        FetchResult r;
        r.status = FetchStatus::Success;
        std::thread([done = std::move(pending), r] { done(r); }).join();
        pending = nullptr;
    }
    void ActivateAsync(std::function<void()> done) override {
        if (done) done();
    }
    std::optional<std::string> GetValue(std::string_view) override { return std::nullopt; }
};

class AnalysisManagerReplayTest : public ServicesTest {
protected:
    ~AnalysisManagerReplayTest() override { engine::AsyncJournal::Live(); }

    struct StartUp {
        long remoteReady = -1; // the frame the remote values were taken up on
        long adsStarted = -1;  // the frame the mediation controller started
        bool operator==(const StartUp&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const StartUp& s) {
            return out << "remote ready at frame " << s.remoteReady << ", ads at frame " << s.adsStarted;
        }
    };

    // One start-up in a runtime of its own, the fetch answering on `answerAt`.
    StartUp Run(long answerAt) {
        ZPAnalysisManager::Instance.Reset();
        AdController::instance.Reset();
        StartUp seen;
        engine::Runtime runtime;
        auto sdk = std::make_shared<ScriptedMediationSdk>();
        auto remote = std::make_shared<TimedRemote>();
        {
            engine::Runtime::BuildScope scope(runtime);
            auto* controller = engine::GameObject::Create("AdController")->AddComponent<AdController>();
            controller->sdk = sdk;
            auto* manager =
                engine::GameObject::Create("ZPAnalysisManager")->AddComponent<ZPAnalysisManager>();
            manager->analytics = std::make_shared<ReadyAnalytics>();
            manager->remoteConfig = remote;
            manager->adController = controller;
            manager->OnRemoteConfigInitialized.Add(
                [&seen] { seen.remoteReady = static_cast<long>(engine::Time::frameCount()); });
        }
        for (long frame = 1; frame <= 400; ++frame) {
            if (frame >= answerAt) remote->Answer(); // once asked, from that frame on
            runtime.Step(kDt);
            if (seen.adsStarted < 0 && sdk->Count("Initialize", MediationFormat::Banner) == 1)
                seen.adsStarted = frame;
        }
        ZPAnalysisManager::Instance.Reset();
        AdController::instance.Reset();
        return seen;
    }
};

// A recording on a machine where the fetch answers late, replayed on one where
// it answers at once: the replay's start-up lands on the recorded frames. (A
// replay whose answer is later than recorded waits for it on the recorded
// frame; the journal's own tests cover that.)
TEST_F(AnalysisManagerReplayTest, AReplayTakesTheServiceAnswersUpOnTheRecordedFrames) {
    struct Case {
        const char* what;
        long recordedAnswer, replayedAnswer;
    };
    const Case cases[] = {{"the replay's machine is much faster", 150, 2},
                          {"a little faster", 45, 20},
                          {"the same speed", 10, 10}};
    for (const Case& c : cases) {
        engine::AsyncJournal::Record();
        const StartUp recorded = Run(c.recordedAnswer);
        ASSERT_GE(recorded.remoteReady, c.recordedAnswer) << c.what;
        ASSERT_GT(recorded.adsStarted, recorded.remoteReady) << c.what;
        const std::vector<engine::AsyncJournal::Entry> journal = engine::AsyncJournal::recorded();

        engine::AsyncJournal::Replay(journal);
        EXPECT_EQ(Run(c.replayedAnswer), recorded) << c.what;
        EXPECT_EQ(engine::AsyncJournal::replayMisses(), 0) << c.what;
    }
}

// Found by the analysis manager's fuzz target: an ad kind event that the
// service refuses (throws) went up into the ad code that reported it.
TEST_F(AnalysisManagerReplayTest, AnEventTheServiceRefusesIsLoggedNeverThrownAtTheCaller) {
    auto analytics = std::make_shared<ReadyAnalytics>();
    analytics->refuses = true;
    engine::Runtime runtime;
    ZPAnalysisManager* manager = nullptr;
    {
        engine::Runtime::BuildScope scope(runtime);
        manager = engine::GameObject::Create("ZPAnalysisManager")->AddComponent<ZPAnalysisManager>();
        manager->analytics = analytics;
        manager->remoteConfig = std::make_shared<TimedRemote>();
    }
    runtime.StepFrames(3, kDt);
    ASSERT_TRUE(manager->sendAnalytics);
    for (AnalyticsType type : {AnalyticsType::BuiltIn, AnalyticsType::Service}) {
        manager->analyticsType = type;
        EXPECT_NO_THROW(manager->AdAnalysis("ad_interstitial"));
        EXPECT_NO_THROW(manager->CustomEvent("Level_Complete"));
        MediationAdInfo info;
        info.revenue = 0.01;
        EXPECT_NO_THROW(manager->PaidAdAnalytics("ad", info));
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "event refused"));
    ZPAnalysisManager::Instance.Reset();
}

} // namespace
