#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hopper/Items/ItemDefinition.h"

namespace Hopper::Storage {
class Inventory;
}
namespace Hopper::Interactables {
class Timer;
}

namespace Hopper::Processors::Spawners {

struct SpawnerDefinition {
    Items::ItemDefinitionPtr SpawningItem;
};

// Makes one item per timer period into its inventory while there is room
// in the store the item belongs to.
class Spawner : public engine::Component {
public:
    std::shared_ptr<const SpawnerDefinition> _definition;
    engine::Ref<Storage::Inventory> _inventory;
    engine::Ref<Interactables::Timer> _timer;
    void Update() override;
};

} // namespace Hopper::Processors::Spawners
