#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "hopper/Items/ItemDefinition.h"

namespace Hopper::Items {

// One item in the world: a pooled object of a definition. It remembers its
// scale at creation, so a shrunk item comes back from the pool whole.
class Item : public engine::Component {
public:
    ItemDefinitionPtr _definition;
    engine::Vector3 _defaultLocalScale{1};

    const ItemDefinition* Definition() const { return _definition.get(); }

    // Whole again, its tweens stopped, back to its definition's pool (or
    // destroyed when it has none).
    void ReleaseToPool();

    void Awake() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace Hopper::Items
