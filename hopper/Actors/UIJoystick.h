#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace Hopper::Actors {

class InputChannel;

// The floating on-screen joystick: the base jumps to where the finger goes
// down, the knob follows the drag up to _maxRange pixels, and the deflection
// is published on the input channel every frame the finger is held. A quick
// press is also a tap. On the desktop the arrow keys and WASD push the same
// stick while no finger is down. Hiding the joystick releases it, so the
// avatar never keeps walking behind a panel.
class UIJoystick : public engine::Component {
public:
    static constexpr float TAP_THRESHOLD = 0.2f;

    engine::Ref<engine::CanvasGroup> _background; // its first child is the knob
    std::shared_ptr<InputChannel> inputChannel;
    float _pressedOpacity = 0.5f;
    float _maxRange = 50; // screen pixels
    bool _horizontalAxisEnabled = true;
    bool _verticalAxisEnabled = true;
    bool _isCenterDynamic = false;

    void SetJoystickPosition();
    void CalculateAndUpdateInput();
    void ResetJoystick();
    float EvaluateInputValue(float value) const;

    engine::Vector2 joystickValue() const { return _joystickValue; }
    engine::Vector2 neutralPosition() const { return _neutralPosition; }
    float touchTime() const { return _touchTime; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(engine::RectTransform* rect, engine::Vector2 screenPoint);
    bool PressStartsOnButton(engine::Vector2 screenPoint) const;
    void UpdateKeys();

    engine::Ref<engine::RectTransform> _knobTransform;
    engine::Vector3 _newJoystickPosition{0};
    engine::Vector2 _joystickValue{0};
    engine::Vector2 _neutralPosition{0};
    float _initialOpacity = 1;
    float _touchTime = 0;
    bool _pressed = false;        // a press that began on the joystick, not on a button
    bool _justEnabled = false;    // a finger already down when the stick came back is taken as a press
    engine::Vector2 _keyValue{0}; // what the keys pushed last frame
    engine::Subscription _activeInput;
};

} // namespace Hopper::Actors
