/*
 * Moves sellable items from an inventory to the selling point, at most one per Update. The first
 * match in the definition's list is removed and thrown, and Sell, supplied by the derived class,
 * runs when the jump ends.
 */
#include "hopper/Processors/Seller.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

namespace Hopper::Processors::Sellers {

void Seller::Awake() {
    if (!_camera)
        if (engine::Camera* cam = engine::Camera::main()) _camera = cam->transform();
}

void Seller::Update() {
    Storage::Inventory* inv = _inventory.get();
    const SellerDefinition* definition = Definition();
    if (!inv || inv->IsEmpty() || !definition) return;
    for (const Items::ItemDefinitionPtr& def : definition->SellableItemDefinitions) {
        Items::Item* item = nullptr;
        if (!def || !def->Sellable || !inv->Contains(def.get(), item)) continue;
        Interactables::Timer* timer = _timer.get();
        // Reached once a sellable item has been found, so the timer stands still while there is
        // nothing to sell.
        if (timer && !timer->IsCompleted()) {
            timer->Tick();
            return;
        }
        inv->Remove(item);
        // A tween still running on the item would compete with the jump.
        engine::Tweens::Kill(item->transform());
        const engine::Vector3 to = _sellingPoint ? _sellingPoint->position() : transform()->position();
        // Either object may vanish during the jump. If the seller is gone, the item returns to its
        // pool unpaid.
        engine::DOJump(item->transform(), to, definition->JumpHeight, 1, definition->JumpDuration)
            .OnComplete([self = engine::Ref<Seller>(this), ref = engine::Ref<Items::Item>(item)] {
                if (ref && self)
                    self->Sell(ref.get());
                else if (ref)
                    ref->ReleaseToPool();
            });
        if (timer) timer->SetZero();
        return;
    }
}

} // namespace Hopper::Processors::Sellers
