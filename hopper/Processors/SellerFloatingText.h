#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Economy/FloatingTextResourceAnimator.h"
#include "hopper/Items/ItemDefinition.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
}
namespace Hopper::Storage {
class Inventory;
}
namespace Hopper::Interactables {
class Timer;
}

namespace Hopper::Processors::Sellers {

struct SellerFloatingTextDefinition {
    std::shared_ptr<Data::IntVariable> IncomeResource; // the money
    std::shared_ptr<Economy::FloatingTextResourceAnimator> FloatingTextResourceAnimator;
    std::vector<Items::ItemDefinitionPtr> SellableItemDefinitions; // in priority order
    float JumpHeight = 1;
    float JumpDuration = 0.4f;
};

// Sells from an inventory one item per timer period, in the definition's
// priority order: the item is thrown to the selling point and, when it lands,
// goes back to its pool, its value is paid into the money and a number rises.
class SellerFloatingText : public engine::Component {
public:
    std::shared_ptr<const SellerFloatingTextDefinition> _definition;
    engine::Ref<Storage::Inventory> _inventory;
    engine::Ref<engine::Transform> _sellingPoint;
    engine::Ref<Interactables::Timer> _timer;
    engine::Ref<engine::Transform> _camera;

    void Sell(Items::Item* item);
    int sold() const { return sold_; }

    void Awake() override;
    void Update() override;

private:
    int sold_ = 0;
};

} // namespace Hopper::Processors::Sellers
