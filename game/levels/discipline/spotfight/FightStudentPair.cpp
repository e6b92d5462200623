/*
 * Runs one pair's fight from its start to one of two ends. StartFighting turns on the trigger, the
 * level's shared dust and sound and the fighting flags, and arms a timer. Either that timer runs
 * out or the spotlight enters the trigger; both ways go through StopFighting before telling the
 * level, which then decides what comes next.
 */
#include "game/levels/discipline/spotfight/FightStudentPair.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/levels/discipline/spotfight/SpotTheFightingLevel.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/settings/Settings.h"

namespace {

// Null when the pupil, its model or the animator is missing, so callers skip that pupil.
engine::Animator* AnimOf(const engine::Ref<SpotTheFightStudent>& s) {
    return s && s->model ? s->model->animator.get() : nullptr;
}

} // namespace

void FightStudentPair::StartFighting(float duration) {
    isFighting = true;
    if (collider) collider->SetEnabled(true);
    if (level) {
        if (engine::ParticleSystem* dust = level->figthParticle.get()) {
            dust->transform()->SetPosition(transform()->position() + engine::Vector3(0, 1.0f, 0));
            dust->Play();
        }
        if (level->fightAudioClip && Settings::isSfx()) level->fightAudioClip->Play();
    }
    int n = 0;
    // Numbers go only to pupils with an animator: 0 and 1 for a full pair, so the two get
    // different FightingNum values.
    for (auto* s : {&spotTheFightStudent1, &spotTheFightStudent2})
        if (engine::Animator* a = AnimOf(*s)) {
            a->SetInteger(AnimParams::FightingNum, n++);
            a->SetBool(AnimParams::Fighting, true);
            a->SetBool(AnimParams::Talking, false);
        }
    // A timer left over from an earlier start would otherwise end this fight too soon.
    fightingDurationTween.Kill();
    fightingDurationTween =
        engine::Tweens::DelayedCall(duration, [self = engine::Ref<FightStudentPair>(this)] {
            if (!self) return;
            self->StopFighting();
            if (self->level) self->level->DoneFightingUnCaught();
        });
    fightingDurationTween.SetTarget(this);
}

void FightStudentPair::StopFighting() {
    if (level) {
        if (level->figthParticle) level->figthParticle->Stop();
        if (level->fightAudioClip) level->fightAudioClip->Stop();
    }
    isFighting = false;
    if (collider) collider->SetEnabled(false);
    for (auto* s : {&spotTheFightStudent1, &spotTheFightStudent2})
        if (engine::Animator* a = AnimOf(*s)) {
            a->SetBool(AnimParams::Fighting, false);
            a->SetBool(AnimParams::Talking, true);
        }
    // A caught fight's timer never reports it as uncaught.
    fightingDurationTween.Kill();
}

void FightStudentPair::OnTriggerEnter(engine::Collider& other) {
    // StopFighting clears isFighting, so a second spotlight entry during the same fight can't
    // count twice.
    if (!isFighting || !other.gameObject()->CompareTag(kSpotlightTag)) return;
    StopFighting();
    if (level) level->GotCaught();
}
