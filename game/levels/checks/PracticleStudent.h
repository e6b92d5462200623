#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
class StudentModel;

// One queue slot at the door: the pupil model spawned into it (carrying its
// work) and where the model stands inside the slot.
class PracticleStudent : public engine::Component {
public:
    engine::Ref<StudentModel> model;
    engine::Ref<engine::Transform> modelPos;

    bool wantsUpdate() const override { return false; }
};
