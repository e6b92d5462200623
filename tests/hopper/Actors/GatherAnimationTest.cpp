/*
 * Checks how the animation manager turns a gatherer's Starting and Stopping events into animator
 * parameters. The fixture puts the animator, gatherer and manager on one object and wires them by
 * hand. Each test raises the events directly, steps no frame, and reads Interaction and
 * InteractionSpeed back right after the call.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hopper/Actors/HumanoidAnimationManager.h"
#include "hopper/Gathering/Gatherer.h"
#include "hopper/Gathering/GatheringTool.h"
#include "tests/support/EngineTest.h"

#include <memory>

// The avatar plays the tool's interaction while its gatherer works: the
// tool kind's animation id and one swing per use interval; -1 when it stops.
namespace {
using namespace engine;
using Hopper::Actors::HumanoidAnimationManager;
using namespace Hopper::Gathering;

class GatherAnimationTest : public sdtest::EngineTest {
protected:
    GatherAnimationTest() {
        // The manager's fields are filled in while this scope is still open, so the wiring is
        // complete before the scope ends.
        Runtime::BuildScope scope(rt);
        auto* go = GameObject::Create("Teacher");
        animator = go->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson(R"({
          "parameters": [ {"name": "Move", "type": "Float", "default": 0},
                          {"name": "Interaction", "type": "Int", "default": -1},
                          {"name": "InteractionSpeed", "type": "Float", "default": 1} ],
          "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1, "loop": true} ] })",
                                                             "Avatar"));
        gatherer = go->AddComponent<Gatherer>();
        manager = go->AddComponent<HumanoidAnimationManager>();
        manager->_animator = animator;
        manager->_useGatherer = true;
        manager->_gatherer = gatherer;
        type = std::make_shared<GatheringToolType>();
        type->_interactionAnimationId = 2;
        definition.gatheringToolType = type;
        // The expected speed is the inverse of this interval: 1 / 0.4 = 2.5.
        definition._useInterval = 0.4f;
        tool = GameObject::Create("Hammer")->AddComponent<GatheringTool>();
        tool->_gatheringToolDefinition = &definition;
    }
    Animator* animator = nullptr;
    Gatherer* gatherer = nullptr;
    HumanoidAnimationManager* manager = nullptr;
    std::shared_ptr<GatheringToolType> type;
    GatheringToolDefinition definition;
    GatheringTool* tool = nullptr;
};

TEST_F(GatherAnimationTest, WorkingPlaysTheToolsAnimationAtItsPace) {
    gatherer->Starting.Invoke(tool);
    EXPECT_EQ(animator->GetInteger("Interaction"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("InteractionSpeed"), 2.5f);
    gatherer->Stopping.Invoke();
    EXPECT_EQ(animator->GetInteger("Interaction"), -1);
}

TEST_F(GatherAnimationTest, AToolWithoutAPaceKeepsTheSwingFinite) {
    // The tool points at this same definition, so the change counts at the next Starting.
    // Inverting 0 would give an infinite speed; 1 is expected instead.
    definition._useInterval = 0;
    gatherer->Starting.Invoke(tool);
    EXPECT_FLOAT_EQ(animator->GetFloat("InteractionSpeed"), 1.0f);
}

TEST_F(GatherAnimationTest, DisabledItNoLongerFollowsTheGatherer) {
    manager->SetEnabled(false);
    gatherer->Starting.Invoke(tool);
    // -1 is the controller's default, so it still stands only if the event never reached the
    // animator.
    EXPECT_EQ(animator->GetInteger("Interaction"), -1);
    manager->SetEnabled(true);
    // Enabling alone is not expected to catch up; the event is raised again.
    gatherer->Starting.Invoke(tool);
    EXPECT_EQ(animator->GetInteger("Interaction"), 2);
}

} // namespace
