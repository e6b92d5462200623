/*
 * Checks that a label shows an int variable's value from the first frame on, follows each change
 * while the monitor is enabled, and stands still while it is disabled.
 */
#include "hopper/Data/IntVariableMonitor.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Hopper::Data;

class IntVariableMonitorTest : public sdtest::EngineTest {};

TEST_F(IntVariableMonitorTest, ShowsTheValueAndFollowsItWhileEnabled) {
    IntVariable cash("Cash", "cash", 1234567);
    engine::Text* label = nullptr;
    IntVariableMonitor* monitor = nullptr;
    engine::GameObject* go = nullptr;
    {
        engine::Runtime::BuildScope scope(rt);
        go = engine::GameObject::Create("Cash");
        label = go->AddComponent<engine::Text>();
        monitor = go->AddComponent<IntVariableMonitor>();
        monitor->SetMonitorVariable(&cash);
        monitor->SetMonitorText(label);
    }
    Frames(1);
    EXPECT_EQ(label->text(), "1234567"); // plain digits, no grouping
    // No frame is stepped after a change: the label must follow within the call itself.
    cash.SetRuntimeValue(-5);
    EXPECT_EQ(label->text(), "-5");
    monitor->SetEnabled(false);
    cash.SetRuntimeValue(9);
    EXPECT_EQ(label->text(), "-5");
    monitor->SetEnabled(true);
    cash.SetRuntimeValue(10);
    EXPECT_EQ(label->text(), "10");
    // The variable is a local that dies before the fixture's runtime, so the monitor has to go
    // first.
    rt.DestroyImmediate(go); // the variable (a data asset) outlives the scene object
}

} // namespace
