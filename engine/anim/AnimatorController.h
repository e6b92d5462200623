#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Hash of a state or parameter name (32-bit FNV-1a), stable across runs.
int StringToHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1; // index into parameters
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; // state index; -1 for any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;           // normalized time of the source state
    bool canTransitionToSelf = true; // any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    int nameHash = 0;
    float length = 1.0f; // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
};

// A small state machine asset: parameters, states and transitions, read
// from JSON:
//   { "parameters": [ { "name": "Walk", "type": "Bool", "default": false } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "length": 1.0, "loop": true, "speed": 1 } ],
//     "transitions": [ { "from": "Idle" | "Any", "to": "Walk", "hasExitTime": false,
//                        "exitTime": 0.9, "canTransitionToSelf": true,
//                        "conditions": [ { "parameter": "Walk", "mode": "If", "threshold": 0 } ] } ] }
// Transitions are instant: the renderer poses the current state only.
class AnimatorController {
public:
    // Null and a message naming the field on bad input.
    static std::shared_ptr<const AnimatorController> FromJson(std::string_view json, std::string name,
                                                              std::string* error = nullptr);
    // From a text resource (assets/...); null and a logged error on failure.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    int FindParameter(int nameHash) const; // -1 if none
    int FindState(int nameHash) const;     // -1 if none
    // Transitions leaving a state (indices into transitions()), in authored order.
    const std::vector<int>& TransitionsFrom(int state) const { return fromState_[state]; }
    const std::vector<int>& AnyStateTransitions() const { return fromAny_; }

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::vector<int>> fromState_;
    std::vector<int> fromAny_;
    std::unordered_map<int, int> parameterByHash_;
    std::unordered_map<int, int> stateByHash_;
    int defaultState_ = 0;
};

} // namespace engine
