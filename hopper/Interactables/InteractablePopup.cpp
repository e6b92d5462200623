/*
 * Scales a sign's canvas up when the avatar arrives and down when it leaves. The trigger callbacks
 * pass colliders to the presence tracker, and only its first-in and last-out answers reach Show
 * and Hide. The look-at constraint is active only between those two.
 */
#include "hopper/Interactables/InteractablePopup.h"

#include "engine/anim/LookAtConstraint.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hopper/Helpers/TweenHelper.h"

namespace Hopper::Interactables {

void InteractablePopup::Awake() {
    if (_lookAtConstraint)
        if (engine::Camera* cam = engine::Camera::main()) _lookAtConstraint->AddSource(cam->transform(), 1);
}

void InteractablePopup::OnTriggerEnter(engine::Collider& other) {
    if (presence_.Enter(other)) Show();
}

void InteractablePopup::OnTriggerExit(engine::Collider& other) {
    if (presence_.Leave(other)) Hide();
}

void InteractablePopup::Show() {
    if (_lookAtConstraint) _lookAtConstraint->constraintActive = true;
    engine::GameObject* canvas = _canvas.get();
    if (!canvas) return;
    canvas->SetActive(true);
    // Stops a hide still in progress, whose completion would otherwise switch off the canvas just
    // shown.
    engine::Tweens::Kill(canvas->transform());
    engine::DOScale(canvas->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack, 2);
}

void InteractablePopup::Hide() {
    if (_lookAtConstraint) _lookAtConstraint->constraintActive = false;
    engine::GameObject* canvas = _canvas.get();
    if (!canvas) return;
    engine::Tweens::Kill(canvas->transform());
    // The canvas is switched off only once it has shrunk. The callback holds a Ref because the
    // canvas may be destroyed before then.
    engine::DOScale(canvas->transform(), Helpers::TweenHelper::Tiny(), 0.2f)
        .OnComplete([ref = engine::Ref<engine::GameObject>(canvas)] {
            if (ref) ref->SetActive(false);
        });
}

} // namespace Hopper::Interactables
