/*
 * Supplies building blocks that several levels share: a canvas, virtual cameras, particle bursts,
 * button pairs, a break panel and the animator for seated pupils. Each builder creates its objects
 * under the given parent, configures them and returns a handle; the caller decides when to show or
 * play them. Apart from the pupils' controller, which is built once and then shared, no state is
 * kept between calls.
 */
#include "content/kit/ClassroomKit.h"

#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <utility>

namespace content::kit {
namespace {

// Any state can jump to a raised hand: RaiseHand 1 or 2 picks the pose. Back at 0, the pupil goes
// to SitIdle if StandIdle is false and to StandIdle if it is true, so a raised hand takes
// precedence over standing. Happy and Sad play once and then return to SitIdle. With
// canTransitionToSelf false, a condition that stays true does not restart its own state over and
// over. The SitIdle float is used in no condition.
constexpr const char* kSeatedPupilController = R"({
  "parameters": [
    {"name": "RaiseHand", "type": "Int", "default": 0},
    {"name": "SitIdle", "type": "Float", "default": 1},
    {"name": "StandIdle", "type": "Bool", "default": false},
    {"name": "Happy", "type": "Trigger"},
    {"name": "Sad", "type": "Trigger"}
  ],
  "defaultState": "SitIdle",
  "states": [
    {"name": "SitIdle", "length": 2.0, "loop": true},
    {"name": "StandIdle", "length": 2.0, "loop": true},
    {"name": "RaiseHand1", "length": 1.0, "loop": true},
    {"name": "RaiseHand2", "length": 1.0, "loop": true},
    {"name": "Happy", "length": 1.0, "loop": false},
    {"name": "Sad", "length": 1.0, "loop": false}
  ],
  "transitions": [
    {"from": "Any", "to": "RaiseHand1", "canTransitionToSelf": false,
     "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 1}]},
    {"from": "Any", "to": "RaiseHand2", "canTransitionToSelf": false,
     "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 2}]},
    {"from": "Any", "to": "Happy", "canTransitionToSelf": false, "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Any", "to": "StandIdle", "canTransitionToSelf": false,
     "conditions": [{"parameter": "StandIdle", "mode": "If"}, {"parameter": "RaiseHand", "mode": "Equals", "threshold": 0}]},
    {"from": "StandIdle", "to": "SitIdle", "conditions": [{"parameter": "StandIdle", "mode": "IfNot"}]},
    {"from": "RaiseHand1", "to": "SitIdle", "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 0}, {"parameter": "StandIdle", "mode": "IfNot"}]},
    {"from": "RaiseHand2", "to": "SitIdle", "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 0}, {"parameter": "StandIdle", "mode": "IfNot"}]},
    {"from": "Happy", "to": "SitIdle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "SitIdle", "hasExitTime": true, "exitTime": 1.0}
  ]
})";

} // namespace

engine::Transform* LevelCanvas(engine::Transform* parent) {
    return MakeCanvas("LevelCanvas", 10, parent)->transform();
}

engine::GameObject* VirtualCam(const char* name, engine::Transform* parent, engine::Vector3 pos,
                               engine::Vector3 euler, int priority, float fieldOfView) {
    auto* go = engine::GameObject::Create(name, parent);
    // Position and angles are set in world space after parenting, so the parent's offset at this
    // moment is ignored, though later moves of the parent carry the camera along.
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->SetPriority(priority);
    cam->SetFieldOfView(fieldOfView);
    // Switched off once fully set up, so a new camera cannot take the view by its priority. A
    // caller that wants it live at once, as DoorCamera does, must activate it.
    go->SetActive(false);
    return go;
}

engine::ParticleSystem* Burst(const char* name, engine::Transform* parent, engine::Vector3 pos,
                              engine::Color colour, std::string_view sprite) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->startColor = colour;
    p->startSize = 0.25f;
    p->startSpeed = 1.5f;
    p->coneAngle = 60;
    // Slightly negative gravity makes the particles drift upwards instead of falling.
    p->gravityModifier = -0.05f;
    p->bursts.push_back({0, 12});
    // Copied into a string of its own, so the caller's text need not outlive the call.
    p->sprite = std::string(sprite);
    return p;
}

// Both buttons hang from the bottom centre. Their centres are 230 apart and each is 200 wide,
// which leaves a gap of 30. The arguments are taken by value so that the tap handlers can be moved
// into the buttons.
VerdictPair VerdictButtons(engine::Transform* parent, VerdictButton right, VerdictButton wrong) {
    VerdictPair pair;
    pair.right = MakeButton(right.name, parent, {0.5f, 0}, {-115, 140}, {200, 86}, right.term, kGreen,
                            std::move(right.onTap));
    pair.wrong = MakeButton(wrong.name, parent, {0.5f, 0}, {115, 140}, {200, 86}, wrong.term, kRed,
                            std::move(wrong.onTap));
    return pair;
}

// The title is placed from the panel's top edge and the buttons from its bottom edge, with
// Continue above EndClass. The callbacks go to the buttons unwrapped, so hiding the panel after a
// tap is up to them.
engine::GameObject* BreakPanel(engine::Transform* canvas, const std::string& titleTerm,
                               std::function<void()> onContinue, std::function<void()> onEndClass) {
    auto* panel = UiBox("ContinuePanel", canvas, {0.5f, 0.5f}, {0, 0}, {480, 420}, kPanel);
    Term("Title", panel->transform(), {0.5f, 1}, {0, -70}, {440, 80}, titleTerm, 32);
    MakeButton(names::Continue, panel->transform(), {0.5f, 0}, {0, 170}, {300, 80}, "Continue", kGreen,
               std::move(onContinue));
    MakeButton(names::EndClass, panel->transform(), {0.5f, 0}, {0, 70}, {300, 70}, "EndClass", kRed,
               std::move(onEndClass));
    panel->SetActive(false);
    return panel;
}

std::shared_ptr<const engine::AnimatorController> SeatedPupilController() {
    // A function-local static: the JSON is turned into a controller on the first call only, and
    // later calls return the same const object, so all pupils share one.
    static const auto controller = Controller(kSeatedPupilController, "SeatedPupil");
    return controller;
}

} // namespace content::kit
