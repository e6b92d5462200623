#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Economy/AnimatedResourceEntity.h"

#include <memory>

namespace Hopper::Economy {

class ResourceTargetImage;

// Income shown as an icon flying from a screen point into the HUD's money
// icon: the amount is paid into the resource when the icon arrives,
// 1.3 x _visualizationDuration later.
class FloatingImageResourceAnimator : public engine::Object {
public:
    std::shared_ptr<AnimatedResourceEntityPool> animatedResourceEntityPool;
    std::shared_ptr<Data::IntVariable> _resource;
    float _visualizationDuration = 0.6f;
    // The HUD icon registered now (it registers itself while enabled).
    engine::Ref<Hopper::Economy::ResourceTargetImage> ResourceTargetImage;

    // Flies an icon from the screen point with the amount. With no HUD icon
    // registered (or no icon to fly) the amount is paid at once.
    AnimatedResourceEntity* Play(engine::Vector2 screenSpacePosition, int resourceAmount);
};

} // namespace Hopper::Economy
