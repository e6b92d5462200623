#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hopper/Interactables/MonitorEntrySpriteText.h"
#include "hopper/Items/ItemDefinition.h"

#include <vector>

namespace Hopper::Items {
class Item;
}
namespace Hopper::Storage {
class Inventory;
}

namespace Hopper::Interactables {

// Shows a station's stock: entry i shows definition i's icon and, after
// every add or remove of such an item, the new size of the store that changed.
class InventoryMonitor : public engine::Component {
public:
    engine::Ref<Storage::Inventory> _inventory;
    std::vector<engine::Ref<MonitorEntrySpriteText>> _monitorEntry;
    std::vector<Items::ItemDefinitionPtr> _itemDefinitions;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    void Show(Items::Item* item, int count);

    engine::Ref<Storage::Inventory> subscribed_;
    engine::Event<Items::Item*, int>::Token added_{};
    engine::Event<Items::Item*, int>::Token removed_{};
};

} // namespace Hopper::Interactables
