/*
 * Replaces the single bar with one per fighter. A hit on a FighterTarget fills that target's own
 * bar, while a hit on something else, or an idle frame in the inherited Update, drains the bars of
 * the listed students.
 */
#include "game/levels/discipline/tools/MultiAimFireExtinguisher.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/levels/discipline/tools/ToolTargets.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"

void MultiAimFireExtinguisher::ShootAction(const engine::RaycastHit& hit) {
    FighterTarget* student = hit.collider->gameObject()->GetComponentInParent<FighterTarget>();
    if (student && student->model && student->model->animator)
        student->model->animator->SetBool(AnimParams::Spray, true);
    FireBall(hit, student != nullptr);
    Vibrate();
    if (!student) {
        Depletion();
        return;
    }
    engine::Ref<MultiAimFireExtinguisher> self(this);
    // Holds a Ref instead of this, so a call after the tool is destroyed does nothing.
    student->FillbarIncrease(fillRate, [self] {
        if (self) self->onSprayComplete.Invoke();
    });
}

void MultiAimFireExtinguisher::Depletion() {
    for (auto& s : students)
        if (s) s->FillbarDeplete(emptyRate);
}
