#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine

// A panel that pops in from a small start pose when shown (the admission
// rules) and shrinks back and closes its parent on HideAndDisable; its
// tap-to-continue hint and button appear once it is in place.
class UIAnimate : public engine::Component {
public:
    engine::Ref<engine::RectTransform> startTransform, endTransform;
    engine::Ref<engine::GameObject> tapToPlay;
    engine::Ref<engine::GameObject> targetButton;
    engine::Ref<engine::Button> ruleButton;
    float duration = 0.5f;
    engine::Ease easeIn = engine::Ease::Linear;
    engine::Ease easeOut = engine::Ease::Linear;

    void HideAndDisable();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RuleTakesTouches(bool on);
    engine::Ref<engine::RectTransform> rectTransform;
};
