#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Figure;
} // namespace engine

namespace content::school {

// Swings a figure's legs and arms while it walks, bends it onto a chair in
// the "Sit" state and holds its card out in "Card". Students walk by their
// state ("Walk"); the teacher by its "Move" speed.
class FigureWalkPoser : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Figure> figure;
    bool bySpeed = false; // the teacher: walking while "Move" is above a little

    void LateUpdate() override;

private:
    enum class Pose { Stand, Walk, Sit, Card };
    void Apply(Pose pose, float phase);
    Pose last_ = Pose::Stand;
    float phase_ = 0;
};

} // namespace content::school
