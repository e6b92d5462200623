#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hopper/Items/ItemDefinition.h"

#include <vector>

namespace Hopper::Storage {
class Inventory;
}

namespace Hopper::Interactables {

class Timer;

// The visitors standing on a trading area: one trade a frame each, as long
// as they stay (one per inventory, however many of its colliders touch).
class TradingVisitors {
public:
    // False when the inventory was already inside.
    bool Enter(Storage::Inventory* inventory);
    // False when it was not inside.
    bool Leave(Storage::Inventory* inventory);
    // The live visitors (ones destroyed while inside are dropped).
    const std::vector<engine::Ref<Storage::Inventory>>& Live();
    bool Inside(const Storage::Inventory* inventory) const;

private:
    std::vector<engine::Ref<Storage::Inventory>> visitors_;
};

// A station's trigger volume that trades with each visiting inventory once a frame.
class TradingArea : public engine::Component {
public:
    virtual void Enter(Storage::Inventory* visitor) { visitors_.Enter(visitor); }
    virtual void Leave(Storage::Inventory* visitor) { visitors_.Leave(visitor); }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    virtual void Trade(Storage::Inventory& visitor) = 0;
    TradingVisitors visitors_;
};

// Takes items from a standing visitor into the station's output inventory,
// one per timer period, following a quota list: per cycle, Count of each
// definition (a count below 1: no limit); when every quota is used up the
// cycle starts again.
class InventoryCollectorTriggerArea : public TradingArea {
public:
    std::vector<Items::ItemDefinitionCountPair> _itemsToCollect;
    engine::Ref<Timer> _collectingIntervalTimer;
    engine::Ref<Storage::Inventory> _outputInventory;

    // Quotas left in this cycle.
    const std::vector<Items::ItemDefinitionCountPair>& currentItemsToCollect() const {
        return _currentItemsToCollect;
    }
    // Leaving sets the collector's timer back to zero.
    void Leave(Storage::Inventory* visitor) override;
    void Awake() override;

protected:
    void Trade(Storage::Inventory& visitor) override;

private:
    std::vector<Items::ItemDefinitionCountPair> _currentItemsToCollect;
};

// Hands the station's items to a standing visitor, one per timer period:
// visible items while the visitor's grid has room, else hidden ones.
class InventoryFeederTriggerArea : public TradingArea {
public:
    engine::Ref<Storage::Inventory> _inventory;
    engine::Ref<Timer> _timer;

protected:
    void Trade(Storage::Inventory& visitor) override;
};

} // namespace Hopper::Interactables
