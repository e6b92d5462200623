/*
 * Holds one seat's state in the roll call: whether its pupil is there, and the raised hand with
 * its arrow. Sit undoes RaiseHands and also switches off the answer camera and speech bubble.
 */
#include "game/levels/attendance/CheckAttendanceStudent.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/levels/students/SeatedPupil.h"
#include "game/levels/students/StudentModel.h"

// A seat without a model counts as absent, the same as one whose model is switched off.
bool CheckAttendanceStudent::IsPresent() const {
    return model && model->gameObject()->activeSelf();
}

void CheckAttendanceStudent::RaiseHands() {
    SeatedPupil::RaiseHand(anim.get());
    if (arrow) arrow->gameObject()->SetActive(true);
    HandRaised = true;
}

void CheckAttendanceStudent::Sit() {
    SeatedPupil::SitDown(anim.get());
    if (answerCam) answerCam->SetActive(false);
    if (speechBubble) speechBubble->SetActive(false);
    if (arrow) arrow->gameObject()->SetActive(false);
    HandRaised = false;
}
