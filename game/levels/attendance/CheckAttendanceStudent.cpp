#include "game/levels/attendance/CheckAttendanceStudent.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"

bool CheckAttendanceStudent::IsPresent() const {
    return model && model->gameObject()->activeSelf();
}

void CheckAttendanceStudent::RaiseHands() {
    if (anim) anim->SetInteger(AnimParams::RaiseHand, engine::Random::Range(1, 3));
    if (arrow) arrow->gameObject()->SetActive(true);
    HandRaised = true;
}

void CheckAttendanceStudent::Sit() {
    if (anim) {
        anim->SetInteger(AnimParams::RaiseHand, 0);
        anim->SetFloat(AnimParams::SitIdle, static_cast<float>(engine::Random::Range(1, 4)));
        anim->SetBool(AnimParams::StandIdle, false);
    }
    if (answerCam) answerCam->SetActive(false);
    if (speechBubble) speechBubble->SetActive(false);
    if (arrow) arrow->gameObject()->SetActive(false);
    HandRaised = false;
}
