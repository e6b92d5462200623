/*
 * Supplies stage pieces to the levels: animator controllers parsed from JSON, teachers ready to
 * react at the end of class, and tweens that wait to be started. DressedTeacher runs its own JSON
 * through Controller once, then puts the result on each teacher it builds.
 */
#include "content/kit/StageKit.h"

#include "content/skins/SkinsContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/skins/Teacher.h"

namespace content::kit {
namespace {

// Happy and Sad can interrupt each other but not restart themselves; each plays through once
// (exitTime 1.0) before falling back to Idle.
constexpr const char* kTeacherController = R"({
  "parameters": [ {"name": "Happy", "type": "Trigger"}, {"name": "Sad", "type": "Trigger"} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 2.0, "loop": true}, {"name": "Happy", "length": 1.5, "loop": false},
              {"name": "Sad", "length": 1.5, "loop": false} ],
  "transitions": [
    {"from": "Any", "to": "Happy", "canTransitionToSelf": false, "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]
})";

} // namespace

std::shared_ptr<const engine::AnimatorController> Controller(std::string_view json, const char* name) {
    std::string error;
    auto c = engine::AnimatorController::FromJson(json, name, &error);
    // The name tells which state machine failed; the null still goes back to the caller.
    if (!c) engine::Log::Error(std::string(name) + " controller: " + error);
    return c;
}

Teacher* DressedTeacher(CharacterType type, engine::Transform* parent, engine::Vector3 pos, float yaw) {
    // Parsed on the first call and shared by later teachers; which clip plays is up to each
    // teacher's own Animator.
    static const auto controller = Controller(kTeacherController, "Teacher");
    Teacher* teacher = content::skins::BuildTeacher(type, parent);
    engine::GameObject* go = teacher->gameObject();
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    auto* anim = go->AddComponent<engine::Animator>();
    anim->SetController(controller);
    teacher->animator = anim;
    // Hidden only once the animator is in place, so showing the teacher needs no further setup.
    go->SetActive(false);
    return teacher;
}

engine::TweenAnimationDesc HeldTween(const char* id, engine::TweenAnimationType type,
                                     engine::Vector3 endValue, float duration) {
    engine::TweenAnimationDesc d;
    d.id = id;
    d.type = type;
    d.endValue = endValue;
    d.duration = duration;
    d.autoPlay = false;
    // Keeps the finished tween, so the same id can be started again.
    d.autoKill = false;
    return d;
}

} // namespace content::kit
