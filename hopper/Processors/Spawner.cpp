/*
 * Takes items from the definition's pool and adds them to the inventory, one per completed timer
 * period.
 */
#include "hopper/Processors/Spawner.h"

#include "engine/core/Transform.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

namespace Hopper::Processors::Spawners {

void Spawner::Update() {
    Storage::Inventory* inv = _inventory.get();
    const Items::ItemDefinition* def = _definition ? _definition->SpawningItem.get() : nullptr;
    // Checked before the timer, which therefore stands still while there is no room.
    if (!inv || !def || !def->Pool || !inv->CanAdd(def)) return;
    Interactables::Timer* timer = _timer.get();
    if (timer && !timer->IsCompleted()) {
        timer->Tick();
        return;
    }
    if (Items::Item* item = def->Pool->Get()) {
        item->transform()->SetPosition(transform()->position());
        item->transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
        inv->Add(item);
    }
    // Reset even when the pool returned nothing, so the next attempt waits a full period.
    if (timer) timer->SetZero();
}

} // namespace Hopper::Processors::Spawners
