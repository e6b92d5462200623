#pragma once

#include "content/kit/StageKit.h"
#include "content/kit/builders/UiBuilders.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "game/progress/LevelTemplates.h"
#include "game/progress/ProgressEnums.h"

#include <memory>
#include <string_view>

namespace engine {
class Animator;
class AudioSource;
class AnimatorController;
class Figure;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Transform;
} // namespace engine
class FireExtinguisher;
class Level;
class MultiAimFireExtinguisher;
class StunGun;
class Teacher;

// Pieces the discipline templates share: the pupils' state machines, the
// poser that shows their states on the figures, the x-ray skeleton, the
// tools in the teacher's hand and the reticle.
namespace content::discipline {

// The names every discipline template is written with.
namespace pal = engine::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector2;
using engine::Vector3;
using kit::kBottom;
using kit::kCentre;

using kit::HeldTween;
// A held tween that grows its object from nothing to its size (OutBack): the banners' pop.
engine::TweenAnimationDesc PopFromNothing(const char* id, float duration);

// A looping emitter of `sprite` particles at `pos` under `parent`, running from the start.
engine::ParticleSystem* LoopingParticles(const char* name, engine::Transform* parent, Vector3 pos,
                                         Color colour, std::string_view sprite, float size, float speed,
                                         float rate, float coneAngle);

// Reads a slot's "numOfCheaters" (the catches the hunts ask for; `builtIn` when the slot says none).
LevelValuesFactory CatchCountValues(int builtIn);

// Hall pupils: "Walk", "Bully", "Victim", "Fall" bools; "Happy", "Sad",
// "ScaleHurt", "SlapHurt", "Stun", "Spray" triggers.
std::shared_ptr<const engine::AnimatorController> HallPupilController();
// The x-ray skeleton: a "Stun" trigger.
std::shared_ptr<const engine::AnimatorController> SkeletonController();
// The action teacher: "Scale", "Slap", "Happy", "Sad" triggers.
std::shared_ptr<const engine::AnimatorController> ActionTeacherController();
// Exam pupils: "WritingIdle" float, "Cheat" int, "StandIdle" bool, "Sad" trigger.
std::shared_ptr<const engine::AnimatorController> ExamPupilController();
// Playground pupils and fighters: "TalkingNum", "FightingNum" ints, "Talking", "Fighting",
// "SadIdle", "SadWalk", "Spray" bools.
std::shared_ptr<const engine::AnimatorController> FighterController();

// Shows the state of the first animator under it on the first figure under
// it: walking legs, a push, a cover-up, a fall, punches, chatter, writing,
// a look to the neighbour's paper. Sits on a pupil's slot (or a teacher).
class DisciplinePoser : public engine::Component {
public:
    // A pupil at a desk: sits on its chair while idle, writing or copying.
    bool seated = false;

    void LateUpdate() override;
    bool wantsUpdate() const override { return true; }

    // The angles a joint was last turned to and the rotation they make: a joint
    // asked for the same angles and still at that rotation needs no work.
    struct JointMemo {
        engine::Vector3 euler{0};
        engine::Quaternion rotation{1, 0, 0, 0};
        bool known = false;
    };

private:
    void Find();
    engine::Ref<engine::Figure> figure_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Transform> model_;
    float clock_ = 0;
    JointMemo memo_[6]; // head, legs, model, arms
};

// A grey x-ray skeleton under `parent` (inactive): returns its root with an
// Animator; `visual` receives the object whose visibility flips.
engine::Animator* BuildSkeleton(engine::Transform* parent, engine::GameObject*& visual);

// The teacher for the punishment close-ups (inactive), with a ruler prop as its `scale`.
Teacher* ActionTeacher(CharacterType type, engine::Transform* parent);

// The screen reticle (inactive ring in the middle of the view).
engine::RectTransform* Reticle(engine::Transform* canvas);

// The stun gun on `rig` (disabled): the gun model low right in the view,
// the bolt and the lightning.
StunGun* AddStunGun(engine::GameObject* rig, engine::Transform* level, engine::RectTransform* reticle);
// The extinguisher on `rig` (disabled): a red canister low right in the
// view, foam balls and the calm-down bar `bar` (with its fill `filler`).
void SetUpExtinguisher(FireExtinguisher* tool, engine::Transform* level, engine::RectTransform* reticle,
                       engine::GameObject* bar, engine::Image* filler);

// A horizontal bar of `size` under `parent` with its fill; returns the fill.
engine::Image* FillBar(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, engine::Color fill);

// The bell bar as the chore-style bell the hunting levels fill: its fill as
// `schoolBellFiller`, its icon as `schoolBellIcon`, and a ringing bell beside it.
void SchoolBell(Level* level);

// A looping synthesised sound on its own source under `parent`.
engine::AudioSource* LoopSource(const char* name, engine::Transform* parent, engine::AudioClipPtr clip);

} // namespace content::discipline
