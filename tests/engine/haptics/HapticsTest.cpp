/*
 * Checks what the haptics calls send to their backend, using one that records entries. The backend
 * and the enabled flag are global, so the fixture installs a recorder before each test and
 * restores both settings afterwards.
 */
#include "engine/haptics/Haptics.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class HapticsTest : public sdtest::EngineTest {
protected:
    // The member has its initial value before this body runs, though it is declared further down.
    HapticsTest() { Haptics::SetBackend(backend); }
    ~HapticsTest() override {
        Haptics::SetBackend(nullptr);
        Haptics::SetEnabled(true);
    }
    std::shared_ptr<RecordingHapticsBackend> backend = std::make_shared<RecordingHapticsBackend>();
};

TEST_F(HapticsTest, RecordsPatternsAndDurations) {
    Haptics::Pop();
    Haptics::Peek();
    Haptics::Nope();
    Haptics::Vibrate(120);
    Haptics::Cancel();
    const auto e = backend->entries();
    ASSERT_EQ(e.size(), 5u);
    // The named patterns have fixed lengths, Vibrate passes on its own, and a cancel is recorded
    // with 0.
    const std::pair<std::string, int> want[] = {
        {"pop", 30}, {"peek", 15}, {"nope", 250}, {"vibrate", 120}, {"cancel", 0}};
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].name, want[i].first);
        EXPECT_EQ(e[i].milliseconds, want[i].second);
    }
}

TEST_F(HapticsTest, DisabledSendsNothingButCancelStillStops) {
    Haptics::SetEnabled(false);
    Haptics::Pop();
    Haptics::Vibrate(500);
    Haptics::Cancel();
    // Cancel gets through while disabled, so a vibration already running can still be stopped.
    EXPECT_EQ(backend->names(), (std::vector<std::string>{"cancel"}));
}

TEST_F(HapticsTest, NonPositiveVibrationIsReportedAndIgnored) {
    Haptics::Vibrate(0);
    Haptics::Vibrate(-5);
    EXPECT_TRUE(backend->entries().empty());
    // Two bad calls leave a single log line.
    EXPECT_EQ(log->CountContaining("ignoring a vibration"), 1u);
}

TEST_F(HapticsTest, DesktopBackendOnlyLogsAtDebugAndNoBackendIsSafe) {
    // The log level is global as well, so it is saved here and put back below.
    const LogLevel previous = Log::minLevel();
    Log::SetMinLevel(LogLevel::Debug);
    Haptics::SetBackend(std::make_shared<DesktopHapticsBackend>());
    Haptics::Nope();
    EXPECT_TRUE(log->Contains(LogLevel::Debug, "Haptics: nope"));
    Log::SetMinLevel(previous);
    Haptics::SetBackend(nullptr);
    Haptics::Pop(); // nothing to send to
    Haptics::Cancel();
}

} // namespace
