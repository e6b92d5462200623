#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "hopper/Interactables/IInteractor.h"
#include "hopper/Storage/InventoryBase.h"

namespace Hopper::Storage {

// The items an actor or a station holds: a visible grid and a hidden store.
// An item goes to the one its definition's Visible flag names; every add and
// remove is announced with the new count of the store that changed.
class Inventory : public engine::Component {
public:
    InventoryInvisible _inventoryInvisible;
    InventoryVisible _inventoryVisible;
    engine::Event<Items::Item*, int> ItemAdded;
    engine::Event<Items::Item*, int> ItemRemoved;

    // May items move to or from this inventory now?
    bool Interactable() const;
    // Who holds it; by default the first interactor on this object, else always open.
    void SetInteractor(const Interactables::IInteractor* interactor) { _interactor = interactor; }

    bool IsEmpty() const { return _inventoryVisible.IsEmpty() && _inventoryInvisible.IsEmpty(); }
    bool IsFull() const { return _inventoryVisible.IsFull() && _inventoryInvisible.IsFull(); }
    bool IsVisibleEmpty() const { return _inventoryVisible.IsEmpty(); }
    bool IsInvisibleEmpty() const { return _inventoryInvisible.IsEmpty(); }
    bool IsVisibleFull() const { return _inventoryVisible.IsFull(); }
    bool IsInvisibleFull() const { return _inventoryInvisible.IsFull(); }

    bool Contains(const Items::ItemDefinition* definition, Items::Item*& item) const;
    void SetVisibleCapacity(const Interactables::RowColumnHeight& grid) {
        _inventoryVisible._rowColumnHeight = grid;
    }
    void SetInvisibleCapacity(int capacity) { _inventoryInvisible._capacity = capacity; }

    // Adding does not test capacity: callers ask CanAdd (or the full flags) first.
    void Add(Items::Item* item);
    void AddVisible(Items::Item* item);
    void AddInvisible(Items::Item* item);
    bool CanAdd(const Items::ItemDefinition* definition) const;
    void Remove(Items::Item* item);
    // The most recently added item of the definition, from the store its
    // definition names.
    bool TryRemove(const Items::ItemDefinition* definition, Items::Item*& item);
    bool TryRemoveLastVisibleItem(Items::Item*& item);
    bool TryRemoveLastInvisibleItem(Items::Item*& item);
    // These take a random item without announcing it.
    bool TryRemoveRandomVisibleItem(Items::Item*& item) { return _inventoryVisible.TryRemoveRandom(item); }
    bool TryRemoveRandomInvisibleItem(Items::Item*& item) {
        return _inventoryInvisible.TryRemoveRandom(item);
    }
    bool TryRemoveRandomItem(Items::Item*& item);

    void Awake() override;
    bool wantsUpdate() const override { return false; }

private:
    InventoryBase& StoreFor(const Items::ItemDefinition* definition);
    const InventoryBase& StoreFor(const Items::ItemDefinition* definition) const;

    const Interactables::IInteractor* _interactor = nullptr;
    Interactables::AlwaysEnableInteraction _always;
};

// Keeps each definition's counter variable equal to the items of it held
// here: +1 on every add, -1 on every announced remove.
class InventoryRegisterer : public engine::Component {
public:
    engine::Ref<Inventory> _inventory;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Event<Items::Item*, int>::Token added_{};
    engine::Event<Items::Item*, int>::Token removed_{};
    engine::Ref<Inventory> subscribed_;
};

// Gives its inventory one item at start.
class FeedInventoryOneTime : public engine::Component {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<Items::Item> _item;
    void Start() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace Hopper::Storage
