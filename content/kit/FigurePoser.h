#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Figure;
} // namespace engine

namespace content::kit {

// Lifts a seated pupil's arm while its animator is in a raised-hand state
// ("RaiseHand1": the right arm, "RaiseHand2": the left) and lowers it again
// afterwards. Sits on a seat; poses the figure built under it when the level
// starts. The pose changes only when the state does.
class FigurePoser : public engine::Component {
public:
    static constexpr float kRestRoll = 8;     // degrees out from the body
    static constexpr float kRaisedRoll = 160; // the arm above the head

    void Start() override;
    void LateUpdate() override;
    bool wantsUpdate() const override { return true; }

    // Which arm is up: 1 right, 2 left, 0 none.
    int raisedArm() const { return raised_; }

private:
    void Pose(int raised);

    engine::Ref<engine::Figure> figure_;
    engine::Ref<engine::Animator> animator_;
    int raised_ = 0;
};

} // namespace content::kit
