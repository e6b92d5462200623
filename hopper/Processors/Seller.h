#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hopper/Items/ItemDefinition.h"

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

// What every seller is told: which definitions it sells, in priority order,
// and how an item is thrown to the selling point.
struct SellerDefinition {
    std::vector<Items::ItemDefinitionPtr> SellableItemDefinitions;
    float JumpHeight = 1;
    float JumpDuration = 0.4f;
};

// A selling station: one item per timer period, the first definition of the
// priority list the inventory holds, thrown to the selling point; when it
// lands the seller's kind pays for it (Sell). A definition not marked
// Sellable is never sold, whatever the list says.
class Seller : public engine::Component {
public:
    engine::Ref<Storage::Inventory> _inventory;
    engine::Ref<engine::Transform> _sellingPoint;
    engine::Ref<Interactables::Timer> _timer;
    engine::Ref<engine::Transform> _camera; // the main camera's when not set

    // Pays for one landed item (and gives it back to its pool).
    virtual void Sell(Items::Item* item) = 0;
    int sold() const { return sold_; }
    // Raised for every item paid for, with its definition and value.
    engine::Event<const Items::ItemDefinition*, int> ItemSold;

    void Awake() override;
    void Update() override;

protected:
    virtual const SellerDefinition* Definition() const = 0;
    int sold_ = 0;
};

} // namespace Hopper::Processors::Sellers
