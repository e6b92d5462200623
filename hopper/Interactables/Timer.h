#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace Hopper::Interactables {

// A small accumulating clock that paces trading areas and tools.
class Timer : public engine::Component {
public:
    struct EventArgs {
        float Value = 0;
        float MaxValue = 0;
    };

    float _duration = 0.25f;
    float _value = 0;
    engine::Event<EventArgs> ValueChanged;

    bool IsCompleted() const { return _duration <= _value; }
    void Add(float amount);
    // Adds this frame's time.
    void Tick();
    void SetZero();

    bool wantsUpdate() const override { return false; }

private:
    void Changed() { ValueChanged.Invoke({_value, _duration}); }
};

// Draws a timer as a filled image.
class TimerMonitor : public engine::Component {
public:
    engine::Ref<Timer> _timer;
    engine::Ref<engine::Image> _image;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Event<Timer::EventArgs>::Token token_{};
    engine::Ref<Timer> subscribed_;
};

} // namespace Hopper::Interactables
