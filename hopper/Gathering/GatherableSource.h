#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "hopper/Gathering/GatherableDefinition.h"
#include "hopper/Items/Item.h"

#include <vector>

namespace engine {
class Transform;
}

namespace Hopper::Gathering {

// A thing in the world that drops items as it is hit (a paper stack, a
// crate). Once its damage reaches the maximum it shrinks away and either
// grows back after a wait or is destroyed.
class GatherableSource : public engine::Component {
public:
    GatherableDefinitionPtr GatherableDefinition;
    engine::Ref<engine::Transform> _visualTransform;
    bool _destroyAfterGathered = false;
    std::vector<engine::Ref<Items::Item>> _instantiatedItems; // dropped, not yet collected
    int _currentHitPoint = 0;
    bool Depleted = false;
    // Raised with the source's own list of dropped items.
    engine::Event<std::vector<engine::Ref<Items::Item>>&> GatheredItemInstantiated;
    // Raised just before the source goes, while its uncollected drops are
    // still there, so whoever is owed them can collect them first.
    engine::Event<GatherableSource*> Destroying;

    void TakeHit(int amount);

    // Goes for good: whoever is owed the drops still lying here collects them
    // first; the rest go back to their pool.
    void DestroySource();

    bool wantsUpdate() const override { return false; }

private:
    void Deplete();
    engine::Tween idle_;
};

} // namespace Hopper::Gathering
