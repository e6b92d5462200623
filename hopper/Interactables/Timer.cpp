#include "hopper/Interactables/Timer.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace Hopper::Interactables {

void Timer::Add(float amount) {
    _value += amount;
    Changed();
}

void Timer::Tick() {
    Add(engine::Time::deltaTime());
}

void Timer::SetZero() {
    _value = 0;
    Changed();
}

void TimerMonitor::OnEnable() {
    if (!_timer) return;
    subscribed_ = _timer;
    token_ = _timer->ValueChanged.Add([image = _image](const Timer::EventArgs& e) {
        // A timer of no duration reads as full, never as a division by zero.
        if (image) image->SetFillAmount(e.MaxValue > 0 ? e.Value / e.MaxValue : 1.0f);
    });
}

void TimerMonitor::OnDisable() {
    if (Timer* t = subscribed_.get()) t->ValueChanged.Remove(token_);
    subscribed_.Reset();
}

} // namespace Hopper::Interactables
