#pragma once

namespace engine {
class Animator;
}

// The seated pupil's animator poses, as the register and the lessons use
// them; each does nothing without an animator.
namespace SeatedPupil {

// One of the two raised-hand poses, drawn.
void RaiseHand(engine::Animator* anim);
// Hand down, one of the three seated idles drawn, not standing.
void SitDown(engine::Animator* anim);

} // namespace SeatedPupil
