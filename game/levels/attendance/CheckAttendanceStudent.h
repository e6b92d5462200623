#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine

class CheckAttendanceLevel;
class StudentModel;

// One seat of the register: the pupil sitting there (or nobody, when the
// pupil is absent) and its raised-hand marker.
class CheckAttendanceStudent : public engine::Component {
public:
    engine::Ref<CheckAttendanceLevel> level;
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<engine::GameObject> speechBubble;
    engine::Ref<engine::GameObject> answerCam;
    bool HandRaised = false;
    engine::Ref<StudentModel> model;

    // Absent exactly when the seat's model is missing or inactive.
    bool IsPresent() const;

    void RaiseHands();
    void Sit();

    bool wantsUpdate() const override { return false; }
};
