/*
 * Turns one JSON state machine into the animator controller for pupils: the text goes through
 * StageKit's Controller on the first call, and later calls return the same shared pointer, null
 * included if the text failed to load.
 */
#include "content/kit/LevelKit.h"

#include "content/kit/StageKit.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::GameObject;

namespace content::kit {

// The pupils' state machine at the door: walking, and a cheer or a sulk.
namespace {
// Walking is a bool that holds the walk for as long as it is true; canTransitionToSelf false keeps
// the Any transition from re-entering it. That transition also applies during Happy and Sad, so
// Walking must be false for a cheer or sulk to play out.
constexpr const char* kStudentController = R"({
  "parameters": [ {"name": "Walking", "type": "Bool", "default": false},
                  {"name": "Happy", "type": "Trigger"}, {"name": "Sad", "type": "Trigger"} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 1.0, "loop": true}, {"name": "Walking", "length": 0.8, "loop": true},
              {"name": "Happy", "length": 1.0, "loop": false}, {"name": "Sad", "length": 1.0, "loop": false} ],
  "transitions": [
    {"from": "Any", "to": "Walking", "canTransitionToSelf": false,
     "conditions": [ {"parameter": "Walking", "mode": "If", "threshold": 0} ]},
    {"from": "Walking", "to": "Idle", "conditions": [ {"parameter": "Walking", "mode": "IfNot", "threshold": 0} ]},
    {"from": "Any", "to": "Happy", "conditions": [ {"parameter": "Happy", "mode": "If", "threshold": 0} ]},
    {"from": "Any", "to": "Sad", "conditions": [ {"parameter": "Sad", "mode": "If", "threshold": 0} ]},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]
})";
} // namespace

std::shared_ptr<const engine::AnimatorController> StudentController() {
    static const auto controller = Controller(kStudentController, "CheckTheBagStudent");
    return controller;
}

} // namespace content::kit
