#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Short named vibration patterns and timed vibration, silent while the
// player's "Vibration" switch is off. Survives scene changes; a second copy
// destroys itself. Callers check Instance before use.
class HapticFeedbackManager : public engine::Component {
public:
    static engine::Ref<HapticFeedbackManager> Instance;

    void TapPopVibrate();
    void TapPeekVibrate();
    void TapNopeVibrate();
    // Milliseconds.
    void VibrateForTime(int time);
    void CancelVibrate();

    void Awake() override;
    bool wantsUpdate() const override { return false; }

private:
    bool owner_ = false;
};
