#pragma once

#include "engine/core/Component.h"

namespace Hopper::Booting {

// Sets the app's target frame rate when it is created.
class FrameRateUnlocker : public engine::Component {
public:
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    void Awake() override;
    bool wantsUpdate() const override { return false; }

private:
    int _targetFrameRate = 60;
};

} // namespace Hopper::Booting
