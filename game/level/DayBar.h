#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Localize;
class TweenAnimation;
} // namespace engine

// The day banner: "DAY" parameter and one dot per level of the day.
class DayBar : public engine::Component {
public:
    engine::Ref<engine::Localize> dayText;
    std::vector<engine::Ref<engine::TweenAnimation>> dots; // each with a tween "Appear"
    std::vector<engine::Ref<engine::GameObject>> dotsBg;
    bool levelCompleted = false;

    void Init();
    bool wantsUpdate() const override { return false; }
};
