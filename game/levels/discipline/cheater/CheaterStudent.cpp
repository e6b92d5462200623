/*
 * Plays one pupil's part in an exam: writing, leaning over to cheat, and either leaning back
 * unnoticed or leaving the room when caught. StartCheating starts two timers, one that makes the
 * cheat detectable and cheatingDurationTween, which ends it and asks the level for the next one.
 * The second timer can be paused and resumed, and GotCaught kills it, so a cheat ends by one
 * route. Both routes reset isCheating, the bubble and the collider's layer together.
 */
#include "game/levels/discipline/cheater/CheaterStudent.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"

namespace {

Expression Draw(const std::vector<Expression>& faces, Expression fallback) {
    if (faces.empty()) return fallback;
    return faces[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(faces.size())))];
}

} // namespace

void CheaterStudent::StartWriting() {
    if (!model) return;
    if (model->pen) model->pen->SetActive(true);
    if (model->animator)
        model->animator->SetFloat(AnimParams::WritingIdle, static_cast<float>(engine::Random::Range(1, 4)));
}

// The target is worked out now from the current position, along the object's own axes, not when
// the delay ends. A lean back therefore undoes the lean only if the first move is over. With
// direction -1 the model shifts by -0.2 and the bubble by +0.5 along their own x; direction 1
// reverses both.
void CheaterStudent::Lean(int direction, float delay) {
    if (model) {
        engine::Transform* t = model->transform();
        engine::DOLocalMove(
            t, t->localPosition() + t->localRotation() * engine::Vector3(direction * kLean, 0, 0),
            kLeanSeconds)
            .SetDelay(delay)
            .SetUpdate(true);
    }
    if (talkingBubble) {
        engine::Transform* b = talkingBubble->transform();
        engine::DOLocalMove(
            b, b->localPosition() + b->localRotation() * engine::Vector3(direction * kBubbleLean, 0, 0),
            kBubbleSeconds)
            .SetDelay(delay)
            .SetUpdate(true);
    }
}

void CheaterStudent::StartCheating(float duration) {
    // Left is the default, also when neither side is marked; with both neighbours a coin toss
    // decides.
    side_ = -1;
    if (Right && !Left) side_ = 1;
    if (Right && Left) side_ = engine::Random::Range(0, 2) == 0 ? 1 : -1;
    if (model) {
        if (model->animator) model->animator->SetInteger(AnimParams::Cheat, side_);
        if (level) model->SetExpression(Draw(level->cheatingExpressions, Expression::Shocked));
    }
    Lean(side_, kLeanDelay);

    engine::Ref<CheaterStudent> self(this);
    engine::Tweens::DelayedCall(kDetectableAfter, [self] {
        if (!self || self->caught_) return;
        self->isCheating = true;
        if (self->talkingBubble) self->talkingBubble->SetActive(true);
        if (self->detectCollider) {
            const int layer = engine::LayerMask::NameToLayer(self->cheatingLayer);
            self->detectCollider->SetLayer(layer >= 0 ? layer : kCheatingLayer);
        }
    }).SetTarget(this);

    cheatingDurationTween.Kill();
    // Copied so that the lean back mirrors this cheat, even if side_ has changed since. The
    // duration has to exceed 1.3 s, the 0.5 s delay plus the bubble's 0.8 s, for the lean to be
    // over by then.
    const int side = side_;
    cheatingDurationTween = engine::Tweens::DelayedCall(duration, [self, side] {
        if (!self) return;
        if (self->model && self->model->animator) self->model->animator->SetInteger(AnimParams::Cheat, 0);
        self->Lean(-side, 0);
        // The level only schedules the next cheat here, after a wait, so the resets below are done
        // before this pupil can be picked again.
        if (self->level) self->level->DoneCheatingUnCaught();
        self->isCheating = false;
        if (self->talkingBubble) self->talkingBubble->SetActive(false);
        if (self->detectCollider) self->detectCollider->SetLayer(0);
    });
    cheatingDurationTween.SetTarget(this);
}

void CheaterStudent::GettingCaught() {
    if (cheatingDurationTween.IsActive() && cheatingDurationTween.IsPlaying()) cheatingDurationTween.Pause();
}

void CheaterStudent::ContinueCheeting() {
    if (cheatingDurationTween.IsActive() && !cheatingDurationTween.IsPlaying()) cheatingDurationTween.Play();
}

void CheaterStudent::GotCaught() {
    if (!isCheating) return;
    caught_ = true;
    // The paused cheat never reports as unnoticed.
    cheatingDurationTween.Kill();
    if (level && level->levelCompletePanel && model)
        level->levelCompletePanel->AddFace(model->faceSprite, true);
    if (model && model->animator) {
        model->animator->SetInteger(AnimParams::Cheat, 0);
        model->animator->SetTrigger(AnimParams::Sad);
        model->animator->SetBool(AnimParams::StandIdle, true);
    }
    isCheating = false;
    if (talkingBubble) talkingBubble->SetActive(false);
    if (detectCollider) detectCollider->SetLayer(0);
    if (model) model->SetExpression(Expression::Shocked);

    engine::Ref<CheaterStudent> self(this);
    // The desk's side picks the way out: at x = 2 the pupil turns to 90 degrees and walks to x =
    // 15, while x = 0 or less leads to -15. The model is hidden after 1.0 + 0.5 + 1.0 = 2.5 s; the
    // desk object stays.
    const bool right = transform()->localPosition().x > 0;
    engine::Transform* walker = model ? model->transform() : transform();
    engine::Tweens::CreateSequence()
        .AppendInterval(1.0f)
        .AppendCallback([self] {
            if (self && self->model) self->model->SetExpression(Expression::Shocked);
        })
        .Append(engine::DORotate(walker, {0, right ? 90.0f : -90.0f, 0}, 0.5f))
        .AppendCallback([self] {
            if (self && self->model) self->model->SetExpression(Expression::Sad);
        })
        .Append(engine::DOMoveX(walker, right ? 15.0f : -15.0f, 1.0f))
        .AppendCallback([self] {
            if (self && self->model) self->model->gameObject()->SetActive(false);
        })
        .SetUpdate(true)
        .SetTarget(this);
}
