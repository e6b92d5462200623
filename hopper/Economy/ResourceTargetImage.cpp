/*
 * Registers the HUD icon with its animator while enabled and replays one stored punch tween for
 * each arrival. Awake has to build the tween before PlayFeedback can restart it.
 */
#include "hopper/Economy/ResourceTargetImage.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "hopper/Economy/FloatingImageResourceAnimator.h"

namespace Hopper::Economy {

void ResourceTargetImage::Awake() {
    if (!_resourceImageScalable) _resourceImageScalable = transform();
    // Made once, paused and kept, so every arrival restarts the same punch.
    _tween = engine::DOPunchScale(_resourceImageScalable.get(), engine::Vector3(0.7f), 0.3f, 10, 0)
                 .SetAutoKill(false);
    // Without the pause the punch would play as soon as it is created, before any income arrives.
    _tween.Pause();
}

void ResourceTargetImage::PlayFeedback() {
    _tween.Restart();
}

void ResourceTargetImage::OnEnable() {
    if (floatingImageResourceAnimator) floatingImageResourceAnimator->ResourceTargetImage = this;
}

void ResourceTargetImage::OnDisable() {
    // Another icon may have registered since; if B is enabled before A is disabled, A must leave
    // B's registration in place.
    if (floatingImageResourceAnimator && floatingImageResourceAnimator->ResourceTargetImage.get() == this)
        floatingImageResourceAnimator->ResourceTargetImage.Reset();
}

} // namespace Hopper::Economy
