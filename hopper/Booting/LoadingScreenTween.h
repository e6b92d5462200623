#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Hopper::Booting {

// The loading screen's bouncing figure: squash, jump up stretched, fall back,
// looping for as long as the component lives.
class LoadingScreenTween : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

    const engine::Sequence& sequence() const { return _sequence; }

    static constexpr float kJumpHeight = 150.0f;

private:
    engine::Sequence _sequence;
};

} // namespace Hopper::Booting
