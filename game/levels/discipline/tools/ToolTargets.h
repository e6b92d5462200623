#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Animator;
} // namespace engine
class StudentModel;

// What the discipline tools see of the pupils they aim at. The tools live
// below the levels, so they know their targets by these bases only.

// A hall pupil: the stun gun shows its x-ray skeleton, the extinguisher
// makes it react once.
class HallTarget : public engine::Component {
public:
    engine::Ref<StudentModel> model;
    // The x-ray skeleton's visible body (flipped against the pupil's body while stunned).
    engine::Ref<engine::GameObject> skeletonRenderer;
    // The skeleton's state machine; its object is the skeleton as a whole.
    engine::Ref<engine::Animator> skeletonAnim;

    bool wantsUpdate() const override { return false; }
};

// A fighter with its own calm-down bar, filled by the multi-aim extinguisher.
class FighterTarget : public engine::Component {
public:
    engine::Ref<StudentModel> model;

    // Adds frame time x rate unless full; at 1 marks the fighter complete and calls onComplete once.
    virtual void FillbarIncrease(float rate, const std::function<void()>& onComplete) = 0;
    // Drains frame time x rate while above 0 and not complete.
    virtual void FillbarDeplete(float rate) = 0;

    bool wantsUpdate() const override { return false; }
};
