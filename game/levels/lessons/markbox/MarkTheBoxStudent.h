#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class StudentModel;

// One pupil of the queue: its drawn model and where the model stands.
class MarkTheBoxStudent : public engine::Component {
public:
    engine::Ref<StudentModel> model;
    engine::Ref<engine::Transform> modelPos;

    // Hands the paper over: the paper shows in the hand, the "Give" trigger
    // plays, and the hand is empty again 1 s (real time) later.
    void GivePaper();

    void SetBool(const char* name, bool value);
    bool wantsUpdate() const override { return false; }

    static constexpr float kPaperInHandSeconds = 1.0f;
};
