/*
 * Checks a seller that takes goods from a counter, throws them and shows the income as a rising
 * number. Its timer starts a sale, the throw lands after the jump time, and only then is the money
 * paid and a number taken from the text pool. The tests cover the order of sale, the moment of
 * payment, the return of the numbers to the pool, and goods marked as not sellable.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh3D.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Processors/SellerFloatingText.h"
#include "tests/hopper/EconomyFixture.h"

namespace {
using namespace economytest;
using Hopper::Processors::Sellers::SellerFloatingText;
using Hopper::Processors::Sellers::SellerFloatingTextDefinition;

class SellerTest : public EconomyTest {
protected:
    // Creates money, pool and stock along with the seller; all three are null before this call, so
    // it has to come first in a test.
    SellerFloatingText* MakeSeller(std::vector<Items::ItemDefinitionPtr> sellable) {
        money = std::make_shared<Data::IntVariable>("Money", "Money", 0);
        auto animator = std::make_shared<Hopper::Economy::FloatingTextResourceAnimator>();
        animator->TextPool = std::make_shared<Hopper::Economy::TextPool>();
        animator->TextPool->Behaviour = engine::Prefab("Number", [] {
            auto* go = engine::GameObject::Create("Number");
            go->AddComponent<engine::TextMesh3D>();
            return go;
        });
        animator->FloatingDuration = 0.5f;
        auto def = std::make_shared<SellerFloatingTextDefinition>();
        def->IncomeResource = money;
        def->FloatingTextResourceAnimator = animator;
        def->SellableItemDefinitions = std::move(sellable);
        def->JumpDuration = 0.2f;
        // Kept so that a test can count the numbers that have come back.
        pool = animator->TextPool;
        auto* go = engine::GameObject::Create("Till");
        auto* seller = go->AddComponent<SellerFloatingText>();
        seller->_definition = def;
        stock = MakeInventory("Counter");
        seller->_inventory = stock;
        auto* timer = go->AddComponent<Interactables::Timer>();
        timer->_duration = 0.1f;
        seller->_timer = timer;
        return seller;
    }
    static Items::ItemDefinitionPtr Goods(const char* name, int value, bool sellable = true) {
        auto d = Definition(name);
        d->Sellable = sellable;
        d->SellValue = value;
        return d;
    }
    std::shared_ptr<Data::IntVariable> money;
    std::shared_ptr<Hopper::Economy::TextPool> pool;
    Storage::Inventory* stock = nullptr;
};

TEST_F(SellerTest, TheFirstListedKindSellsFirstAndPaysWhenItLands) {
    auto a = Goods("Notebook", 5), b = Goods("Ruler", 7);
    SellerFloatingText* seller = MakeSeller({a, b});
    Give(stock, b, 1);
    Give(stock, a, 1); // B came first, but A is first on the list
    // Seven frames of 1/60 s are about 0.117 s: past the first 0.1 s period but before the second,
    // so exactly one item has left.
    Frames(7);
    ASSERT_EQ(Held(stock, a), 0);
    EXPECT_EQ(Held(stock, b), 1);
    EXPECT_EQ(money->RuntimeValue(), 0); // still in the air
    // Now at about 0.37 s. The notebook landed at about 0.3 s and paid 5; the ruler, thrown one
    // period later, lands at about 0.4 s.
    Advance(0.25);
    EXPECT_EQ(money->RuntimeValue(), 5);
    Advance(0.5);
    // Both have landed by now: 5 + 7 = 12.
    EXPECT_EQ(money->RuntimeValue(), 12);
    EXPECT_EQ(seller->sold(), 2);
    // Two numbers rose, and went back to their pool after their time.
    Advance(0.6);
    EXPECT_EQ(pool->IdleCount(), 2u);
}

TEST_F(SellerTest, WhatIsNotSellableStays) {
    auto a = Goods("Stone", 9, false);
    // The item is on the seller's list, but its own flag is off, and the list alone must not be
    // enough.
    SellerFloatingText* seller = MakeSeller({a});
    Give(stock, a, 2);
    // About twenty timer periods, so there was ample chance to sell.
    Advance(2);
    EXPECT_EQ(Held(stock, a), 2);
    EXPECT_EQ(seller->sold(), 0);
    EXPECT_EQ(money->RuntimeValue(), 0);
}

} // namespace
