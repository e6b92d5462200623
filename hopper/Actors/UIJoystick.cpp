/*
 * Reads the pointer and keys each frame and turns them into calls on the input channel. Update
 * takes a press through three stages: going down places the stick, holding computes and publishes
 * the deflection, and letting go reports pointer up, perhaps a tap, and then zero. The _pressed
 * flag links the stages and keeps the keys out while it is set. Positions are kept in screen
 * pixels and converted to anchored ones only in MoveTo.
 */
#include "hopper/Actors/UIJoystick.h"

#include "hopper/Actors/InputChannel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Hopper::Actors {

using engine::Vector2;

void UIJoystick::Awake() {
    if (_background) {
        // Kept because a press overwrites the alpha and ResetJoystick has to put it back.
        _initialOpacity = _background->alpha();
        engine::Transform* base = _background->transform();
        if (base->childCount() > 0) _knobTransform = base->GetChild(0)->GetComponent<engine::RectTransform>();
    }
    // This subscription lasts until OnDestroy, not OnDisable: if hiding the stick dropped it, a
    // later SetActiveInput(true) could not bring the stick back.
    if (inputChannel)
        _activeInput = engine::Subscription(inputChannel->SetActiveInput,
                                            [this](bool active) { gameObject()->SetActive(active); });
}

void UIJoystick::OnDestroy() {
    _activeInput.Reset();
}

void UIJoystick::Update() {
    const Vector2 pointer(engine::Input::mousePosition());
    // A finger that went down while the stick was hidden (a panel, the pad's fade) never
    // shows a down edge here; left unowned, the drag would stay at zero deflection.
    const bool heldIn = _justEnabled && !_pressed && engine::Input::GetMouseButton(0);
    // Only the first Update after enabling may adopt a finger that is already down.
    _justEnabled = false;
    if ((engine::Input::GetMouseButtonDown(0) || heldIn) && !PressStartsOnButton(pointer)) {
        _pressed = true;
        if (inputChannel) inputChannel->OnPointerDown();
        SetJoystickPosition();
    }
    if (_pressed && engine::Input::GetMouseButton(0)) {
        CalculateAndUpdateInput();
        _touchTime += engine::Time::deltaTime();
        if ((_horizontalAxisEnabled || _verticalAxisEnabled) && inputChannel)
            inputChannel->OnJoystickUpdated(_joystickValue);
    }
    if (_pressed && engine::Input::GetMouseButtonUp(0)) {
        _pressed = false;
        if (inputChannel) inputChannel->OnPointerUp();
        // _touchTime sums the held frames, so 0.15 s counts as a tap and 0.25 s does not; how far
        // the finger moved plays no part.
        if (_touchTime <= TAP_THRESHOLD && inputChannel) inputChannel->OnTap();
        _touchTime = 0;
        ResetJoystick();
    }
    if (!_pressed) UpdateKeys();
}

void UIJoystick::OnEnable() {
    _justEnabled = true;
}

void UIJoystick::OnDisable() {
    // Whether pressed or not, hiding the stick lets go of it.
    _pressed = false;
    if (inputChannel) inputChannel->OnPointerUp();
    if (_touchTime <= TAP_THRESHOLD && inputChannel) inputChannel->OnTap();
    _touchTime = 0;
    // Forgetting the keys makes one still held on return count as a change, which sets
    // _joystickValue again.
    _keyValue = Vector2(0);
    ResetJoystick();
}

void UIJoystick::SetJoystickPosition() {
    const Vector2 pointer(engine::Input::mousePosition());
    if (_background) {
        if (auto* rect = _background->GetComponent<engine::RectTransform>()) MoveTo(rect, pointer);
        _background->SetAlpha(_pressedOpacity);
    }
    _neutralPosition = pointer;
    if (_knobTransform) MoveTo(_knobTransform.get(), pointer);
}

void UIJoystick::CalculateAndUpdateInput() {
    Vector2 d = Vector2(engine::Input::mousePosition()) - _neutralPosition;
    const float length = glm::length(d);
    // Shortens the drag but keeps its direction: with a range of 50, (60, 80) is 100 long and
    // becomes (30, 40), which evaluates to (0.6, 0.8). Disabled axes are zeroed afterwards, so
    // their part of the drag still counts towards the length.
    if (length > _maxRange) d = length > 0 ? d * (_maxRange / length) : Vector2(0);
    if (!_horizontalAxisEnabled) d.x = 0;
    if (!_verticalAxisEnabled) d.y = 0;
    _joystickValue = Vector2(EvaluateInputValue(d.x), EvaluateInputValue(d.y));
    _newJoystickPosition = engine::Vector3(_neutralPosition + d, 0);
    const Vector2 knob(_newJoystickPosition);
    // With a dynamic centre the neutral point follows the knob, so the next deflection is measured
    // from this frame's position and not from where the press began.
    if (_isCenterDynamic) {
        if (_background)
            if (auto* rect = _background->GetComponent<engine::RectTransform>()) MoveTo(rect, knob);
        _neutralPosition = knob;
    }
    if (_knobTransform) MoveTo(_knobTransform.get(), knob);
}

void UIJoystick::ResetJoystick() {
    if (_knobTransform) MoveTo(_knobTransform.get(), _neutralPosition);
    _joystickValue = Vector2(0);
    // The zero is published as well as stored, so that listeners learn the stick was let go.
    if (inputChannel) inputChannel->OnJoystickUpdated(Vector2(0));
    if (_background) _background->SetAlpha(_initialOpacity);
}

float UIJoystick::EvaluateInputValue(float value) const {
    // Avoids dividing by zero; a stick without range has no deflection.
    if (_maxRange == 0) return 0;
    const float magnitude = std::min(std::abs(value) / _maxRange, 1.0f);
    return value > 0 ? magnitude : value < 0 ? -magnitude : 0;
}

// Moves a rect so that its pivot sits on a screen point.
void UIJoystick::MoveTo(engine::RectTransform* rect, Vector2 screenPoint) {
    const engine::Rect r = rect->screenRect();
    // The pivot is a fraction of the rect's size: a rect at x 100 with width 40 and pivot 0.5 has
    // its pivot at 120.
    const Vector2 pivot = Vector2(r.x, r.y) + Vector2(r.width, r.height) * rect->pivot();
    rect->SetAnchoredPosition(rect->anchoredPosition() + rect->ScreenDeltaToAnchored(screenPoint - pivot));
}

// A press on a button (the play button, a panel's close) belongs to the
// button, not to the stick.
bool UIJoystick::PressStartsOnButton(Vector2 screenPoint) const {
    const engine::UiRaycastResult hit =
        engine::Runtime::Current().GetSystem<engine::UiSystem>().Raycast(screenPoint);
    if (!hit.gameObject) return false;
    // The hit may be a label or icon inside a button, so the parents are searched too. A disabled
    // button does not claim the press.
    for (engine::Transform* t = hit.gameObject->transform(); t; t = t->parent())
        if (auto* button = t->GetComponent<engine::Button>(); button && button->isActiveAndEnabled())
            return true;
    return false;
}

// The keys push the stick to full deflection; letting go sends one (0, 0).
void UIJoystick::UpdateKeys() {
    using engine::Input;
    using engine::KeyCode;
    // Opposite keys cancel out, and two keys on different axes give (1, 1), which is not shortened
    // to length 1 as a drag is.
    Vector2 v(0);
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) v.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) v.x -= 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) v.y += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) v.y -= 1;
    if (!_horizontalAxisEnabled) v.x = 0;
    if (!_verticalAxisEnabled) v.y = 0;
    // A held key is published again each frame, as a held finger is, while an unchanged zero stays
    // silent.
    if (v == _keyValue) {
        if (v != Vector2(0) && inputChannel) inputChannel->OnJoystickUpdated(v);
        return;
    }
    _keyValue = v;
    _joystickValue = v;
    if (inputChannel) inputChannel->OnJoystickUpdated(v);
}

} // namespace Hopper::Actors
