/*
 * Runs a fight scene from the start press to the request for the next level. StartLevel dresses
 * the fighters and hooks up the extinguisher; the start button then opens a choice, and choosing_
 * gates both ways to win. Taps raise fill_ while Update drains it, and the spray path waits for
 * the fighters' isComplete flags. Both paths meet in ReturnToWork, where ended_ lets one of them
 * through, and a delayed call from there leads to LevelFinish. Delayed calls hold a Ref to the
 * level and test it before use.
 */
#include "game/levels/discipline/breakfight/BreakTheFightLevel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/levels/discipline/DisciplineStage.h"
#include "game/levels/discipline/breakfight/FightingStudent.h"
#include "game/levels/discipline/tools/MultiAimFireExtinguisher.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include <algorithm>

namespace {

void Pop() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

} // namespace

BreakTheFightLevel::BreakTheFightLevel() {
    type = LevelType::BreakTheFight;
    RewardCash = 10;
    instant = true;
}

// Clamping makes a tap near the top land on exactly 1: from 0.97, adding 0.05 gives 1, not 1.02,
// and the drain stops at 0. The bar image is optional; fill_ is the value the win test reads.
void BreakTheFightLevel::SetFill(float value) {
    fill_ = std::clamp(value, 0.0f, 1.0f);
    if (fightBarFiller) fightBarFiller->SetFillAmount(fill_);
}

void BreakTheFightLevel::StartLevel() {
    Level::StartLevel();
    DisciplineStage::DrawModels(students, studentAnimController);
    for (auto& s : students) {
        if (!s) continue;
        if (s->model) {
            s->model->SetExpression(Expression::TeethFace);
            if (s->model->animator) s->model->animator->SetBool(AnimParams::Fighting, true);
            if (s->face) s->face->SetSprite(s->model->faceSprite);
        }
    }
    // The remote flag shows one icon set and hides the other: on gives sprayAdIcon, off gives
    // sprayIcon. SprayButton reads the flag again when tapped.
    for (auto& o : sprayAdIcon)
        if (o) o->SetActive(ZPRemoteConfig::sprayRewardAdEnabled);
    for (auto& o : sprayIcon)
        if (o) o->SetActive(!ZPRemoteConfig::sprayRewardAdEnabled);
    if (fireExtinguisher) {
        fireExtinguisher->students.assign(students.begin(), students.end());
        fireExtinguisher->onSprayComplete.Add([self = engine::Ref<BreakTheFightLevel>(this)] {
            if (self) self->SprayComplete();
        });
    }
}

void BreakTheFightLevel::BreakTheFightButton() {
    if (started_) return; // one press
    started_ = true;
    if (startButton) startButton->SetActive(false);
    SoundManager::PlayButtonClick();
    Pop();
    // Until choosing_ turns true after kButtonsAfter, taps and sprays are ignored. The bar is
    // emptied first, so the choice starts from 0.
    engine::Tweens::DelayedCall(kButtonsAfter, [self = engine::Ref<BreakTheFightLevel>(this)] {
        if (!self || self->ended_) return;
        if (self->buttons) self->buttons->SetActive(true);
        if (self->fightBar) self->fightBar->SetActive(true);
        self->SetFill(0);
        self->choosing_ = true;
    }).SetTarget(this);
}

void BreakTheFightLevel::BreakItUpButton() {
    if (!choosing_ || fightBroke || ended_) return;
    SoundManager::PlayButtonClick();
    Pop();
    if (fill_ < 1) SetFill(fill_ + incSpeed);
    // The win is tested right after the tap, before Update can drain the bar again. fightBroke
    // then stops the drain, so the bar stays full while it shrinks away.
    if (fill_ >= 1) {
        fightBroke = true;
        ReturnToWork();
    }
}

void BreakTheFightLevel::Update() {
    // The drain scales with frame time: at decSpeed 2, a frame of 0.02 s takes 0.04 off the bar.
    if (!fightBroke && fill_ > 0) SetFill(fill_ - decSpeed * engine::Time::deltaTime());
}

void BreakTheFightLevel::SprayButton() {
    if (!choosing_ || ended_) return;
    // A declined ad leaves the buttons up; tapping stays possible.
    DisciplineStage::AfterRewardIf(ZPRemoteConfig::sprayRewardAdEnabled, kSprayPlacement,
                                   [self = engine::Ref<BreakTheFightLevel>(this)] {
                                       if (self) self->StartSpraying();
                                   });
}

// May run well after the tap when an ad comes first, so it tests the state again: taps could have
// won in the meantime. Clearing choosing_ locks out further taps, so from here the fight ends
// through SprayComplete.
void BreakTheFightLevel::StartSpraying() {
    if (!choosing_ || ended_ || fightBroke) return;
    choosing_ = false;
    spraying_ = true;
    SoundManager::PlayButtonClick();
    Pop();
    if (fightBar) fightBar->SetActive(false);
    if (studentBars) studentBars->SetActive(true);
    if (fireExtinguisher) fireExtinguisher->SetEnabled(true);
    if (buttons) buttons->SetActive(false);
}

// Each call checks the whole group: with two of three fighters calm nothing happens, and the third
// ends the fight. Empty slots count as calm, and so does an empty list.
void BreakTheFightLevel::SprayComplete() {
    const bool all =
        std::all_of(students.begin(), students.end(), [](const auto& s) { return !s || s->isComplete; });
    if (all) ReturnToWork();
}

void BreakTheFightLevel::ReturnToWork() {
    // One ending: a tap win and a spray completion must not both move the day on.
    if (ended_) return;
    ended_ = true;
    choosing_ = spraying_ = false;
    if (fireExtinguisher) {
        fireExtinguisher->canPlaySpraySound = false;
        if (fireExtinguisher->sprayLoopAudioSource && fireExtinguisher->sprayLoopAudioSource->isPlaying())
            fireExtinguisher->sprayLoopAudioSource->Pause();
    }
    if (whistleAudioClip) SoundManager::PlaySfx(whistleAudioClip);
    for (auto& p : fightParticles)
        if (p) p->Stop();
    for (auto* ui : {&buttons, &fightBar, &studentBars})
        if (*ui)
            engine::DOScale((*ui)->transform(), 0.0f, 0.5f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    for (auto& s : students) {
        if (!s) continue;
        engine::Ref<FightingStudent> who = s;
        if (s->model) {
            s->model->SetExpression(Expression::Sad);
            if (auto* a = s->model->animator.get()) {
                a->SetBool(AnimParams::Fighting, false);
                a->SetBool(AnimParams::Spray, false);
                a->SetBool(AnimParams::SadIdle, true);
            }
        }
        // Without a finalPos the fighter stays where it is, in the sad idle set above.
        if (!s->finalPos) continue;
        engine::Transform* t = s->transform();
        const engine::Vector3 to = s->finalPos->position();
        // Wait 0.3 s, turn 0.6 s, walk 1.0 s: the fighter is hidden 1.9 s after the fight ends.
        // LevelFinish comes at 0.6 s and the next level at 0.6 + 2.0 = 2.6 s, so much longer steps
        // here would be cut off by the level change.
        engine::Tweens::CreateSequence()
            .AppendInterval(0.3f)
            .Append(engine::DOLookAt(t, to, 0.6f).SetEase(engine::Ease::Linear))
            .AppendCallback([who] {
                if (who && who->model && who->model->animator)
                    who->model->animator->SetBool(AnimParams::SadWalk, true);
            })
            .Append(engine::DOMove(t, to, 1.0f))
            .AppendCallback([who] {
                if (who) who->gameObject()->SetActive(false);
            })
            .SetUpdate(true)
            .SetTarget(this);
    }
    engine::Tweens::DelayedCall(kFinishAfter, [self = engine::Ref<BreakTheFightLevel>(this)] {
        if (self) self->LevelFinish();
    }).SetTarget(this);
}

void BreakTheFightLevel::LevelFinish() {
    GameManager::ClassEndEvent();
    // The yard's last shot: the teacher who broke it up, pleased, as the fighters walk off.
    if (teacherCam) teacherCam->SetActive(true);
    DisciplineStage::TeacherReacts(CurrentTeacher(), 1, nullptr, this);
    if (readyForClass) {
        readyForClass->gameObject()->SetActive(true);
        readyForClass->DORestartById("Open");
    }
    if (schoolBellFiller) engine::DOFillAmount(schoolBellFiller.get(), 1.0f, 0.5f);
    if (schoolBellIcon) schoolBellIcon->gameObject()->SetActive(false);
    if (schoolBellAnimatedIcon) schoolBellAnimatedIcon->SetActive(true);
    SoundManager::PlayBell();
    // nextLevelCalls_ is tested and raised before the request, so a second delayed call can't skip
    // a level.
    engine::Tweens::DelayedCall(kNextLevelAfter, [self = engine::Ref<BreakTheFightLevel>(this)] {
        if (!self || self->nextLevelCalls_ > 0) return;
        ++self->nextLevelCalls_;
        if (GameManager::Instance) GameManager::Instance->StartNextLevel(true);
    }).SetTarget(this);
}
