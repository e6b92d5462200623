#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Hopper::Interactables {

// An idle bob and spin for a pickup or a sign: turns once every 2 s and
// rises 1 unit and back every 2 s, for ever; paused while disabled.
class InteractableTweener : public engine::Component {
public:
    engine::Ease _tweenRotateEase = engine::Ease::Linear;
    engine::Ease _tweenMoveEase = engine::Ease::InOutSine;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Tween _moveTween;
    engine::Tween _rotateTween;
};

} // namespace Hopper::Interactables
