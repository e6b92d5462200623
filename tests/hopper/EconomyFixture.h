/*
 * Builds the object graph the economy tests run on. Definition links an item definition to its own
 * counter and pool, and the pool's prefab makes items that point back to that definition.
 * EconomyTest places inventories on new game objects, fills them from those pools and counts what
 * they hold by definition.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hopper/Interactables/IInteractor.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

// What the economy tests share: definitions with their own pools and
// counters, inventories with a stand-in holder, and counting helpers.
namespace economytest {

using namespace Hopper;

// A definition with its own pool of plain item objects and a counter.
inline Items::ItemDefinitionPtr Definition(const std::string& name, bool visible = true, int maxIdle = 10) {
    auto def = std::make_shared<Items::ItemDefinition>();
    def->SetName(name);
    def->Visible = visible;
    def->Variable = std::make_shared<Data::IntVariable>(name + "Count", name + "Count", 0);
    def->Pool = std::make_shared<Items::ItemPool>();
    def->Pool->SetName(name);
    def->Pool->MaxSize = maxIdle;
    def->Pool->SetItemDefinition(def);
    // The definition owns the pool and the pool keeps this lambda, so capturing the shared pointer
    // would form a cycle that is never freed. The caller must therefore keep the definition alive:
    // once it is gone, lock() gives null and new items have no definition.
    std::weak_ptr<Items::ItemDefinition> weak = def;
    def->Pool->Behaviour = engine::Prefab(name, [weak] {
        auto* go = engine::GameObject::Create("Item");
        go->AddComponent<Items::Item>()->_definition = weak.lock();
        return go;
    });
    return def;
}

// An actor that stands still or walks.
class StubInteractor : public engine::Component, public Interactables::IInteractor {
public:
    // Tests flip this to switch what Interactable() answers.
    bool still = true;
    bool Interactable() const override { return still; }
    bool wantsUpdate() const override { return false; }
};

class EconomyTest : public sdtest::EngineTest {
protected:
    Storage::Inventory* MakeInventory(const char* name,
                                      Interactables::RowColumnHeight grid = {2, 3, 2, 1, 1, 1},
                                      int hidden = 10, bool registered = true,
                                      StubInteractor** actor = nullptr) {
        auto* go = engine::GameObject::Create(name);
        // The actor goes on before the inventory, so it is already on the object when the
        // inventory is added. The caller gets a plain pointer and does not own it.
        if (actor) *actor = go->AddComponent<StubInteractor>();
        auto* inv = go->AddComponent<Storage::Inventory>();
        inv->_inventoryVisible.StackingPoint = go->transform();
        inv->_inventoryInvisible.StackingPoint = go->transform();
        inv->SetVisibleCapacity(grid);
        inv->SetInvisibleCapacity(hidden);
        if (registered) go->AddComponent<Storage::InventoryRegisterer>()->_inventory = inv;
        // The registerer subscribes when enabled: enable it again now that it knows its inventory.
        if (registered) {
            go->GetComponent<Storage::InventoryRegisterer>()->SetEnabled(false);
            go->GetComponent<Storage::InventoryRegisterer>()->SetEnabled(true);
        }
        return inv;
    }
    static Items::Item* Make(const Items::ItemDefinitionPtr& def) { return def->Pool->Get(); }
    // Nothing here checks that an item was accepted; use Held to see how many were stored.
    static void Give(Storage::Inventory* inv, const Items::ItemDefinitionPtr& def, int n) {
        for (int i = 0; i < n; ++i)
            inv->Add(Make(def));
    }
    static int Held(const Storage::Inventory* inv, const Items::ItemDefinitionPtr& def) {
        int n = 0;
        const Storage::InventoryBase* stores[] = {&inv->_inventoryVisible, &inv->_inventoryInvisible};
        for (const auto* store : stores)
            for (const auto& item : store->Items)
                n += item && item->Definition() == def.get();
        // Adds 1 for a match and 0 otherwise, with empty slots skipped by the null test.
        // Definitions are matched by address, so two with the same name count separately.
        return n;
    }
};

} // namespace economytest
