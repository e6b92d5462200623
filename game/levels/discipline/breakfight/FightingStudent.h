#pragma once

#include "game/levels/discipline/tools/ToolTargets.h"

namespace engine {
class Image;
} // namespace engine

// A fighter in Break the fight, with its own calm-down bar that the
// multi-aim extinguisher fills; once full it stays full.
class FightingStudent : public FighterTarget {
public:
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<engine::Transform> finalPos;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Image> fillbar;
    engine::Ref<engine::Image> fillbarCheckmark;
    bool isComplete = false;
    engine::Ref<engine::Image> face; // the fighter's face beside its bar

    float fill() const { return fill_; }

    void FillbarIncrease(float rate, const std::function<void()>& onComplete) override;
    void FillbarDeplete(float rate) override;

private:
    void SetFill(float value);
    float fill_ = 0;
};
