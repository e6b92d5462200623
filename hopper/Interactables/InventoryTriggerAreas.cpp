/*
 * Moves items between a station and the inventories standing in its trigger volume. Trigger
 * callbacks turn colliders into inventories and record them as visitors, and Update then calls
 * Trade for the live ones. The collector takes items from a visitor by quota, while the feeder
 * gives station items away. Both wait on an optional timer, which is set to zero after a
 * successful trade.
 */
#include "hopper/Interactables/InventoryTriggerAreas.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

#include <algorithm>

namespace Hopper::Interactables {

namespace {
// Searches upwards too, so a collider on a child object still finds its owner's inventory.
Storage::Inventory* InventoryOf(engine::Collider& other) {
    return other.gameObject()->GetComponentInParent<Storage::Inventory>();
}
} // namespace

bool TradingVisitors::Enter(Storage::Inventory* inventory) {
    if (!inventory || Inside(inventory)) return false;
    visitors_.push_back(engine::Ref<Storage::Inventory>(inventory));
    return true;
}

bool TradingVisitors::Leave(Storage::Inventory* inventory) {
    const auto before = visitors_.size();
    std::erase_if(visitors_, [inventory](const auto& r) { return !r || r.get() == inventory; });
    return visitors_.size() != before;
}

// Returns the member list itself, which Enter and Leave change, so copy it before running code
// that may call them.
const std::vector<engine::Ref<Storage::Inventory>>& TradingVisitors::Live() {
    std::erase_if(visitors_, [](const auto& r) { return !r; });
    return visitors_;
}

bool TradingVisitors::Inside(const Storage::Inventory* inventory) const {
    return std::any_of(visitors_.begin(), visitors_.end(),
                       [inventory](const auto& r) { return r.get() == inventory; });
}

void TradingArea::OnTriggerEnter(engine::Collider& other) {
    Enter(InventoryOf(other));
}

void TradingArea::OnTriggerExit(engine::Collider& other) {
    if (Storage::Inventory* inv = InventoryOf(other)) Leave(inv);
}

void TradingArea::Update() {
    // A copy: a trade may end a visit.
    for (const auto& visitor : std::vector<engine::Ref<Storage::Inventory>>(visitors_.Live()))
        if (visitor) Trade(*visitor);
}

// ---- collector ----------------------------------------------------------------

void InventoryCollectorTriggerArea::Awake() {
    _currentItemsToCollect = _itemsToCollect;
}

void InventoryCollectorTriggerArea::Leave(Storage::Inventory* visitor) {
    if (visitors_.Leave(visitor) && _collectingIntervalTimer) _collectingIntervalTimer->SetZero();
}
void InventoryCollectorTriggerArea::Trade(Storage::Inventory& visitor) {
    // Quotas set after creation start a fresh cycle.
    if (_currentItemsToCollect.size() != _itemsToCollect.size()) _currentItemsToCollect = _itemsToCollect;
    Storage::Inventory* output = _outputInventory.get();
    // These tests come before the timer, so it doesn't advance while the visitor is moving or the
    // output is full.
    if (_itemsToCollect.empty() || !output || !visitor.Interactable() || output->IsVisibleFull()) return;
    Timer* timer = _collectingIntervalTimer.get();
    if (timer && !timer->IsCompleted()) {
        timer->Tick();
        return;
    }
    // Takes the first entry in list order that can be traded. With quotas A 2 and B 1 and a
    // visitor carrying plenty of both, the trades go A, A, B, and then the quotas refill.
    for (std::size_t i = 0; i < _itemsToCollect.size(); ++i) {
        const auto& wanted = _itemsToCollect[i];
        auto& left = _currentItemsToCollect[i];
        // Only limited entries can run out. One with a wanted count below 1 is never skipped here,
        // and its remaining count just goes negative.
        if (wanted.Count >= 1 && left.Count <= 0) continue;
        Items::Item* item = nullptr;
        if (!visitor.Contains(wanted.ItemDefinition.get(), item)) continue;
        // Never past the output's room (its hidden store has a capacity too).
        if (!output->CanAdd(wanted.ItemDefinition.get())) continue;
        --left.Count;
        visitor.Remove(item);
        output->Add(item);
        // One item per completed period. If nothing could be taken the timer stays completed, so a
        // later match trades without a new wait.
        if (timer) timer->SetZero();
        break;
    }
    // Unlimited entries already count as used up, so only the limited ones hold a cycle open.
    if (std::all_of(_currentItemsToCollect.begin(), _currentItemsToCollect.end(),
                    [](const auto& q) { return q.Count < 1; }))
        _currentItemsToCollect = _itemsToCollect;
}

// ---- feeder -------------------------------------------------------------------

void InventoryFeederTriggerArea::Trade(Storage::Inventory& visitor) {
    Storage::Inventory* station = _inventory.get();
    if (!station || !visitor.Interactable() || station->IsEmpty()) return;
    Timer* timer = _timer.get();
    if (timer && !timer->IsCompleted()) {
        timer->Tick();
        return;
    }
    Items::Item* item = nullptr;
    if (!visitor.IsVisibleFull()) station->TryRemoveLastVisibleItem(item);
    // Reached with no item when the visitor's visible grid is full or the station gave no visible
    // item.
    if (!item && !visitor.IsInvisibleFull()) station->TryRemoveLastInvisibleItem(item);
    if (!item) return;
    visitor.Add(item);
    if (timer) timer->SetZero();
}

} // namespace Hopper::Interactables
