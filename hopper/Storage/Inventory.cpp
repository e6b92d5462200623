/*
 * Routes items between a visible and a hidden store and tells listeners about adds and, apart from
 * random picks, removals. The definition's Visible flag chooses the store for Add, lookups and
 * removal by definition, while the other calls name their store directly. Events fire after the
 * store has changed, so the count they carry is already the new one. The registerer listens to
 * these events to move a definition's counter, and so depends on a removal being announced exactly
 * when an item really left.
 */
#include "hopper/Storage/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "hopper/Items/Item.h"

namespace Hopper::Storage {

using Items::Item;

void Inventory::Awake() {
    // An interactor set before Awake is kept; the lookup only fills a gap.
    if (!_interactor) _interactor = GetComponent<Interactables::IInteractor>();
}

bool Inventory::Interactable() const {
    return (_interactor ? _interactor : &_always)->Interactable();
}

InventoryBase& Inventory::StoreFor(const Items::ItemDefinition* definition) {
    // A null definition falls through to the visible store, as does an item without a definition
    // in Add.
    if (definition && !definition->Visible) return _inventoryInvisible;
    return _inventoryVisible;
}

const InventoryBase& Inventory::StoreFor(const Items::ItemDefinition* definition) const {
    if (definition && !definition->Visible) return _inventoryInvisible;
    return _inventoryVisible;
}

bool Inventory::Contains(const Items::ItemDefinition* definition, Item*& item) const {
    return StoreFor(definition).Contains(definition, item);
}

void Inventory::Add(Item* item) {
    if (!item) return;
    if (item->Definition() && !item->Definition()->Visible)
        AddInvisible(item);
    else
        AddVisible(item);
}

void Inventory::AddVisible(Item* item) {
    if (!item) return;
    _inventoryVisible.Add(item);
    ItemAdded.Invoke(item, _inventoryVisible.Count());
}

void Inventory::AddInvisible(Item* item) {
    if (!item) return;
    _inventoryInvisible.Add(item);
    ItemAdded.Invoke(item, _inventoryInvisible.Count());
}

bool Inventory::CanAdd(const Items::ItemDefinition* definition) const {
    // Only the store this definition uses is asked, so a full visible grid does not block a hidden
    // item.
    return !StoreFor(definition).IsFull();
}

void Inventory::Remove(Item* item) {
    if (!item) return;
    InventoryBase& store = StoreFor(item->Definition());
    // Only an item really held is announced, so a counter never goes below what is held.
    if (store.Remove(item)) ItemRemoved.Invoke(item, store.Count());
}

bool Inventory::TryRemove(const Items::ItemDefinition* definition, Item*& item) {
    // On failure Contains has already set item to null, so the caller gets no stale pointer.
    if (!Contains(definition, item)) return false;
    Remove(item);
    return true;
}

bool Inventory::TryRemoveLastVisibleItem(Item*& item) {
    if (!_inventoryVisible.TryRemoveLast(item)) return false;
    // The store has already let the item go, so calling Remove here would find nothing and
    // announce nothing; the event is raised directly.
    ItemRemoved.Invoke(item, _inventoryVisible.Count());
    return true;
}

bool Inventory::TryRemoveLastInvisibleItem(Item*& item) {
    if (!_inventoryInvisible.TryRemoveLast(item)) return false;
    ItemRemoved.Invoke(item, _inventoryInvisible.Count());
    return true;
}

bool Inventory::TryRemoveRandomItem(Item*& item) {
    item = nullptr;
    const bool visible = !_inventoryVisible.IsEmpty(), invisible = !_inventoryInvisible.IsEmpty();
    if (!visible && !invisible) return false;
    // With both stores filled the choice is between stores, not items: 9 visible and 1 hidden
    // still give the hidden one about half the time. With one store filled, the flag simply points
    // at it.
    const bool fromInvisible = visible && invisible ? engine::Random::value() > 0.5f : invisible;
    return fromInvisible ? _inventoryInvisible.TryRemoveRandom(item)
                         : _inventoryVisible.TryRemoveRandom(item);
}

void InventoryRegisterer::OnEnable() {
    Inventory* inv = _inventory.get();
    if (!inv) return;
    // Remembered so that OnDisable unsubscribes from this same inventory even if _inventory is
    // pointed elsewhere in between.
    subscribed_ = inv;
    added_ = inv->ItemAdded.Add([](Item* item, int) {
        if (item && item->Definition() && item->Definition()->Variable)
            item->Definition()->Variable->SetRuntimeValue(item->Definition()->Variable->RuntimeValue() + 1);
    });
    removed_ = inv->ItemRemoved.Add([](Item* item, int) {
        if (item && item->Definition() && item->Definition()->Variable)
            item->Definition()->Variable->SetRuntimeValue(item->Definition()->Variable->RuntimeValue() - 1);
    });
}

void InventoryRegisterer::OnDisable() {
    if (Inventory* inv = subscribed_.get()) {
        inv->ItemAdded.Remove(added_);
        inv->ItemRemoved.Remove(removed_);
    }
    subscribed_.Reset();
}

void FeedInventoryOneTime::Start() {
    if (_inventory && _item) _inventory->Add(_item.get());
}

} // namespace Hopper::Storage
