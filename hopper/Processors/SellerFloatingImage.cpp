/*
 * Completes a sale by recycling the item, counting it and playing the income animation from the
 * landing spot's screen position.
 */
#include "hopper/Processors/SellerFloatingImage.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "hopper/Items/Item.h"

namespace Hopper::Processors::Sellers {

void SellerFloatingImage::Sell(Items::Item* item) {
    if (!item) return;
    const Items::ItemDefinition* def = item->Definition();
    const int value = def ? def->SellValue : 0;
    // Read before the release, which may reparent the item under its pool's root.
    const engine::Vector3 landed = item->transform()->position();
    item->ReleaseToPool();
    ++sold_;
    ItemSold.Invoke(def, value);
    // Without an animator the sale is still counted and announced.
    if (!_definition || !_definition->FloatingImageResourceAnimator) return;
    engine::Vector2 screen(0);
    if (engine::Camera* cam = _camera ? _camera->GetComponent<engine::Camera>() : engine::Camera::main())
        screen = engine::Vector2(cam->WorldToScreenPoint(landed));
    _definition->FloatingImageResourceAnimator->Play(screen, value);
}

} // namespace Hopper::Processors::Sellers
