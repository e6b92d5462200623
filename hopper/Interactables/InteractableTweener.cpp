/*
 * Runs two endless relative tweens on the object's transform, built on first enable, paused on
 * disable and resumed on the next enable.
 */
#include "hopper/Interactables/InteractableTweener.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Hopper::Interactables {

void InteractableTweener::OnEnable() {
    // Resuming keeps the bob around its first position. A new relative move would start from
    // wherever the pause left the object.
    if (_moveTween.IsActive() && _rotateTween.IsActive()) {
        _moveTween.Play();
        _rotateTween.Play();
        return;
    }
    engine::Transform* t = transform();
    _rotateTween = engine::DORotate(t, {0, 360, 0}, 2, engine::RotateMode::FastBeyond360)
                       .SetRelative()
                       .SetLoops(-1, engine::LoopType::Restart)
                       .SetEase(_tweenRotateEase)
                       .SetAutoKill(false);
    // Yoyo plays the 1 s rise backwards, so the loop has no jump.
    _moveTween = engine::DOMove(t, {0, 1, 0}, 1)
                     .SetRelative()
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetEase(_tweenMoveEase)
                     .SetAutoKill(false);
}

void InteractableTweener::OnDisable() {
    engine::Tweens::Pause(transform());
}

} // namespace Hopper::Interactables
