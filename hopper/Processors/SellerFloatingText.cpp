#include "hopper/Processors/SellerFloatingText.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

namespace Hopper::Processors::Sellers {

void SellerFloatingText::Awake() {
    if (!_camera)
        if (engine::Camera* cam = engine::Camera::main()) _camera = cam->transform();
}

void SellerFloatingText::Update() {
    Storage::Inventory* inv = _inventory.get();
    if (!inv || inv->IsEmpty() || !_definition) return;
    for (const Items::ItemDefinitionPtr& def : _definition->SellableItemDefinitions) {
        Items::Item* item = nullptr;
        // Only what may be sold is sold, whatever the list says.
        if (!def || !def->Sellable || !inv->Contains(def.get(), item)) continue;
        Interactables::Timer* timer = _timer.get();
        if (timer && !timer->IsCompleted()) {
            timer->Tick();
            return;
        }
        inv->Remove(item);
        engine::Tweens::Kill(item->transform());
        const engine::Vector3 to = _sellingPoint ? _sellingPoint->position() : transform()->position();
        engine::DOJump(item->transform(), to, _definition->JumpHeight, 1, _definition->JumpDuration)
            .OnComplete([self = engine::Ref<SellerFloatingText>(this), ref = engine::Ref<Items::Item>(item)] {
                if (ref && self)
                    self->Sell(ref.get());
                else if (ref)
                    ref->ReleaseToPool();
            });
        if (timer) timer->SetZero();
        return;
    }
}

void SellerFloatingText::Sell(Items::Item* item) {
    if (!item) return;
    const int value = item->Definition() ? item->Definition()->SellValue : 0;
    item->ReleaseToPool();
    ++sold_;
    if (_definition && _definition->IncomeResource)
        _definition->IncomeResource->SetRuntimeValue(_definition->IncomeResource->RuntimeValue() + value);
    if (_definition && _definition->FloatingTextResourceAnimator)
        _definition->FloatingTextResourceAnimator->Play(transform(), _camera.get(), value);
}

} // namespace Hopper::Processors::Sellers
