#include "content/kit/FigurePoser.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"

#include "content/kit/builders/Furniture.h"

namespace content::kit {

namespace {
// The thighs' swing forward from hanging straight down (a little short of
// level, so the shoes rest lower than the knees), and how far back the body
// moves to sit over the chair's seat.
constexpr float kThighs = -82;
constexpr float kSitBack = 0.2f;
static_assert(kSitBack < seats::kChairBehind + seats::kChairSize.z * 0.5f, "the body sits on the seat");
} // namespace

void SeatFigure(engine::Figure& figure, bool seated) {
    // Parts already so are left alone (posers seat their pupils every frame):
    // setting them again would only mark the figure as moved.
    const engine::Vector3 thighs(seated ? kThighs : 0, 0, 0);
    const engine::Quaternion turned = glm::normalize(engine::math::Euler(thighs));
    for (engine::Transform* leg : {figure.legL.get(), figure.legR.get()})
        if (leg && leg->localRotation() != turned) leg->SetLocalEulerAngles(thighs);
    const engine::Vector3 sitBack(0, 0, seated ? -kSitBack : 0);
    if (engine::Transform* model = figure.transform()->Find("Model"))
        if (model->localPosition() != sitBack) model->SetLocalPosition(sitBack);
}

void FigurePoser::Start() {
    // The level has drawn its models by now; an absent pupil's is inactive but still posed.
    figure_ = GetComponentInChildren<engine::Figure>(true);
    animator_ = GetComponentInChildren<engine::Animator>(true);
}

void FigurePoser::LateUpdate() {
    if (!figure_ || !animator_) return;
    static const int kRight = engine::StringToHash("RaiseHand1");
    static const int kLeft = engine::StringToHash("RaiseHand2");
    static const int kStand = engine::StringToHash("StandIdle");
    const int state = animator_->GetCurrentAnimatorStateInfo().nameHash;
    const int raised = state == kRight ? 1 : state == kLeft ? 2 : 0;
    const bool seated = state != kStand;
    if (!posed_ || raised != raised_ || seated != seated_) Pose(raised, seated);
}

void FigurePoser::Pose(int raised, bool seated) {
    posed_ = true;
    raised_ = raised;
    seated_ = seated;
    SeatFigure(*figure_, seated);
    if (figure_->armR) figure_->armR->SetLocalEulerAngles({0, 0, raised == 1 ? kRaisedRoll : kRestRoll});
    if (figure_->armL) figure_->armL->SetLocalEulerAngles({0, 0, raised == 2 ? -kRaisedRoll : -kRestRoll});
}

} // namespace content::kit
