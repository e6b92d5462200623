#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class NativeAdHolder;

// Sits on an in-scene native ad: when the player walks out of its trigger it
// waits 15 s of game time and arms the holder again, so the next visit
// fetches a fresh ad; it also logs the holder's impressions and revenue.
class NativeAdExitHandler : public engine::Component {
public:
    static constexpr double kRearmSeconds = 15;
    engine::Ref<NativeAdHolder> holder;

    bool wantsUpdate() const override { return false; }
    void Awake() override;
    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Rearm();
    engine::Subscription impression_, paid_;
};
