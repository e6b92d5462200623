#pragma once

#include "engine/core/Object.h"
#include "hopper/Interactables/RowColumnHeight.h"
#include "hopper/Items/ItemDefinition.h"

#include <vector>

namespace engine {
class Transform;
}
namespace Hopper::Items {
class Item;
}

namespace Hopper::Storage {

// One store of an inventory: the items it holds, in order of adding, under
// its stacking point.
class InventoryBase {
public:
    virtual ~InventoryBase() = default;

    engine::Ref<engine::Transform> StackingPoint;
    float PickUpDuration = 0.3f;
    std::vector<engine::Ref<Items::Item>> Items;

    virtual bool IsFull() const = 0;
    int Count() const { return static_cast<int>(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }

    void Add(Items::Item* item);
    // Out of the list, loose in the world and active; false when not held.
    bool Remove(Items::Item* item);
    bool TryRemoveLast(Items::Item*& item);
    bool TryRemoveRandom(Items::Item*& item);
    // The most recently added item of the definition.
    bool Contains(const Items::ItemDefinition* definition, Items::Item*& item) const;

protected:
    // Runs before the item joins the list.
    virtual void OnAdding(Items::Item* item) = 0;
    // Runs after the item left the list.
    virtual void OnRemoved(Items::Item* /*item*/) {}
};

// Items stacked in sight on a row x column x height grid.
class InventoryVisible final : public InventoryBase {
public:
    Interactables::RowColumnHeight _rowColumnHeight;
    bool IsFull() const override { return Count() >= _rowColumnHeight.GetCapacity(); }

protected:
    void OnAdding(Items::Item* item) override;
    // The stack closes the gap: each item slides to its new slot over 0.1 s.
    void OnRemoved(Items::Item* item) override;
};

// Items swallowed into the stacking point, tiny and out of sight, only counted.
class InventoryInvisible final : public InventoryBase {
public:
    int _capacity = 10;
    bool IsFull() const override { return Count() >= _capacity; }

protected:
    void OnAdding(Items::Item* item) override;
};

} // namespace Hopper::Storage
