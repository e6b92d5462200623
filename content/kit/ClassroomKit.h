#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/levels/students/Expression.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimatorController;
class Button;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

// Pieces of the seated-class levels (the register, the lessons): the level's
// canvas, virtual cameras, verdict bursts and the seated pupils' animator.
namespace content::kit {

namespace names {
inline constexpr const char* Continue = "ContinueButton";
inline constexpr const char* EndClass = "EndClassButton";
} // namespace names

// The level's own canvas in the portrait 540x960 reference, above the room.
engine::Transform* LevelCanvas(engine::Transform* parent);

// An inactive virtual camera at a world pose; the level turns it on.
engine::GameObject* VirtualCam(const char* name, engine::Transform* parent, engine::Vector3 pos,
                               engine::Vector3 euler, int priority, float fieldOfView = 55);

// A one-shot burst of `sprite` particles (smileys, question marks) at `pos`.
engine::ParticleSystem* Burst(const char* name, engine::Transform* parent, engine::Vector3 pos,
                              engine::Color colour, std::string_view sprite);

// The break panel after the second task: the title term over "Continue" and
// "EndClass" buttons. Inactive until the level shows it.
engine::GameObject* BreakPanel(engine::Transform* canvas, const std::string& titleTerm,
                               std::function<void()> onContinue, std::function<void()> onEndClass);

// The verdict pair low on the screen, 200 x 86 each: `right` (green) on the
// left, `wrong` (red) on the right.
struct VerdictPair {
    engine::Button* right = nullptr;
    engine::Button* wrong = nullptr;
};
struct VerdictButton {
    std::string name;
    std::string term;
    std::function<void()> onTap;
};
VerdictPair VerdictButtons(engine::Transform* parent, VerdictButton right, VerdictButton wrong);

// The cues a class of seated pupils asked in turn shares (the register, Ask
// the class): the sounds of a question, a right and a wrong answer, the
// clapping and the ending, and the idle, right-answer and wrong-answer faces.
// Each level adds its own talking faces.
template <class L> void SeatedClassCues(L* level) {
    level->questionAppearAudioClip = engine::ClipSynth::Whoosh();
    level->correctAnswerAudioClip = engine::ClipSynth::Coin();
    level->wrongAnswerAudioClip = engine::ClipSynth::Buzzer();
    level->kidsClapAudioClip = engine::ClipSynth::Cheer();
    level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->levelCompleteAudioClip = engine::ClipSynth::Bell();
    level->idleExpressions = {Expression::Idle, Expression::Nerd};
    level->correctAnswerExpressions = {Expression::Happy, Expression::HappyTeeth};
    level->wrongAnswerExpressions = {Expression::Sad, Expression::Shocked};
}

// Seated idles, standing up, two raised-hand poses and the Happy and Sad
// reactions: "RaiseHand" int, "SitIdle" float, "StandIdle" bool, "Happy" and
// "Sad" triggers. States are named as in FigurePoser.
std::shared_ptr<const engine::AnimatorController> SeatedPupilController();

} // namespace content::kit
