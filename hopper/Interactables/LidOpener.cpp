#include "hopper/Interactables/LidOpener.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Hopper::Interactables {

void LidOpener::OnTriggerEnter(engine::Collider& other) {
    if (presence_.Enter(other)) Swing(90);
}

void LidOpener::OnTriggerExit(engine::Collider& other) {
    if (presence_.Leave(other)) Swing(0);
}

void LidOpener::Swing(float degrees) {
    engine::Transform* lid = _lidTransform.get();
    if (!lid) return;
    engine::Tweens::Kill(lid); // one swing at a time: a new one starts from where the lid is
    engine::DOLocalRotate(lid, {degrees, 0, 0}, 0.5f);
}

} // namespace Hopper::Interactables
