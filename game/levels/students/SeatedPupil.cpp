/*
 * Sets the animator parameters that make a pupil raise a hand or sit down.
 */
#include "game/levels/students/SeatedPupil.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/levels/students/AnimParams.h"

namespace SeatedPupil {

void RaiseHand(engine::Animator* anim) {
    // The upper bound is excluded, so this draws 1 or 2; 0 would mean hand down.
    if (anim) anim->SetInteger(AnimParams::RaiseHand, engine::Random::Range(1, 3));
}

void SitDown(engine::Animator* anim) {
    if (!anim) return;
    anim->SetInteger(AnimParams::RaiseHand, 0);
    anim->SetFloat(AnimParams::SitIdle, static_cast<float>(engine::Random::Range(1, 4)));
    anim->SetBool(AnimParams::StandIdle, false);
}

} // namespace SeatedPupil
