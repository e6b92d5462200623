#include "content/kit/FigurePoser.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"

namespace content::kit {

void FigurePoser::Start() {
    // The level has drawn its models by now; an absent pupil's is inactive but still posed.
    figure_ = GetComponentInChildren<engine::Figure>(true);
    animator_ = GetComponentInChildren<engine::Animator>(true);
}

void FigurePoser::LateUpdate() {
    if (!figure_ || !animator_) return;
    static const int kRight = engine::StringToHash("RaiseHand1");
    static const int kLeft = engine::StringToHash("RaiseHand2");
    const int state = animator_->GetCurrentAnimatorStateInfo().nameHash;
    const int raised = state == kRight ? 1 : state == kLeft ? 2 : 0;
    if (raised != raised_) Pose(raised);
}

void FigurePoser::Pose(int raised) {
    raised_ = raised;
    if (figure_->armR) figure_->armR->SetLocalEulerAngles({0, 0, raised == 1 ? kRaisedRoll : kRestRoll});
    if (figure_->armL) figure_->armL->SetLocalEulerAngles({0, 0, raised == 2 ? -kRaisedRoll : -kRestRoll});
}

} // namespace content::kit
