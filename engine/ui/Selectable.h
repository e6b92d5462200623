#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

enum class SelectionState { Normal, Pressed, Disabled };

// Tints by state. The renderer multiplies the target graphic's colour by
// the tint of the current state (times colorMultiplier).
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
};

// Base of the controls that react to the pointer (buttons, sliders, toggles).
// Pressed between a pointer down and up that began on it, while it is
// interactable; not interactable when switched off, inactive, disabled or
// under a CanvasGroup with interactable false.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // The graphic tinted by state; defaults to the Graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    bool isPressed() const { return pressed_ && IsInteractable(); }
    SelectionState currentSelectionState() const;
    // The colour the target graphic is multiplied by now (white without tinting).
    Color tintColor() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
};

} // namespace engine
