/*
 * Plays the hand-over of a paper and passes animator flags on to the model, skipping any part that
 * is not set.
 */
#include "game/levels/lessons/markbox/MarkTheBoxStudent.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"

void MarkTheBoxStudent::GivePaper() {
    StudentModel* m = model.get();
    if (!m) return;
    if (m->paperInHand) m->paperInHand->SetActive(true);
    if (m->animator) m->animator->SetTrigger(AnimParams::Give);
    // The model may be gone when the delay ends, so the callback tests its Ref again.
    engine::Tweens::DelayedCall(kPaperInHandSeconds, [m = engine::Ref<StudentModel>(m)] {
        if (m && m->paperInHand) m->paperInHand->SetActive(false);
    }).SetTarget(this);
}

void MarkTheBoxStudent::SetBool(const char* name, bool value) {
    if (model && model->animator) model->animator->SetBool(name, value);
}
