#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Hopper::Actors {

// The joystick's output, shared by reference between whoever reads the
// pointer (UIJoystick) and whoever acts on it (HopperMover, the animation).
// Listeners subscribe while they are enabled.
class InputChannel {
public:
    engine::Event<engine::Vector2> JoystickUpdate; // each axis in [-1, 1]
    engine::Event<> PointerDown;
    engine::Event<> PointerUp;
    engine::Event<> Tap;
    engine::Event<bool> SetActiveInput;

    void OnJoystickUpdated(engine::Vector2 value);
    void OnPointerDown();
    void OnPointerUp();
    void OnTap();
    void OnSetActiveInput(bool activeness);
};

} // namespace Hopper::Actors
