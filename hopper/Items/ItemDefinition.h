#pragma once

#include "engine/core/Object.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Pools/ObjectPool.h"

#include <memory>
#include <string>

namespace Hopper::Items {

class Item;
class ItemDefinition;

// The pool that makes and recycles one kind of item.
class ItemPool : public Pools::ObjectPool<Item> {
public:
    // The template item's definition (held weakly: the definition owns its pool).
    std::shared_ptr<ItemDefinition> ItemDefinitionOf() const { return _definition.lock(); }
    void SetItemDefinition(const std::shared_ptr<ItemDefinition>& d) { _definition = d; }

private:
    std::weak_ptr<ItemDefinition> _definition;
};

// What a kind of item is: how it is pooled, whether it is stacked in sight
// or carried hidden, whether and for how much it sells, which counter counts
// it, and its icon (a sprite id).
class ItemDefinition : public engine::Object {
public:
    std::shared_ptr<ItemPool> Pool;
    std::shared_ptr<Data::IntVariable> Variable; // none: not counted
    bool Visible = true;
    bool Sellable = false;
    int SellValue = 0;
    bool HasSprite() const { return !Sprite.empty(); }
    std::string Sprite;
};

using ItemDefinitionPtr = std::shared_ptr<ItemDefinition>;

// A definition and a count: recipes, quotas, monitors.
struct ItemDefinitionCountPair {
    ItemDefinitionPtr ItemDefinition;
    int Count = 0;
};

} // namespace Hopper::Items
