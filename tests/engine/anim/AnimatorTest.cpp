/*
 * Drives an animator through a small state machine written as JSON and checks which state it is in
 * after exact steps of 0.1 s. Parameters set by a test are weighed at the next step, where a
 * transition whose conditions and exit time are met changes the state. Times are normalized: 1.0
 * is one full length of the state, and a looping state goes on counting past it. The last tests
 * leave the fixture aside and check how the loader reports bad JSON and how names are hashed.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Conditions inside one transition must all hold, while two transitions between the same states
// are alternatives: Dance needs Speed above 2 and Mood equal to 3 to start, but ends when either
// Mood is not 3 or Speed is below 1. Wave and Jump do not loop and return to Idle at the end of
// their length. The lengths are chosen in round numbers against the 0.1 s step, so the tests can
// count frames.
const char* kController = R"({
  "parameters": [
    {"name": "Walking", "type": "Bool"},
    {"name": "Speed", "type": "Float", "default": 0},
    {"name": "Mood", "type": "Int", "default": 1},
    {"name": "Wave", "type": "Trigger"},
    {"name": "Jump", "type": "Trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Walk", "length": 0.5, "loop": true},
    {"name": "Wave", "length": 1.0},
    {"name": "Jump", "length": 0.5},
    {"name": "Dance", "length": 2.0, "loop": true}
  ],
  "transitions": [
    {"from": "Any", "to": "Jump", "canTransitionToSelf": false,
     "conditions": [{"parameter": "Jump", "mode": "If"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "IfNot"}]},
    {"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Wave", "mode": "If"}]},
    {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Idle", "to": "Dance", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2},
                                                   {"parameter": "Mood", "mode": "Equals", "threshold": 3}]},
    {"from": "Dance", "to": "Idle", "conditions": [{"parameter": "Mood", "mode": "NotEqual", "threshold": 3}]},
    {"from": "Dance", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 1}]},
    {"from": "Walk", "to": "Wave", "hasExitTime": true, "exitTime": 0.5,
     "conditions": [{"parameter": "Mood", "mode": "Equals", "threshold": 7}]}
  ]
})";

class AnimatorTest : public sdtest::EngineTest {
protected:
    // Loading must succeed before anything else makes sense, so a loader error is printed with the
    // failure. The default state, Idle, is current before the first step.
    AnimatorTest() {
        std::string error;
        auto controller = AnimatorController::FromJson(kController, "Figure", &error);
        EXPECT_TRUE(controller) << error;
        animator = GameObject::Create("Figure")->AddComponent<Animator>();
        animator->SetController(controller);
    }
    void Step() { rt.Step(0.1); }
    const std::string& state() const { return animator->currentStateName(); }
    Animator* animator;
};

TEST_F(AnimatorTest, BoolFloatAndIntConditionsDriveTransitions) {
    EXPECT_EQ(state(), "Idle");
    // One change to the parameters and the state expected one step later.
    struct Row {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state; // after one frame
    };
    const Row rows[] = {
        {"walk", [](Animator& a) { a.SetBool("Walking", true); }, "Walk"},
        {"keeps walking", [](Animator&) {}, "Walk"},
        {"stop", [](Animator& a) { a.SetBool("Walking", false); }, "Idle"},
        {"fast but wrong mood", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Idle"},
        {"fast and mood 3", [](Animator& a) { a.SetInteger("Mood", 3); }, "Dance"},
        {"exactly 2 is not greater", [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "Dance"},
        {"mood changes", [](Animator& a) { a.SetInteger("Mood", 4); }, "Idle"},
    };
    // The rows share one animator, so each starts from what the earlier ones left. Speed 2.5 alone
    // keeps Idle because Mood is still 1; Mood 3 then starts Dance. Speed 2.0 does not end it,
    // since leaving takes a Speed below 1 or another Mood, and Mood 4 does.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.set(*animator);
        Step();
        EXPECT_EQ(state(), r.state);
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedAndExitTimeReturnsOnTime) {
    animator->SetTrigger("Wave");
    EXPECT_TRUE(animator->GetTrigger("Wave"));
    Step();
    EXPECT_EQ(state(), "Wave");
    // The transition used the trigger up; left set, it would start Wave again on the return to
    // Idle.
    EXPECT_FALSE(animator->GetTrigger("Wave"));
    // The step that enters a state does not also advance it, so the new state starts at 0.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    // Wave lasts 1 s: 9 more frames of 0.1 s stay in it, the 10th leaves.
    for (int i = 1; i <= 9; ++i)
        Step();
    EXPECT_EQ(state(), "Wave");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.9f, 1e-5f);
    Step();
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
    animator->SetBool("Walking", true);
    Step();
    animator->SetTrigger("Wave"); // Walk has no use for it
    Step();
    EXPECT_EQ(state(), "Walk");
    EXPECT_TRUE(animator->GetTrigger("Wave"));
    animator->SetBool("Walking", false);
    // This step makes the one move from Walk to Idle. The waiting trigger is used a step later, so
    // a single frame does not run through two transitions.
    Step();
    EXPECT_EQ(state(), "Idle");
    Step();
    EXPECT_EQ(state(), "Wave");

    // Plays Wave to its end: ten steps of 0.1 s for a length of 1 s.
    for (int i = 0; i < 10; ++i)
        Step();
    ASSERT_EQ(state(), "Idle");
    animator->SetTrigger("Wave");
    // Taken back before a step could use it, so Idle stays.
    animator->ResetTrigger("Wave");
    Step();
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionFiresFromEveryStateButNotIntoItself) {
    animator->SetBool("Walking", true);
    Step();
    // Set while walking: Jump is entered from Walk, for which the only transition to it is the one
    // from Any.
    animator->SetTrigger("Jump");
    Step();
    EXPECT_EQ(state(), "Jump");
    animator->SetTrigger("Jump"); // already jumping: kept for later
    Step();
    EXPECT_EQ(state(), "Jump");
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    // A step is 0.1 / 0.5 = 0.2 of Jump. With the one taken above, these four reach 1.0, the exit
    // time, and Idle follows.
    for (int i = 0; i < 4; ++i)
        Step(); // Jump is 0.5 s long
    EXPECT_EQ(state(), "Idle");
    Step();
    EXPECT_EQ(state(), "Jump"); // the kept trigger fires
}

TEST_F(AnimatorTest, LoopingExitTimeIsCheckedEveryLoop) {
    animator->SetBool("Walking", true);
    Step(); // Walk: 0.5 s per loop, so 0.2 normalized per frame
    for (int i = 0; i < 5; ++i)
        Step(); // now 1.0: past 0.5 once, with the condition false
    EXPECT_EQ(state(), "Walk");
    // The condition becomes true at 1.0, when this loop's exit point of 0.5 has passed. Being
    // beyond it is not enough: the step has to cross the next one, 1.5, so Walk lasts two more
    // steps.
    animator->SetInteger("Mood", 7);
    Step(); // 1.2
    EXPECT_EQ(state(), "Walk");
    Step(); // 1.4
    EXPECT_EQ(state(), "Walk");
    Step(); // 1.6: crosses 1.5
    EXPECT_EQ(state(), "Wave");
}

TEST_F(AnimatorTest, PlaySpeedAndStateInfo) {
    animator->SetInteger("Mood", 3);
    // Without this, Speed would be at its default of 0, below the limit of 1, and the first step
    // would leave Dance.
    animator->SetFloat("Speed", 1.5f); // keeps Dance from returning to Idle
    // Takes effect at once, as the state info below is read without a step in between; the second
    // argument is the normalized start time.
    animator->Play("Dance", 0.25f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Dance"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_EQ(info.nameHash, StringToHash("Dance"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    animator->SetSpeed(2.0f);
    Step(); // 0.1 s x 2 over 2 s
    // 0.1 s at double speed is 0.2 s, a tenth of Dance's 2 s, so 0.25 becomes 0.35.
    EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-5f);
    animator->SetSpeed(0);
    Step();
    EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-5f);

    // Game time: frozen at time scale 0.
    animator->SetSpeed(1);
    Time::SetTimeScale(0);
    Step();
    EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-5f);
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndIgnored) {
    animator->SetBool("Flying", true);
    animator->SetBool("Flying", true);
    animator->SetFloat("Walking", 1.0f); // a bool, not a float
    animator->Play("Swim");
    animator->Play("Swim");
    EXPECT_FALSE(animator->GetBool("Flying"));
    EXPECT_FALSE(animator->GetBool("Walking"));
    // Set twice but logged once, which keeps a call repeated from frame to frame from flooding the
    // log.
    EXPECT_EQ(log->CountContaining("unknown parameter 'Flying'"), 1u);
    EXPECT_EQ(log->CountContaining("parameter of another type 'Walking'"), 1u);
    EXPECT_EQ(log->CountContaining("unknown state 'Swim'"), 1u);
    // Playing an unknown state leaves the current one running.
    EXPECT_EQ(state(), "Idle");
    // By hash works the same as by name.
    animator->SetBool(StringToHash("Walking"), true);
    EXPECT_TRUE(animator->GetBool("Walking"));
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
    animator->SetEnabled(false);
    // The parameter is stored while the animator is off, and the first step after it is switched
    // on acts on it.
    animator->SetBool("Walking", true);
    Step();
    EXPECT_EQ(state(), "Idle");
    animator->SetEnabled(true);
    Step();
    EXPECT_EQ(state(), "Walk");
}

TEST(AnimatorController, BadAssetsNameTheField) {
    struct Case {
        const char* json;
        // A part of the expected message; the entries with a path name the field by its index from
        // 0, so the second of two states called A is the one reported.
        const char* message;
    };
    const Case cases[] = {
        {"not json", "parse"},
        {R"({"states": []})", "states: need at least one state"},
        {R"({"states": [{"name": "A", "length": 0}]})", "states[0].length"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: duplicate"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state 'B'"},
        {R"({"parameters": [{"name": "p", "type": "Vector"}], "states": [{"name": "A"}]})",
         "parameters[0].type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]})",
         "transitions[0].to: no state 'Z'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "nope"}]}]})",
         "transitions[0].conditions[0].parameter"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": 5}]})", "states[0].name: wrong type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // A bad asset gives null and no half-built controller.
        EXPECT_EQ(AnimatorController::FromJson(c.json, "bad.json", &error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Searching backwards from position 0 can match at the start alone, so the message must
        // begin with the asset's name.
        EXPECT_EQ(error.rfind("bad.json", 0), 0u) << error;
    }
}

TEST(AnimatorController, StringToHashIsFnv1a) {
    // The hash is 32 bits without a sign, kept in an int: 2166136261 is above the largest int,
    // 2147483647, and becomes -2128831035. The casts put the expected values through the same
    // change.
    EXPECT_EQ(StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(StringToHash("a"), static_cast<int>(0xe40c292cu));
    // Upper and lower case hash differently, so a parameter or state must be spelled as in the
    // asset.
    EXPECT_NE(StringToHash("Idle"), StringToHash("idle"));
}

} // namespace
