#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Figure;
} // namespace engine

namespace content::kit {

// Sits `figure` on the chair behind its seat (content/kit/builders/Furniture.h):
// the thighs forward under the desk and the body back over the chair's seat;
// or stands it up again where it was.
void SeatFigure(engine::Figure& figure, bool seated);

// Sits a pupil on its chair, stands it up while its animator is in "StandIdle",
// and lifts a seated pupil's arm while its animator is in a raised-hand state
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

    bool seated() const { return seated_; }

private:
    void Pose(int raised, bool seated);

    engine::Ref<engine::Figure> figure_;
    engine::Ref<engine::Animator> animator_;
    int raised_ = 0;
    bool seated_ = false;
    bool posed_ = false;
};

} // namespace content::kit
