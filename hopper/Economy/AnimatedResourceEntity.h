#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Pools/ObjectPool.h"

#include <memory>

namespace Hopper::Economy {

class AnimatedResourceEntity;
class ResourceTargetImage;
using AnimatedResourceEntityPool = Pools::ObjectPool<AnimatedResourceEntity>;

// One flying income icon: it carries its amount to the HUD icon and pays it
// into the variable when it arrives. An icon taken away on the way (its HUD
// hidden, the scene gone) still pays, so no income is ever lost in flight.
class AnimatedResourceEntity : public engine::Component {
public:
    std::shared_ptr<Data::IntVariable> _intVariable;
    std::weak_ptr<AnimatedResourceEntityPool> _animatedResourceEntityPool;
    engine::Ref<ResourceTargetImage> _resourceTargetImage;
    int _resourceAmount = 0;

    // Remembers what to pay and where to fly; parented to the target icon, at
    // the screen point, scale 0.
    void Initialize(const std::shared_ptr<Data::IntVariable>& var, int resourceAmount,
                    ResourceTargetImage* targetImage,
                    const std::shared_ptr<AnimatedResourceEntityPool>& entityPool,
                    engine::Vector2 startingPosition);
    // Arrived: pays, whole again, back to the pool, the icon punches.
    void OnMoveSequenceEnded();
    // Still owes its amount.
    bool pending() const { return pending_; }

    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    void Pay();
    bool pending_ = false;
};

} // namespace Hopper::Economy
