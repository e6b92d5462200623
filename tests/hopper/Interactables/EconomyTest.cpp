/*
 * Checks the economy's building blocks: grid slots, inventories, item pools, timers, the areas
 * that move items between inventories, and the unlockers that take payment. Items come from a
 * definition, whose pool creates them and whose Variable keeps a running count of the resource.
 * Inventories split items into a visible and an invisible store, and the transfer areas and
 * unlockers work on top of that. Areas and unlockers are entered by calling Enter directly, so no
 * colliders are needed. The tests then step frames and compare counts with worked-out amounts.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hopper/Helpers/HopperHelper.h"
#include "hopper/Interactables/InventoryTriggerAreas.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Interactables/Unlocker.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"
#include "tests/hopper/EconomyFixture.h"

#include <memory>

namespace {
using namespace economytest;

using namespace Hopper;
using engine::Vector3;

TEST_F(EconomyTest, GridSlotsFillARowThenTheNextThenALayerUp) {
    // The fields are rows, columns, layers and then the three spacings. Index 11 is 1 x 6 + 1 x 3
    // + 2, so layer 1, row 1, column 2. Columns and rows are centred: x = 2 - 1 = 1 and z = 1 -
    // 0.5 = 0.5, with y = 1.
    const Interactables::RowColumnHeight grid{2, 3, 2, 1, 1, 1};
    EXPECT_EQ(grid.GetCapacity(), 12);
    struct Row {
        int index;
        Vector3 slot;
    } rows[] = {{0, {-1, 0, -0.5f}}, {1, {0, 0, -0.5f}},  {2, {1, 0, -0.5f}}, {3, {-1, 0, 0.5f}},
                {5, {1, 0, 0.5f}},   {6, {-1, 1, -0.5f}}, {11, {1, 1, 0.5f}}, {12, {-1, 2, -0.5f}}};
    // Index 12 is one past the capacity and still gets a slot on the next layer up. GetPoint does
    // not clamp, so the caller has to check for room.
    for (const Row& r : rows) {
        const Vector3 p = Helpers::HopperHelper::GetPoint(r.index, grid);
        EXPECT_NEAR(glm::length(p - r.slot), 0, 1e-6f) << r.index;
    }
    // Offsets scale the grid; one column sits on the stacking point.
    EXPECT_NEAR(
        glm::length(Helpers::HopperHelper::GetPoint(1, {1, 1, 4, 0.5f, 0.5f, 0.25f}) - Vector3(0, 0.25f, 0)),
        0, 1e-6f);
}

TEST_F(EconomyTest, AddingRoutesByVisibilityAndCountsThroughTheRegisterer) {
    auto paper = Definition("Paper"), coin = Definition("Coin", false);
    Storage::Inventory* inv = MakeInventory("Backpack");
    std::vector<int> added;
    inv->ItemAdded.Add([&](Items::Item*, int count) { added.push_back(count); });
    Give(inv, paper, 3);
    Give(inv, coin, 2);
    EXPECT_EQ(inv->_inventoryVisible.Count(), 3);
    EXPECT_EQ(inv->_inventoryInvisible.Count(), 2);
    // The count in the event is that of the store that took the item, so it starts again at 1 with
    // the first coin.
    EXPECT_EQ(added, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(paper->Variable->RuntimeValue(), 3);
    EXPECT_EQ(coin->Variable->RuntimeValue(), 2);
    Items::Item* item = nullptr;
    // A random take is not announced; taking the last one is.
    ASSERT_TRUE(inv->TryRemoveRandomVisibleItem(item));
    // The counter still says 3 with two papers held. The announced take lowers it by one, to 2,
    // with a single paper left.
    EXPECT_EQ(paper->Variable->RuntimeValue(), 3);
    ASSERT_TRUE(inv->TryRemoveLastVisibleItem(item));
    EXPECT_EQ(paper->Variable->RuntimeValue(), 2);
    // A hidden item sits shrunk on the stacking point.
    Advance(0.4);
    EXPECT_LT(inv->_inventoryInvisible.Items[0]->transform()->localScale().x, 1e-3f);
}

TEST_F(EconomyTest, ContainsFindsTheNewestAndRemovingClosesTheStack) {
    auto paper = Definition("Paper"), wood = Definition("Wood");
    Storage::Inventory* inv = MakeInventory("Shelf", {1, 5, 1, 1, 1, 1});
    std::vector<Items::Item*> items;
    for (int i = 0; i < 5; ++i) {
        // The order is paper, paper, paper, wood, paper. The search runs from the newest, so paper
        // gives the fifth item and wood the fourth.
        items.push_back(Make(i == 3 ? wood : paper));
        inv->Add(items.back());
    }
    Items::Item* found = nullptr;
    ASSERT_TRUE(inv->Contains(paper.get(), found));
    EXPECT_EQ(found, items[4]);
    ASSERT_TRUE(inv->Contains(wood.get(), found));
    EXPECT_EQ(found, items[3]);
    // Lets the adding animations finish, so that the positions read later come from closing the
    // gap.
    Advance(0.5);
    // The items behind the gap move up one slot each: the wood goes from slot 3 to slot 2 and the
    // last paper from 4 to 3. They must arrive within 0.11 s.
    inv->Remove(items[2]); // the middle of five
    EXPECT_EQ(inv->_inventoryVisible.Count(), 4);
    Advance(0.11);
    for (int i = 0; i < 4; ++i) {
        const Vector3 want = Helpers::HopperHelper::GetPoint(i, inv->_inventoryVisible._rowColumnHeight);
        EXPECT_NEAR(glm::length(inv->_inventoryVisible.Items[i]->transform()->localPosition() - want), 0,
                    1e-4f)
            << i;
    }
    EXPECT_EQ(items[2]->transform()->parent(), nullptr);
    // Removing an item not held announces nothing.
    int removed = 0;
    inv->ItemRemoved.Add([&](Items::Item*, int) { ++removed; });
    inv->Remove(items[2]);
    EXPECT_EQ(removed, 0);
}

// All four items are in the visible store. A random take must fall back to the store that has
// something instead of failing when it picks the empty one. Once both are empty it returns false
// and leaves the result null.
TEST_F(EconomyTest, RandomTakesComeFromTheOnlyStoreThatHasItems) {
    auto paper = Definition("Paper");
    Storage::Inventory* inv = MakeInventory("Crate");
    Give(inv, paper, 4);
    for (int i = 0; i < 4; ++i) {
        Items::Item* item = nullptr;
        ASSERT_TRUE(inv->TryRemoveRandomItem(item));
        EXPECT_EQ(item->Definition(), paper.get());
    }
    Items::Item* none = nullptr;
    EXPECT_FALSE(inv->TryRemoveRandomItem(none));
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(inv->TryRemoveLastInvisibleItem(none));
}

TEST_F(EconomyTest, AnInventoryWithoutAnInteractorIsAlwaysOpen) {
    StubInteractor* actor = nullptr;
    Storage::Inventory* plain = MakeInventory("Station");
    Storage::Inventory* carried = MakeInventory("Teacher", {}, 10, true, &actor);
    EXPECT_TRUE(plain->Interactable());
    // With an interactor, the inventory follows whether that interactor stands still.
    actor->still = false;
    EXPECT_FALSE(carried->Interactable());
}

// With a maximum of 2 the pool keeps 3 idle items, and the fourth release adds none. Releasing has
// to move an item out from under the station, or destroying the station would take it along and
// leave the pool with a dead pointer.
TEST_F(EconomyTest, APoolKeepsAtMostMaxSizePlusOneIdleUnderItsRoot) {
    auto paper = Definition("Paper", true, 2);
    std::vector<Items::Item*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(paper->Pool->Get());
    // A station holds one and goes: the idle item must not go with it.
    auto* station = engine::GameObject::Create("Station");
    out[0]->transform()->SetParent(station->transform());
    for (auto* item : out)
        item->ReleaseToPool();
    EXPECT_EQ(paper->Pool->IdleCount(), 3u);
    engine::Destroy(station);
    Frames(1);
    EXPECT_EQ(paper->Pool->IdleCount(), 3u);
    Items::Item* again = paper->Pool->Get();
    // Idle items are handed out oldest first: the first one released comes back first.
    EXPECT_EQ(again, out[0]); // alive and handed out again
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

// Idle items go away with their scene, so the pool has to forget them. The next Get must create a
// new, active item and not return a destroyed one.
TEST_F(EconomyTest, ASceneChangeEmptiesThePool) {
    auto paper = Definition("Paper");
    rt.RegisterScene(0, "A", [](engine::Scene&) {});
    rt.RegisterScene(1, "B", [](engine::Scene&) {});
    rt.LoadScene(0);
    Frames(1);
    Items::Item* first = paper->Pool->Get();
    first->ReleaseToPool();
    ASSERT_EQ(paper->Pool->IdleCount(), 1u);
    rt.LoadScene(1);
    Frames(2);
    EXPECT_EQ(paper->Pool->IdleCount(), 0u);
    Items::Item* fresh = paper->Pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
}

TEST_F(EconomyTest, ATimerIsCompleteWhenItsValueReachesItsDuration) {
    auto* go = engine::GameObject::Create("Timer");
    auto* timer = go->AddComponent<Interactables::Timer>();
    std::vector<float> seen;
    timer->ValueChanged.Add([&](const Interactables::Timer::EventArgs& e) {
        seen.push_back(e.Value);
        // 0.25 is the timer's default duration, as this test sets none.
        EXPECT_EQ(e.MaxValue, 0.25f);
    });
    timer->Add(0.2f);
    EXPECT_FALSE(timer->IsCompleted());
    timer->Add(0.05f);
    EXPECT_TRUE(timer->IsCompleted());
    timer->SetZero();
    // Setting the timer to zero raises the event too, so two additions and one reset make three.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 0.0f);
}

// The collector's quota table: what a visitor holding `held` gives over time.
struct QuotaCase {
    const char* name;
    int quotaA, quotaB;
    int heldA, heldB;
    int takenA, takenB; // after many periods
};

class CollectorTest : public EconomyTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(CollectorTest, QuotasLimitEachCycle) {
    const QuotaCase c = GetParam();
    auto a = Definition("A"), b = Definition("B");
    // Each grid has 4 x 4 x 4 = 64 slots, so the quotas limit the transfer and not the space.
    Storage::Inventory* visitor = MakeInventory("Visitor", {4, 4, 4, 1, 1, 1});
    Storage::Inventory* output = MakeInventory("Output", {4, 4, 4, 1, 1, 1});
    Give(visitor, a, c.heldA);
    Give(visitor, b, c.heldB);
    auto* go = engine::GameObject::Create("Collector");
    auto* timer = go->AddComponent<Interactables::Timer>();
    timer->_duration = 0.1f;
    auto* area = go->AddComponent<Interactables::InventoryCollectorTriggerArea>();
    area->_itemsToCollect = {{a, c.quotaA}, {b, c.quotaB}};
    area->_collectingIntervalTimer = timer;
    area->_outputInventory = output;
    area->Enter(visitor);
    // Five seconds against a period of 0.1 s leave ample time for every allowed transfer, so what
    // is missing at the end was held back by a quota.
    Advance(5);
    EXPECT_EQ(Held(output, a), c.takenA);
    EXPECT_EQ(Held(output, b), c.takenB);
}

// A cycle ends when each quota is met. With quotas 2 and 1, a visitor with five A and one B gives
// two A and the B, then two A of the next cycle, and keeps the fifth A because no B is left. A
// quota of 0 means no limit.
INSTANTIATE_TEST_SUITE_P(Quotas, CollectorTest,
                         ::testing::Values(QuotaCase{"two A then nothing until a B", 2, 1, 5, 0, 2, 0},
                                           QuotaCase{"a B refills the cycle", 2, 1, 5, 1, 4, 1},
                                           QuotaCase{"no limit on A", 0, 1, 6, 0, 6, 0},
                                           QuotaCase{"nothing wanted is held", 1, 1, 0, 0, 0, 0}),
                         [](const auto& info) {
                             // The test framework accepts letters, digits and underscores in these
                             // names, so the spaces of the readable names are replaced.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(EconomyTest, ATransferWaitsTheTimersTicksAndTheFeederSkipsAFullGrid) {
    auto paper = Definition("Paper"), coin = Definition("Coin", false);
    Storage::Inventory* station = MakeInventory("Station");
    // The visitor has a single visible slot, so the grid is full after the first paper.
    Storage::Inventory* visitor = MakeInventory("Visitor", {1, 1, 1, 1, 1, 1}, 5);
    Give(station, paper, 3);
    Give(station, coin, 2);
    auto* go = engine::GameObject::Create("Feeder");
    auto* timer = go->AddComponent<Interactables::Timer>();
    timer->_duration = 0.05f; // three frames at 60 per second
    auto* feeder = go->AddComponent<Interactables::InventoryFeederTriggerArea>();
    feeder->_inventory = station;
    feeder->_timer = timer;
    feeder->Enter(visitor);
    Frames(3);
    EXPECT_EQ(visitor->_inventoryVisible.Count(), 0); // three ticks
    Frames(1);
    EXPECT_EQ(visitor->_inventoryVisible.Count(), 1); // then the transfer frame
    Advance(1);
    // One visible slot: the rest comes from the hidden store; visible items stay at the station.
    EXPECT_EQ(visitor->_inventoryVisible.Count(), 1);
    EXPECT_EQ(visitor->_inventoryInvisible.Count(), 2);
    EXPECT_EQ(station->_inventoryVisible.Count(), 2);
}

class UnlockerTest : public EconomyTest {
protected:
    // Money is defined as invisible, so it is paid from its counter and tests set the amount
    // there. Each call also makes a payer whose actor can be told to move.
    Interactables::Unlocker* Make(int price, float duration) {
        money = Definition("Money", false);
        auto* go = engine::GameObject::Create("Unlocker");
        unlocker = go->AddComponent<Interactables::Unlocker>();
        unlocker->_requiredResource = money;
        unlocker->_spendingDuration = duration;
        unlocker->_visualFeedbackSpawnRate = 1;
        auto* label = engine::GameObject::Create("Label", go->transform());
        unlocker->_resourceCountText = label->AddComponent<engine::Text>();
        unlocker->SetRequiredResource(price);
        unlocker->_onUnlocked.Add([this] { ++fired; });
        payer = MakeInventory("Payer", {}, 10, true, &actor);
        return unlocker;
    }
    Items::ItemDefinitionPtr money;
    Interactables::Unlocker* unlocker = nullptr;
    Storage::Inventory* payer = nullptr;
    StubInteractor* actor = nullptr;
    int fired = 0;
};

TEST_F(UnlockerTest, APayerWithTooLittleDrainsItsShareAndWaits) {
    Make(100, 2);
    money->Variable->SetRuntimeValue(30);
    unlocker->Enter(payer);
    Frames(2);
    ASSERT_TRUE(unlocker->draining());
    // The drain takes 30 / 100 of 2 s, so 0.6 s. The first check falls half way through, the
    // second just after the end.
    Advance(0.3);
    EXPECT_GT(unlocker->collected(), 0);
    EXPECT_LT(unlocker->collected(), 30);
    Advance(0.35); // 0.3 of the 2 s for 30 of 100
    EXPECT_EQ(unlocker->collected(), 30);
    EXPECT_EQ(unlocker->_resourceCountText->text(), "70");
    EXPECT_EQ(money->Variable->RuntimeValue(), 0);
    EXPECT_EQ(fired, 0);
    // It waits for more: a later visit goes on from 30.
    unlocker->Leave(payer);
    money->Variable->SetRuntimeValue(70);
    unlocker->Enter(payer);
    Advance(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(unlocker->gameObject()->activeSelf()); // paid once, then gone
}

TEST_F(UnlockerTest, APayerWithPlentyPaysExactlyThePriceOnce) {
    Make(100, 1);
    money->Variable->SetRuntimeValue(500);
    unlocker->Enter(payer);
    // The full price takes the whole duration of 1 s, so nothing has fired at 0.5 s. The 400 left
    // over show that the drain stops at the price.
    Advance(0.5);
    EXPECT_EQ(fired, 0);
    Advance(0.7);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(money->Variable->RuntimeValue(), 400);
    EXPECT_EQ(unlocker->_resourceCountText->text(), "0");
}

// Entering is not enough to pay. The unlocker keeps the payer and starts the drain when the actor
// stands, without a second Enter; the 0.5 s drain then fits into the 0.8 s.
TEST_F(UnlockerTest, AMovingPayerPaysOnlyOnceItStands) {
    Make(10, 0.5f);
    money->Variable->SetRuntimeValue(10);
    actor->still = false;
    unlocker->Enter(payer);
    Advance(1);
    EXPECT_FALSE(unlocker->draining());
    EXPECT_EQ(unlocker->collected(), 0);
    actor->still = true;
    Advance(0.8);
    EXPECT_EQ(fired, 1);
}

// With a price of 0 the paid share would be 0 / 0. The unlocker has to open within two frames
// without any payment.
TEST_F(UnlockerTest, AFreeUnlockerOpensWithoutDividingByZero) {
    Make(0, 1);
    unlocker->Enter(payer);
    Frames(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(UnlockerTest, ARearmedUnlockerKeepsItsPayerAndASecondPayerWaitsItsTurn) {
    Make(20, 0.5f);
    unlocker->_workMultipleTimes = true;
    money->Variable->SetRuntimeValue(50);
    StubInteractor* other = nullptr;
    Storage::Inventory* second = MakeInventory("Second", {}, 10, true, &other);
    unlocker->Enter(payer);
    unlocker->Enter(second);
    // The first to enter pays, and the second is remembered but not served.
    EXPECT_EQ(unlocker->payer(), payer);
    // Two full drains of 0.5 s and one of 0.25 s for the last 10 of 20 fit well into 2 s. Between
    // rounds the payer stays inside and need not enter again.
    Advance(2);
    // 20 and 20 of the 50, re-armed each time, and the last 10 towards a third.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(money->Variable->RuntimeValue(), 0);
    EXPECT_EQ(unlocker->collected(), 10);
    EXPECT_EQ(unlocker->payer(), payer);
    unlocker->Leave(payer);
    // When the payer leaves, the waiting one takes over without a new Enter.
    EXPECT_EQ(unlocker->payer(), second);
}

TEST_F(UnlockerTest, CarriedItemsArePaidBeforeTheCounter) {
    Make(3, 0.3f);
    // The resource is swapped before anyone enters, so the whole payment is made in paper.
    money = Definition("Paper"); // a visible, carried resource this time
    unlocker->_requiredResource = money;
    Give(payer, money, 5);
    ASSERT_EQ(money->Variable->RuntimeValue(), 5);
    unlocker->Enter(payer);
    Advance(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Held(payer, money), 2);
    // Three of the five papers leave, and each takes one off the counter. Subtracting the price as
    // well would count the payment twice.
    EXPECT_EQ(money->Variable->RuntimeValue(), 2); // lowered by the items that left
}

TEST_F(EconomyTest, AMultipleUnlockerFiresFromTheNthUnlockOn) {
    auto* go = engine::GameObject::Create("Gate");
    auto* gate = go->AddComponent<Interactables::MultipleUnlocker>();
    int fired = 0;
    gate->_onUnlocked.Add([&] { ++fired; });
    // Count 2: nothing on the first, then once on the second and on every later one.
    for (int expected : {0, 1, 2, 3}) {
        gate->Unlock();
        EXPECT_EQ(fired, expected);
    }
}

} // namespace
