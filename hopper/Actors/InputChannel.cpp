/*
 * Raises the event that matches each call, with the argument unchanged; no value is stored, so a
 * listener that subscribes later does not learn what was sent before.
 */
#include "hopper/Actors/InputChannel.h"

namespace Hopper::Actors {

// An event with no listener is simply not raised.
void InputChannel::OnJoystickUpdated(engine::Vector2 value) {
    if (!JoystickUpdate.empty()) JoystickUpdate.Invoke(value);
}

void InputChannel::OnPointerDown() {
    if (!PointerDown.empty()) PointerDown.Invoke();
}

void InputChannel::OnPointerUp() {
    if (!PointerUp.empty()) PointerUp.Invoke();
}

void InputChannel::OnTap() {
    if (!Tap.empty()) Tap.Invoke();
}

void InputChannel::OnSetActiveInput(bool activeness) {
    if (!SetActiveInput.empty()) SetActiveInput.Invoke(activeness);
}

} // namespace Hopper::Actors
