/*
 * Supplies the parts the discipline levels share: animator controllers, the poser that moves the
 * figures, the skeleton, the tools and small pieces of interface. The controllers are state
 * machines written as JSON that only say which state a figure is in. DisciplinePoser reads that
 * state after the frame's updates, works out a Pose from it and turns the joints, skipping those
 * already in place. The builders return their objects hidden or disabled where a level is to bring
 * them in later. State names in the JSON and in the poser must therefore agree.
 */
#include "content/discipline/DisciplineKit.h"

#include "content/kit/FigurePoser.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "content/skins/SkinsContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/BellBar.h"
#include "game/level/Level.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/discipline/tools/FireExtinguisher.h"
#include "game/levels/discipline/tools/StunGun.h"
#include "game/skins/Teacher.h"

#include <cmath>

namespace content::discipline {

namespace {

// A pupil in the hall. Bools hold a state, while triggers play a reaction once and return to Idle
// at exit time 1.0, the end of the state. Walking also requires Fall to be false; with both set,
// the two Any transitions would otherwise pull the pupil to and fro. The Hurt transitions lack the
// flag that bars re-entry, so a new hit is not blocked while the last one still plays.
constexpr const char* kHallPupil = R"({
  "parameters": [
    {"name": "Walk", "type": "Bool", "default": false}, {"name": "Bully", "type": "Bool", "default": false},
    {"name": "Victim", "type": "Bool", "default": false}, {"name": "Fall", "type": "Bool", "default": false},
    {"name": "Happy", "type": "Trigger"}, {"name": "Sad", "type": "Trigger"},
    {"name": "ScaleHurt", "type": "Trigger"}, {"name": "SlapHurt", "type": "Trigger"},
    {"name": "Stun", "type": "Trigger"}, {"name": "Spray", "type": "Trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2.0, "loop": true}, {"name": "Walking", "length": 0.8, "loop": true},
    {"name": "Bully", "length": 1.0, "loop": true}, {"name": "Victim", "length": 1.0, "loop": true},
    {"name": "Fall", "length": 1.0, "loop": true}, {"name": "Happy", "length": 1.0, "loop": false},
    {"name": "Sad", "length": 1.0, "loop": false}, {"name": "Hurt", "length": 0.6, "loop": false},
    {"name": "Stun", "length": 3.6, "loop": false}, {"name": "Spray", "length": 1.0, "loop": false}
  ],
  "transitions": [
    {"from": "Any", "to": "Fall", "canTransitionToSelf": false, "conditions": [{"parameter": "Fall", "mode": "If"}]},
    {"from": "Any", "to": "Stun", "canTransitionToSelf": false, "conditions": [{"parameter": "Stun", "mode": "If"}]},
    {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "ScaleHurt", "mode": "If"}]},
    {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "SlapHurt", "mode": "If"}]},
    {"from": "Any", "to": "Spray", "canTransitionToSelf": false, "conditions": [{"parameter": "Spray", "mode": "If"}]},
    {"from": "Any", "to": "Happy", "canTransitionToSelf": false, "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Any", "to": "Walking", "canTransitionToSelf": false, "conditions": [{"parameter": "Walk", "mode": "If"}, {"parameter": "Fall", "mode": "IfNot"}]},
    {"from": "Idle", "to": "Bully", "conditions": [{"parameter": "Bully", "mode": "If"}]},
    {"from": "Idle", "to": "Victim", "conditions": [{"parameter": "Victim", "mode": "If"}]},
    {"from": "Bully", "to": "Idle", "conditions": [{"parameter": "Bully", "mode": "IfNot"}]},
    {"from": "Walking", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}]},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Hurt", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Spray", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Stun", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
  ]
})";

// Stun lasts 3.6 seconds here and in the hall pupil's controller, so a skeleton and a pupil
// stunned together also recover together. Change both lengths at once.
constexpr const char* kSkeleton = R"({
  "parameters": [ {"name": "Stun", "type": "Trigger"} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 1.0, "loop": true}, {"name": "Stun", "length": 3.6, "loop": false} ],
  "transitions": [ {"from": "Any", "to": "Stun", "canTransitionToSelf": false, "conditions": [{"parameter": "Stun", "mode": "If"}]},
                   {"from": "Stun", "to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]
})";

// Scale and Slap share the Strike state, so the two punishments use the same arm swing. Strike
// takes half a second and returns to Idle when it ends.
constexpr const char* kActionTeacher = R"({
  "parameters": [ {"name": "Scale", "type": "Trigger"}, {"name": "Slap", "type": "Trigger"},
                  {"name": "Happy", "type": "Trigger"}, {"name": "Sad", "type": "Trigger"} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 2.0, "loop": true}, {"name": "Strike", "length": 0.5, "loop": false},
              {"name": "Happy", "length": 1.5, "loop": false}, {"name": "Sad", "length": 1.5, "loop": false} ],
  "transitions": [
    {"from": "Any", "to": "Strike", "conditions": [{"parameter": "Scale", "mode": "If"}]},
    {"from": "Any", "to": "Strike", "conditions": [{"parameter": "Slap", "mode": "If"}]},
    {"from": "Any", "to": "Happy", "canTransitionToSelf": false, "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Strike", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]
})";

// The sign of Cheat picks the side: -1 leads to CheatLeft, 1 to CheatRight and 0 back to Writing.
// There is no direct way between the sides, so going from -1 to 1 needs a moment at 0. StandIdle
// blocks copying, and Sad runs on into Walking rather than back to the desk.
constexpr const char* kExamPupil = R"({
  "parameters": [ {"name": "WritingIdle", "type": "Float", "default": 1}, {"name": "Cheat", "type": "Int", "default": 0},
                  {"name": "StandIdle", "type": "Bool", "default": false}, {"name": "Sad", "type": "Trigger"} ],
  "defaultState": "Writing",
  "states": [ {"name": "Writing", "length": 1.2, "loop": true}, {"name": "CheatLeft", "length": 1.0, "loop": true},
              {"name": "CheatRight", "length": 1.0, "loop": true}, {"name": "Walking", "length": 0.8, "loop": true},
              {"name": "Sad", "length": 1.0, "loop": false} ],
  "transitions": [
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Sad", "to": "Walking", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Writing", "to": "CheatLeft", "conditions": [{"parameter": "Cheat", "mode": "Less", "threshold": 0}, {"parameter": "StandIdle", "mode": "IfNot"}]},
    {"from": "Writing", "to": "CheatRight", "conditions": [{"parameter": "Cheat", "mode": "Greater", "threshold": 0}, {"parameter": "StandIdle", "mode": "IfNot"}]},
    {"from": "CheatLeft", "to": "Writing", "conditions": [{"parameter": "Cheat", "mode": "Equals", "threshold": 0}]},
    {"from": "CheatRight", "to": "Writing", "conditions": [{"parameter": "Cheat", "mode": "Equals", "threshold": 0}]} ]
})";

// These are held bools, not triggers, so several can be set at once and the IfNot conditions
// decide between them. With Fighting and Spray both true only the Spray transition qualifies; when
// Spray is cleared, Fighting takes over again without being set anew.
constexpr const char* kFighter = R"({
  "parameters": [ {"name": "TalkingNum", "type": "Int", "default": 1}, {"name": "Talking", "type": "Bool", "default": false},
                  {"name": "FightingNum", "type": "Int", "default": 0}, {"name": "Fighting", "type": "Bool", "default": false},
                  {"name": "SadIdle", "type": "Bool", "default": false}, {"name": "SadWalk", "type": "Bool", "default": false},
                  {"name": "Spray", "type": "Bool", "default": false} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 2.0, "loop": true}, {"name": "Talking", "length": 1.5, "loop": true},
              {"name": "Fighting", "length": 0.6, "loop": true}, {"name": "Spray", "length": 1.0, "loop": true},
              {"name": "SadIdle", "length": 2.0, "loop": true}, {"name": "Walking", "length": 0.8, "loop": true} ],
  "transitions": [
    {"from": "Any", "to": "Walking", "canTransitionToSelf": false, "conditions": [{"parameter": "SadWalk", "mode": "If"}]},
    {"from": "Any", "to": "SadIdle", "canTransitionToSelf": false, "conditions": [{"parameter": "SadIdle", "mode": "If"}, {"parameter": "SadWalk", "mode": "IfNot"}]},
    {"from": "Any", "to": "Spray", "canTransitionToSelf": false, "conditions": [{"parameter": "Spray", "mode": "If"}, {"parameter": "SadIdle", "mode": "IfNot"}, {"parameter": "SadWalk", "mode": "IfNot"}]},
    {"from": "Any", "to": "Fighting", "canTransitionToSelf": false, "conditions": [{"parameter": "Fighting", "mode": "If"}, {"parameter": "Spray", "mode": "IfNot"}, {"parameter": "SadIdle", "mode": "IfNot"}]},
    {"from": "Any", "to": "Talking", "canTransitionToSelf": false, "conditions": [{"parameter": "Talking", "mode": "If"}, {"parameter": "Fighting", "mode": "IfNot"}]},
    {"from": "Talking", "to": "Idle", "conditions": [{"parameter": "Talking", "mode": "IfNot"}, {"parameter": "Fighting", "mode": "IfNot"}]},
    {"from": "Fighting", "to": "Idle", "conditions": [{"parameter": "Fighting", "mode": "IfNot"}, {"parameter": "Talking", "mode": "IfNot"}]} ]
})";

// The hash of Idle. LateUpdate uses it to decide whether a seated pupil is on its chair; the pose
// for Idle is the fallback branch.
const int kState = engine::StringToHash("Idle");

// A figure's pose for one frame: every joint the poser drives, set once.
struct Pose {
    // The defaults are the resting stance, arms hanging 8 degrees out. A state that sets only some
    // joints thus brings the others back to rest instead of leaving them as the previous state had
    // them.
    Vector3 armR{0, 0, 8}, armL{0, 0, -8};
    // One number serves both legs: Apply turns the right leg by it and the left by its negative.
    float legSwing = 0;
    Vector3 head{0};
    Vector3 model{0};
};
void Arms(Pose& p, Vector3 right, Vector3 left) {
    p.armR = right;
    p.armL = left;
}
void Legs(Pose& p, float swing) {
    p.legSwing = swing;
}
void HeadTurn(Pose& p, Vector3 euler) {
    p.head = euler;
}
// A joint already at the angle is left alone: setting it again would only
// mark the figure's parts as moved. The same angles as last time, with the
// joint still where they put it, need not even be worked out again.
void Turn(engine::Transform* joint, Vector3 euler, DisciplinePoser::JointMemo& memo) {
    // Figures may lack a joint, and the model may not have been found; both are passed over here.
    if (!joint) return;
    // The joint's present rotation is compared too, because other code, such as the seating, may
    // have turned it since the last frame. The memo alone would then wrongly skip the work.
    if (memo.known && memo.euler == euler && joint->localRotation() == memo.rotation) return;
    const engine::Quaternion q = engine::math::Euler(euler);
    // The comparison above is exact, so the memo keeps the unit-length rotation. A copy that was
    // slightly off unit length might never equal what the joint reads back, and the shortcut would
    // be lost.
    memo = {euler, glm::normalize(q), true};
    if (joint->localRotation() != memo.rotation) joint->SetLocalRotation(q);
}
// Each joint has a fixed memo slot; sharing one between two joints would make them overwrite each
// other's record. With legs false, slots 1 and 2 are left alone. Once the legs are posed again, a
// joint that the chair has moved no longer matches its memo and is set afresh.
void Apply(engine::Figure& f, engine::Transform* model, const Pose& p, DisciplinePoser::JointMemo (&memo)[6],
           bool legs) {
    Turn(f.head.get(), p.head, memo[0]);
    if (legs) {
        Turn(f.legR.get(), {p.legSwing, 0, 0}, memo[1]);
        Turn(f.legL.get(), {-p.legSwing, 0, 0}, memo[2]);
    }
    Turn(model, p.model, memo[3]);
    Turn(f.armR.get(), p.armR, memo[4]);
    Turn(f.armL.get(), p.armL, memo[5]);
}

GameObject* Part(const char* name, engine::Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                 Color colour, Vector3 euler = Vector3(0)) {
    GameObject* go = kit::Prop(name, type, pos, scale, colour, parent);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

} // namespace

// Parsed on the first call and shared from then on, as in the getters below. Figures share the
// controller, while each has its own Animator to hold its current state.
std::shared_ptr<const engine::AnimatorController> HallPupilController() {
    static const auto c = kit::Controller(kHallPupil, "HallPupil");
    return c;
}
std::shared_ptr<const engine::AnimatorController> SkeletonController() {
    static const auto c = kit::Controller(kSkeleton, "Skeleton");
    return c;
}
std::shared_ptr<const engine::AnimatorController> ActionTeacherController() {
    static const auto c = kit::Controller(kActionTeacher, "ActionTeacher");
    return c;
}
std::shared_ptr<const engine::AnimatorController> ExamPupilController() {
    static const auto c = kit::Controller(kExamPupil, "ExamPupil");
    return c;
}
std::shared_ptr<const engine::AnimatorController> FighterController() {
    static const auto c = kit::Controller(kFighter, "Fighter");
    return c;
}

// Looks first for an animator on the figure's own object, then for one elsewhere in this
// hierarchy. The true argument includes inactive objects, so a figure that is still hidden is
// found. Without a child called Model the joints are still posed, but the body does not lean.
void DisciplinePoser::Find() {
    figure_ = GetComponentInChildren<engine::Figure>(true);
    animator_ = figure_ ? figure_->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!animator_) animator_ = GetComponentInChildren<engine::Animator>(true);
    model_ = figure_ ? figure_->transform()->Find("Model") : nullptr;
}

void DisciplinePoser::LateUpdate() {
    // Figures can be added after the poser, so the search is repeated each frame until both parts
    // are there. Nothing is posed before that.
    if (!figure_ || !animator_) Find();
    if (!figure_ || !animator_ || !animator_->controller()) return;
    // The clock is the poser's own and starts with the first posed frame. It runs on across state
    // changes, so the swing does not begin at a fixed point when a state is entered.
    clock_ += engine::Time::deltaTime();
    // Hashed once for all posers, after which a state is recognised by comparing integers rather
    // than names.
    static const int idle = kState, walking = engine::StringToHash("Walking"),
                     bully = engine::StringToHash("Bully"), victim = engine::StringToHash("Victim"),
                     fall = engine::StringToHash("Fall"), hurt = engine::StringToHash("Hurt"),
                     stun = engine::StringToHash("Stun"), spray = engine::StringToHash("Spray"),
                     writing = engine::StringToHash("Writing"), cheatL = engine::StringToHash("CheatLeft"),
                     cheatR = engine::StringToHash("CheatRight"), fighting = engine::StringToHash("Fighting"),
                     talking = engine::StringToHash("Talking"), sadIdle = engine::StringToHash("SadIdle"),
                     strike = engine::StringToHash("Strike"), happy = engine::StringToHash("Happy");
    Pose f;
    const int s = animator_->GetCurrentAnimatorStateInfo().nameHash;
    // Swings between -1 and 1 about every 0.7 seconds (2 pi / 9). It does not follow the state's
    // length, so changing a length in the JSON does not change the pace.
    const float wave = std::sin(clock_ * 9.0f);
    if (s == walking) {
        // Arms and legs swing in opposition: at wave 1 the right leg is at 28 and the right arm at
        // -24, with the left side mirrored.
        Legs(f, 28 * wave);
        Arms(f, {-24 * wave, 0, 8}, {24 * wave, 0, -8});
    } else if (s == bully) {
        // Both hands shoving forward, leaning in.
        Arms(f, {-80 + 10 * wave, 0, 10}, {-80 - 10 * wave, 0, -10});
        // Positive x tips the body forward, whereas negative x lifts an arm to the front; the
        // shoving arms at about -80 are therefore nearly level.
        f.model = {8, 0, 0};
    } else if (s == victim) {
        // Arms thrown up at -150 and the head bowed, as if shielding the face.
        Arms(f, {-150, 0, 30}, {-150, 0, -30});
        HeadTurn(f, {20, 0, 0});
    } else if (s == fall) {
        // Tips the whole body back by 80 degrees, almost flat, with the arms spread wide. The
        // model turns, not the pupil's own object, whose position stays valid.
        f.model = {-80, 0, 0};
        Arms(f, {0, 0, 70}, {0, 0, -70});
    } else if (s == hurt || s == spray) {
        // Being hit and being sprayed share one pose: the arms come up and the head tilts from
        // side to side.
        Arms(f, {-120, 0, 40}, {-120, 0, -40});
        HeadTurn(f, {-15, 0, 10 * wave});
    } else if (s == stun) {
        // The arms flap between 60 and 100 degrees. The body trembles at 40 radians a second, over
        // four times as fast as the arms, which makes it read as a shock.
        Arms(f, {0, 0, 80 + 20 * wave}, {0, 0, -80 - 20 * wave});
        f.model = {0, 0, 6 * std::sin(clock_ * 40.0f)};
    } else if (s == writing) {
        // The writing arm moves between -61 and -49, while the other arm rests and the head looks
        // down at the paper.
        Arms(f, {-55 + 6 * std::sin(clock_ * 6.0f), 0, 15}, {-40, 0, -12});
        HeadTurn(f, {25, 0, 0});
    } else if (s == cheatL || s == cheatR) {
        // Right copying turns the head to 50 and left copying to -50, and the arms stay on the
        // desk in both.
        const float side = s == cheatR ? 1.0f : -1.0f;
        Arms(f, {-55, 0, 15}, {-40, 0, -12});
        HeadTurn(f, {30, side * 50, 0});
    } else if (s == fighting) {
        // Alternating punches.
        Arms(f, {-90 + 35 * wave, 0, 10}, {-90 - 35 * wave, 0, -10});
        // At wave 1 the right arm is at -55 and the left at -125, and at -1 they change places.
        // The small leg swing and the twist of the body follow the same wave, so the blows look
        // driven by the whole body.
        Legs(f, 12 * wave);
        f.model = {6, 8 * wave, 0};
    } else if (s == talking) {
        // The right arm gestures between -15 and -45 while the head turns at a slower rate, so the
        // two do not repeat together.
        Arms(f, {-30 - 15 * std::sin(clock_ * 3.0f), 0, 20}, {0, 0, -8});
        HeadTurn(f, {0, 10 * std::sin(clock_ * 2.0f), 0});
    } else if (s == sadIdle) {
        Arms(f, {0, 0, 4}, {0, 0, -4});
        HeadTurn(f, {30, 0, 0});
    } else if (s == strike) {
        // The arm comes down from -150 to -40 during the first half of the state and then holds. A
        // quarter of the way in it is at -95. Without the min it would swing on past the target to
        // 70.
        Arms(
            f,
            {-150 + 110 * std::min(1.0f, animator_->GetCurrentAnimatorStateInfo().normalizedTime * 2), 0, 10},
            {0, 0, -8});
    } else if (s == happy) {
        Arms(f, {-160, 0, 20}, {-160, 0, -20});
    } else {
        // Idle has no branch above and neither has Sad, so both end here at rest, as does a state
        // name the poser does not know.
        Arms(f, {0, 0, 8}, {0, 0, -8});
    }
    // At a desk the pupil sits on its chair while idle, writing or copying
    // (its legs are the chair's then, not the pose's).
    const bool sits = seated && (s == idle || s == writing || s == cheatL || s == cheatR);
    Apply(*figure_, model_.get(), f, memo_, !sits);
    // Seating comes after Apply so that it has the last word on the figure. When the pupil gets
    // up, the model's offset is cleared once, or it would walk about shifted from its object.
    // Posers that are not seated leave the position alone.
    if (sits)
        kit::SeatFigure(*figure_, true);
    else if (seated && model_ && model_->localPosition() != Vector3(0))
        model_->SetLocalPosition(Vector3(0));
}

// Returns the animator on the root and passes back the Bones child through visual. Because they
// are separate objects, the bones can be hidden without switching off the animator. The root
// starts inactive, so both must be on for the skeleton to show.
engine::Animator* BuildSkeleton(engine::Transform* parent, GameObject*& visual) {
    GameObject* root = GameObject::Create("Skeleton", parent);
    auto* anim = root->AddComponent<engine::Animator>();
    anim->SetController(SkeletonController());
    GameObject* v = GameObject::Create("Bones", root->transform());
    engine::Transform* t = v->transform();
    const Color bone = pal::Get(pal::kChalk);
    const Color xray = Color::FromHex(0x2E6FD9);
    // A blue x-ray glow behind white bones, sized like a pupil.
    Part("Glow", t, PrimitiveType::Capsule, {0, 0.78f, 0}, {0.62f, 0.72f, 0.4f},
         Color(xray.r, xray.g, xray.b, 1));
    Part("Skull", t, PrimitiveType::Sphere, {0, 1.34f, 0.05f}, {0.34f, 0.36f, 0.34f}, bone);
    // The spine and the other thin bones sit about 0.2 forward of the centre, so that they show in
    // front of the glow instead of being buried in it.
    Part("Spine", t, PrimitiveType::Box, {0, 0.85f, 0.2f}, {0.06f, 0.62f, 0.06f}, bone);
    // Four ribs go down in steps of 0.11, from 1.02 to 0.69, and narrow from 0.38 to 0.26, which
    // gives the cage its taper.
    for (int i = 0; i < 4; ++i)
        Part("Rib", t, PrimitiveType::Box, {0, 1.02f - 0.11f * i, 0.21f}, {0.38f - 0.04f * i, 0.035f, 0.05f},
             bone);
    Part("Pelvis", t, PrimitiveType::Box, {0, 0.55f, 0.2f}, {0.3f, 0.08f, 0.06f}, bone);
    for (float x : {-0.12f, 0.12f})
        Part("Leg", t, PrimitiveType::Capsule, {x, 0.27f, 0.18f}, {0.06f, 0.26f, 0.06f}, bone);
    for (float x : {-0.3f, 0.3f})
        Part("Arm", t, PrimitiveType::Capsule, {x, 0.82f, 0.18f}, {0.05f, 0.24f, 0.05f}, bone,
             {0, 0, x > 0 ? 25.0f : -25.0f});
    root->SetActive(false);
    visual = v;
    return anim;
}

// Adds an animator and a poser to a dressed teacher for the punishment actions. The teacher comes
// back inactive, so the caller has to activate it to show it.
Teacher* ActionTeacher(CharacterType type, engine::Transform* parent) {
    Teacher* teacher = content::skins::BuildTeacher(type, parent);
    GameObject* go = teacher->gameObject();
    go->SetName(type == CharacterType::Male ? "MaleActionTeacher" : "FemaleActionTeacher");
    auto* anim = go->AddComponent<engine::Animator>();
    anim->SetController(ActionTeacherController());
    teacher->animator = anim;
    go->AddComponent<DisciplinePoser>();
    // The ruler hangs from the right arm's joint, so the Strike pose swings it with no animation
    // of its own. A figure without that joint gets no ruler, and teacher->scale is then left unset
    // here.
    if (auto* figure = go->GetComponentInChildren<engine::Figure>(true); figure && figure->armR) {
        GameObject* ruler = Part("Ruler", figure->armR.get(), PrimitiveType::Box, {0, -0.55f, 0.25f},
                                 {0.05f, 0.02f, 0.6f}, pal::Get(pal::kYellow));
        ruler->SetActive(false);
        teacher->scale = ruler;
    }
    go->SetActive(false);
    return teacher;
}

// The dot is a child of the ring, so hiding or moving the returned transform's object takes both
// along. It starts hidden.
engine::RectTransform* Reticle(engine::Transform* canvas) {
    auto* ring = kit::Icon("Reticle", canvas, kit::kCentre, {0, 0}, {70, 70}, engine::sprites::kRing,
                           pal::Get(pal::kCoral));
    kit::Icon("Dot", ring->transform(), kit::kCentre, {0, 0}, {10, 10}, engine::sprites::kCircle,
              pal::Get(pal::kCoral));
    ring->gameObject()->SetActive(false);
    return ring->GetComponent<engine::RectTransform>();
}

// Splits the gun between two parents. The component and the model go on the rig and turn with the
// view; the bolt, the lightning and the sound go under the level, so a shot in flight does not
// swing when the player looks around.
StunGun* AddStunGun(GameObject* rig, engine::Transform* level, engine::RectTransform* reticle) {
    auto* gun = rig->AddComponent<StunGun>();
    gun->reticle = reticle;
    // The model low right in the view, pointing where the reticle looks.
    GameObject* model = GameObject::Create("StunGunModel", rig->transform());
    model->transform()->SetLocalPosition({0.32f, -0.28f, 0.75f});
    engine::Transform* m = model->transform();
    Part("Body", m, PrimitiveType::Box, {0, 0, 0}, {0.12f, 0.12f, 0.3f}, pal::Get(pal::kYellow));
    Part("Grip", m, PrimitiveType::Box, {0, -0.1f, -0.08f}, {0.08f, 0.16f, 0.08f}, pal::Get(pal::kNavy),
         {-15, 0, 0});
    Part("Prongs", m, PrimitiveType::Box, {0, 0.0f, 0.17f}, {0.09f, 0.05f, 0.04f}, pal::Get(pal::kNavy));
    GameObject* point = GameObject::Create("ShootPoint", m);
    // Just beyond the prongs, whose front ends at 0.19, so a bolt does not start inside the model.
    point->transform()->SetLocalPosition({0, 0, 0.2f});
    gun->shootPoint = point->transform();
    auto* tweens = model->AddComponent<engine::TweenAnimation>();
    // Kicks the model back by 0.08 and slightly up for a quarter of a second. The id Shoot is what
    // the animation is found by.
    tweens->animations.push_back(
        HeldTween("Shoot", engine::TweenAnimationType::PunchPosition, {0, 0.02f, -0.08f}, 0.25f));
    gun->gun = tweens;
    model->SetActive(false);

    GameObject* orb = kit::Prop("Bolt", PrimitiveType::Sphere, {0, 0, 0}, engine::Vector3(0.12f),
                                Color::FromHex(0x8FE3FF), level);
    orb->SetActive(false);
    gun->shootOrb = orb->transform();
    engine::ParticleSystem* ps = LoopingParticles("Lightning", level, Vector3(0), Color::FromHex(0x8FE3FF),
                                                  engine::sprites::kStar, 0.18f, 2.0f, 40, 180);
    // LoopingParticles makes effects that start by themselves, so this must be cleared or
    // lightning would play before a shot.
    ps->playOnAwake = false;
    gun->lightning = ps;
    gun->zapLoopAudioSource = LoopSource("ZapLoop", level, engine::ClipSynth::Buzzer());
    gun->shootAudioClip = engine::ClipSynth::Whoosh();
    // Handed over disabled with its model hidden; having the component on the rig does not yet arm
    // the player.
    gun->SetEnabled(false);
    return gun;
}

// Works through the base class, so the plain extinguisher and the multi-aim one are set up alike.
// The bar and filler are stored as given and may be null, as in the fight level. The tool's own
// object carries the model, while the foam and the sound belong to the level.
void SetUpExtinguisher(FireExtinguisher* tool, engine::Transform* level, engine::RectTransform* reticle,
                       GameObject* bar, engine::Image* filler) {
    tool->reticle = reticle;
    tool->fillerBar = bar;
    tool->filler = filler;
    GameObject* model = GameObject::Create("ExtinguisherModel", tool->transform());
    model->transform()->SetLocalPosition({0.34f, -0.34f, 0.8f});
    engine::Transform* m = model->transform();
    Part("Canister", m, PrimitiveType::Cylinder, {0, -0.05f, 0}, {0.14f, 0.2f, 0.14f}, pal::Get(pal::kCoral));
    Part("Valve", m, PrimitiveType::Box, {0, 0.18f, 0}, {0.06f, 0.06f, 0.06f}, pal::Get(pal::kNavy));
    // The quarter turn about x lays the hose along the forward axis, towards the nozzle point.
    Part("Hose", m, PrimitiveType::Cylinder, {0, 0.2f, 0.1f}, {0.04f, 0.1f, 0.04f}, pal::Get(pal::kNavy),
         {90, 0, 0});
    GameObject* point = GameObject::Create("Nozzle", m);
    point->transform()->SetLocalPosition({0, 0.2f, 0.22f});
    tool->shootPoint = point->transform();
    auto* tweens = model->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc shake =
        HeldTween("Spray", engine::TweenAnimationType::ShakeRotation, {4, 4, 4}, 1.0f);
    // Minus one repeats the shake until it is stopped, to cover spraying of any length. It must be
    // set before push_back copies the description. The Shoot kick below is a single short one.
    shake.loops = -1;
    tweens->animations.push_back(shake);
    tweens->animations.push_back(
        HeldTween("Shoot", engine::TweenAnimationType::PunchPosition, {0, 0, -0.01f}, 0.1f));
    tool->fireExtinguisher = tweens;
    model->SetActive(false);

    // Sprayed balls get a parent in the level, not on the tool, so foam that has landed stays put
    // when the view turns.
    GameObject* foam = GameObject::Create("Foam", level);
    tool->sprayparent = foam->transform();
    // The closure captures nothing, so the template does not depend on this tool or level. Each
    // ball gets its own material, so recolouring one does not affect the rest.
    tool->ballTemplate = engine::Prefab("FoamBall", [] {
        GameObject* ball = GameObject::Create("FoamBall");
        auto* r = ball->AddComponent<engine::MeshRenderer>(PrimitiveType::Sphere);
        r->SetSharedMaterial(engine::Material::Create(pal::Get(pal::kChalk), "Foam"));
        return ball;
    });
    tool->sprayLoopAudioSource = LoopSource("SprayLoop", level, engine::ClipSynth::Whoosh());
    tool->SetEnabled(false);
}

// Returns the coloured fill, not the track around it; callers that want the track go to the fill's
// parent. The fill is 8 smaller each way, which leaves a margin of 4: a bar of 108 by 22 holds a
// fill of 100 by 14.
engine::Image* FillBar(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, Color fill) {
    GameObject* bar = kit::UiBox(name, parent, anchor, pos, size, Color(0, 0, 0, 0.45f),
                                 engine::sprites::kRounded, kit::Taps::Ignore);
    engine::Image* f = kit::Icon("Fill", bar->transform(), kit::kCentre, {0, 0}, size - engine::Vector2(8, 8),
                                 engine::sprites::kSquare, fill);
    // The amount takes effect only for the Filled type. A level then sets just a value from 0 to
    // 1, and the bar starts empty.
    f->SetType(engine::Image::Type::Filled);
    f->SetFillMethod(engine::Image::FillMethod::Horizontal);
    f->SetFillAmount(0);
    return f;
}

// Makes a silent looping source: nothing is heard until the tool or level plays it, and it then
// goes on until stopped.
engine::AudioSource* LoopSource(const char* name, engine::Transform* parent, engine::AudioClipPtr clip) {
    GameObject* go = GameObject::Create(name, parent);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->SetLoop(true);
    source->playOnAwake = false;
    return source;
}

} // namespace content::discipline

namespace content::discipline {

// Connects the level to its bell bar and adds the bell that rings. Without a level or a bell bar
// it leaves everything as it was, so it has to follow the building of the level's interface.
void SchoolBell(Level* level) {
    if (!level || !level->bellBar) return;
    level->schoolBellFiller = level->bellBar->fillBar;
    // The still icon is looked up by name and is optional; when it is absent the member is left
    // untouched and the ringing bell is added all the same.
    if (engine::Transform* icon = level->bellBar->transform()->Find("BellIcon"))
        level->schoolBellIcon = icon->GetComponent<engine::Image>();
    GameObject* ringing = kit::Icon("BellRinging", level->bellBar->transform(), {1, 0.5f}, {24, 0}, {44, 44},
                                    engine::sprites::kBell, pal::Get(pal::kYellow))
                              ->gameObject();
    auto* ring = ringing->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc shake;
    shake.id = "Ring";
    shake.type = engine::TweenAnimationType::ShakeRotation;
    // Rocks about z, the axis that faces the viewer, so the flat icon tilts instead of turning
    // edge-on. The endless loop needs no stopping by hand, since the level shows and hides the
    // object.
    shake.endValue = {0, 0, 25};
    shake.duration = 1.0f;
    shake.loops = -1;
    ring->animations.push_back(shake);
    ringing->SetActive(false);
    level->schoolBellAnimatedIcon = ringing;
}

} // namespace content::discipline

namespace content::discipline {

// The zero given to HeldTween becomes the starting scale through isFrom, so the object grows from
// nothing to the size it was built with. Without that flag it would shrink away. OutBack
// overshoots a little before it settles, which makes the pop.
engine::TweenAnimationDesc PopFromNothing(const char* id, float duration) {
    engine::TweenAnimationDesc d = HeldTween(id, engine::TweenAnimationType::Scale, Vector3(0), duration);
    d.isFrom = true;
    d.ease = engine::Ease::OutBack;
    return d;
}

// The effect plays as soon as its object is active and repeats from then on. A caller that wants
// it on demand clears playOnAwake on the result, as the stun gun does.
engine::ParticleSystem* LoopingParticles(const char* name, engine::Transform* parent, Vector3 pos,
                                         Color colour, std::string_view sprite, float size, float speed,
                                         float rate, float coneAngle) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->startColor = colour;
    ps->startSize = size;
    ps->startSpeed = speed;
    ps->rateOverTime = rate;
    ps->looping = true;
    ps->coneAngle = coneAngle;
    ps->playOnAwake = true;
    // Copied into a string because the view does not own its characters and the particle system
    // may live longer than they do.
    ps->sprite = std::string(sprite);
    return ps;
}

// Returns a closure that reads one level entry's values. It holds just the built-in count, so it
// stays usable after the tuning is gone.
LevelValuesFactory CatchCountValues(int builtIn) {
    return [builtIn](const engine::Json& values, engine::JsonReader& reader, const std::string& context) {
        auto v = std::make_shared<FindTheCheaterLevelValues>();
        // The built-in count is passed as the fallback: with a built-in 3, an entry that gives 5
        // yields 5 and one without the key yields 3. The context goes along so the reader can say
        // where a bad value stands.
        v->numOfCheaters = reader.Count(values, "numOfCheaters", builtIn, context);
        return std::shared_ptr<const ::LevelValues>(v);
    };
}

} // namespace content::discipline
