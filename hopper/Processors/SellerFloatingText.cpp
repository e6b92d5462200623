/*
 * Completes a sale by recycling the item, counting it and adding its value to the income at once.
 */
#include "hopper/Processors/SellerFloatingText.h"

#include "hopper/Items/Item.h"

namespace Hopper::Processors::Sellers {

void SellerFloatingText::Sell(Items::Item* item) {
    if (!item) return;
    const Items::ItemDefinition* def = item->Definition();
    const int value = def ? def->SellValue : 0;
    item->ReleaseToPool();
    ++sold_;
    // Raised before the income is added. A total of 40 and a value of 5 then give 45.
    ItemSold.Invoke(def, value);
    if (_definition && _definition->IncomeResource)
        _definition->IncomeResource->SetRuntimeValue(_definition->IncomeResource->RuntimeValue() + value);
    if (_definition && _definition->FloatingTextResourceAnimator)
        _definition->FloatingTextResourceAnimator->Play(transform(), _camera.get(), value);
}

} // namespace Hopper::Processors::Sellers
