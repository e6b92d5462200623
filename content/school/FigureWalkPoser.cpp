/*
 * Each frame picks one of four poses for a figure, either from the animator's "Move" value or from
 * the name of its current state, and writes it straight onto the limb transforms. LateUpdate finds
 * the two components, chooses the pose and moves the walk phase on; Apply turns pose and phase
 * into angles. A walk is rewritten every frame, a still pose just on the frame it changes.
 */
#include "content/school/FigureWalkPoser.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Figure.h"

#include <cmath>

namespace content::school {

void FigureWalkPoser::LateUpdate() {
    if (!figure) figure = GetComponentInChildren<engine::Figure>();
    // A wanderer is dressed after it is built: its model brings the animator.
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    if (!animator || !figure) return;
    Pose pose = Pose::Stand;
    if (bySpeed) {
        pose = animator->GetFloat("Move") > 0.05f ? Pose::Walk : Pose::Stand;
    } else {
        const std::string& state = animator->currentStateName();
        if (state == "Walk")
            pose = Pose::Walk;
        else if (state == "Sit")
            pose = Pose::Sit;
        else if (state == "Card")
            pose = Pose::Card;
    }
    if (pose == Pose::Walk) {
        // At 9 radians a second one full swing takes about 0.7 s. The phase is kept while the
        // figure stands, so walking resumes mid-stride.
        phase_ += engine::Time::deltaTime() * 9.0f;
    } else if (pose == last_) {
        return; // a still pose is written once
    }
    last_ = pose;
    Apply(pose, phase_);
}

void FigureWalkPoser::Apply(Pose pose, float phase) {
    engine::Figure* f = figure.get();
    const float swing = pose == Pose::Walk ? 28.0f * std::sin(phase) : 0.0f;
    const float legs = pose == Pose::Sit ? -85.0f : 0.0f;
    if (f->legL) f->legL->SetLocalEulerAngles({legs + swing, 0, 0});
    if (f->legR) f->legR->SetLocalEulerAngles({legs - swing, 0, 0});
    if (f->armL) f->armL->SetLocalEulerAngles({-swing, 0, 8});
    if (f->armR) f->armR->SetLocalEulerAngles({pose == Pose::Card ? -75.0f : swing, 0, -8});
    // Seated, the body drops onto the seat.
    if (engine::Transform* model = f->transform()->Find("Model"))
        model->SetLocalPosition({0, pose == Pose::Sit ? -0.3f : 0.0f, 0});
}

} // namespace content::school
