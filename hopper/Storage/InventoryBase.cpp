/*
 * Keeps the held items in order and animates them as they come and go. Add calls OnAdding before
 * the item is listed, so Count() is then the newcomer's own slot index; Remove erases first, so
 * OnRemoved sees the final order. Taking the last or a random item ends in Remove as well, so
 * detaching, activating and closing the stack happen in one place. The hooks kill an item's
 * running tweens before starting new ones, so that two moves never fight over one transform.
 */
#include "hopper/Storage/InventoryBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hopper/Helpers/HopperHelper.h"
#include "hopper/Helpers/TweenHelper.h"
#include "hopper/Items/Item.h"

#include <algorithm>
#include <limits>

namespace Hopper::Storage {

using Items::Item;

void InventoryBase::Add(Item* item) {
    if (!item) return;
    OnAdding(item);
    Items.push_back(engine::Ref<Item>(item));
}

bool InventoryBase::Remove(Item* item) {
    // Matched by identity, not by definition: another item of the same kind does not count.
    auto it = std::find_if(Items.begin(), Items.end(),
                           [item](const engine::Ref<Item>& r) { return r.get() == item; });
    if (it == Items.end()) return false;
    Items.erase(it);
    item->transform()->SetParent(nullptr, true);
    item->gameObject()->SetActive(true);
    OnRemoved(item);
    return true;
}

bool InventoryBase::TryRemoveLast(Item*& item) {
    item = nullptr;
    // Items destroyed while held (a scene change) are dropped on the way.
    while (!Items.empty() && !Items.back())
        Items.pop_back();
    if (Items.empty()) return false;
    item = Items.back().get();
    return Remove(item);
}

bool InventoryBase::TryRemoveRandom(Item*& item) {
    item = nullptr;
    // Destroyed items are dropped first, so the index drawn below lands on a live one.
    std::erase_if(Items, [](const engine::Ref<Item>& r) { return !r; });
    if (Items.empty()) return false;
    item = Items[static_cast<std::size_t>(engine::Random::Range(0, Count()))].get();
    return Remove(item);
}

bool InventoryBase::Contains(const Items::ItemDefinition* definition, Item*& item) const {
    item = nullptr;
    // Walked from the back, which makes the newest match win; destroyed entries are skipped.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it)
        if (*it && (*it)->Definition() == definition) {
            item = it->get();
            return true;
        }
    return false;
}

void InventoryVisible::OnAdding(Item* item) {
    engine::Transform* t = item->transform();
    engine::Tweens::Kill(t);
    t->SetParent(StackingPoint.get(), true);
    // The item is not listed yet: with 3 items held, Count() is 3, the index of the fourth slot.
    const engine::Vector3 slot = Helpers::HopperHelper::GetPoint(Count(), _rowColumnHeight);
    engine::DOLocalJump(t, slot, 2, 1, PickUpDuration);
    engine::DOLocalRotate(t, {0, 0, 0}, PickUpDuration);
}

void InventoryVisible::OnRemoved(Item*) {
    // Slots follow list positions. After index 1 of four items is removed, the former 2 and 3
    // slide to slots 1 and 2. A destroyed entry still in the list keeps its slot empty.
    for (int i = 0; i < Count(); ++i) {
        Item* held = Items[static_cast<std::size_t>(i)].get();
        if (!held) continue;
        engine::Tweens::Kill(held->transform());
        engine::DOLocalMove(held->transform(), Helpers::HopperHelper::GetPoint(i, _rowColumnHeight), 0.1f);
    }
}

void InventoryInvisible::OnAdding(Item* item) {
    engine::Transform* t = item->transform();
    engine::Tweens::Kill(t);
    t->SetParent(StackingPoint.get(), true);
    engine::DOLocalJump(t, {0, 0, 0}, 2, 1, PickUpDuration);
    engine::DOLocalRotate(t, {0, 0, 0}, PickUpDuration);
    // InBack swells the item slightly before it shrinks away.
    engine::DOScale(t, engine::Vector3(Helpers::TweenHelper::Tiny()), PickUpDuration)
        .SetEase(engine::Ease::InBack);
}

} // namespace Hopper::Storage
