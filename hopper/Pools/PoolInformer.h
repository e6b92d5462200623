#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Hopper::Pools {

// A pool's root in the current scene: idle pooled objects wait under it, and
// it tells the pool when the scene takes it (and them) away.
class PoolInformer : public engine::Component {
public:
    engine::Event<> Destroyed;
    bool wantsUpdate() const override { return false; }
    void OnDestroy() override { Destroyed.Invoke(); }
};

} // namespace Hopper::Pools
