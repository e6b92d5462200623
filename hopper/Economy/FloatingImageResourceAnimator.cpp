/*
 * Launches an income icon towards the registered HUD icon, or pays straight away when there is no
 * target, pool or entity. Once Initialize has run, the entity owns the debt, and the move's
 * completion callback makes it pay. The caller gets the flying entity, or null if the amount was
 * paid directly.
 */
#include "hopper/Economy/FloatingImageResourceAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "hopper/Economy/ResourceTargetImage.h"
#include "hopper/Helpers/UIUtil.h"

#include <cmath>

namespace Hopper::Economy {

AnimatedResourceEntity* FloatingImageResourceAnimator::Play(engine::Vector2 screenSpacePosition,
                                                            int resourceAmount) {
    Hopper::Economy::ResourceTargetImage* target = ResourceTargetImage.get();
    AnimatedResourceEntity* entity =
        target && animatedResourceEntityPool ? animatedResourceEntityPool->Get() : nullptr;
    if (!entity) {
        // Nowhere to fly to: the income is not held back for a missing icon.
        if (_resource) _resource->SetRuntimeValue(_resource->RuntimeValue() + resourceAmount);
        return nullptr;
    }
    // Must come before localPosition is read below: it reparents the icon and places it at the
    // start point, and the offset is added to that position.
    entity->Initialize(_resource, resourceAmount, target, animatedResourceEntityPool, screenSpacePosition);
    engine::Transform* t = entity->transform();
    // A random point of a circle of radius 100 screen units around the start.
    const float angle = engine::Random::Range(0.0f, 2 * 3.14159265f);
    // The distance is fixed and only the direction varies: angle 0 gives (100, 0), a quarter turn
    // gives (0, 100). The offset is in screen units, so it is converted to the parent's units when
    // a RectTransform is present.
    const engine::Vector2 offset(100 * std::cos(angle), 100 * std::sin(angle));
    engine::Vector2 local = offset;
    if (auto* rect = entity->GetComponent<engine::RectTransform>())
        local = rect->ScreenDeltaToAnchored(offset);
    const engine::Vector3 to = t->localPosition() + engine::Vector3(local, 0);
    Helpers::UIUtil::MoveUI(t, to, _visualizationDuration,
                            [ref = engine::Ref<AnimatedResourceEntity>(entity)] {
                                // The icon may be destroyed before the move ends, so the callback
                                // holds a Ref and does nothing once it is empty.
                                if (ref) ref->OnMoveSequenceEnded();
                            });
    return entity;
}

} // namespace Hopper::Economy
