#pragma once

#include "game/flow/GameManager.h"
#include "services/doubles/ScriptedServices.h"
#include "tests/game/support/TestLevel.h"
#include "tests/support/EngineTest.h"

#include <vector>

// A class selection that records its use, standing in for the choice screen.
class FakeClassSelection : public ClassSelectionBase {
public:
    int setUps = 0;
    void SetUp() override { ++setUps; }
};

// Headless fixture for the classroom flow: no back ends except a recording
// analytics sink, remote flags at their defaults, fresh preference store.
class SpineTest : public sdtest::EngineTest {
protected:
    SpineTest();
    ~SpineTest() override;

    // A day of `levels` test-level slots; with offers when `subjects` > 0.
    static Day MakeDay(int levels, int subjects = 1, bool firstHasClassSelection = false,
                       const TestLevelOptions& options = {});
    // A GameManager with its panels, in a built scene; its Start runs on the next frame.
    GameManager* MakeManager(std::vector<Day> days);
    TestLevel* Current() const;
    bool Sent(const std::string& event) const;
    int CountSent(const std::string& event) const;

    RecordingAnalytics analytics;
    FakeClassSelection* classSelection = nullptr;
};
