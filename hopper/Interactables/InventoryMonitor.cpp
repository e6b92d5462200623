/*
 * Keeps a row of icon and number entries in step with an inventory. Awake sets the icons and a
 * starting 0, enabling subscribes to the inventory's add and remove events, and both events lead
 * to Show, which rewrites the matching labels.
 */
#include "hopper/Interactables/InventoryMonitor.h"

#include "engine/core/Log.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

#include <algorithm>
#include <string>

namespace Hopper::Interactables {

void InventoryMonitor::Awake() {
    // An entry without a definition (or the reverse) would read past the other list.
    if (_monitorEntry.size() != _itemDefinitions.size())
        engine::Log::Error("InventoryMonitor has " + std::to_string(_monitorEntry.size()) + " entries for " +
                               std::to_string(_itemDefinitions.size()) +
                               " item definitions; only the pairs that exist are shown",
                           this);
    const std::size_t n = std::min(_monitorEntry.size(), _itemDefinitions.size());
    for (std::size_t i = 0; i < n; ++i)
        if (_monitorEntry[i])
            _monitorEntry[i]->Initialize(_itemDefinitions[i] ? _itemDefinitions[i]->Sprite : std::string(),
                                         "0");
}

void InventoryMonitor::OnEnable() {
    // Drops an earlier subscription first, so enabling twice can't register the handlers twice.
    OnDisable();
    Storage::Inventory* inv = _inventory.get();
    if (!inv) return;
    // Remembered apart from _inventory, so that disabling unsubscribes from the right store even
    // if _inventory has been reassigned since.
    subscribed_ = inv;
    added_ = inv->ItemAdded.Add([this](Items::Item* item, int count) { Show(item, count); });
    removed_ = inv->ItemRemoved.Add([this](Items::Item* item, int count) { Show(item, count); });
}

void InventoryMonitor::OnDisable() {
    if (Storage::Inventory* inv = subscribed_.get()) {
        inv->ItemAdded.Remove(added_);
        inv->ItemRemoved.Remove(removed_);
    }
    subscribed_.Reset();
    added_ = removed_ = {};
}

// Matches by definition pointer and doesn't stop at the first hit, so entries sharing a definition
// are all updated. Items without a definition are ignored.
void InventoryMonitor::Show(Items::Item* item, int count) {
    const Items::ItemDefinition* def = item ? item->Definition() : nullptr;
    if (!def) return;
    const std::size_t n = std::min(_monitorEntry.size(), _itemDefinitions.size());
    for (std::size_t i = 0; i < n; ++i)
        if (_itemDefinitions[i].get() == def && _monitorEntry[i])
            _monitorEntry[i]->SetText(std::to_string(count));
}

} // namespace Hopper::Interactables
