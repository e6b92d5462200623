/*
 * Checks gathering from end to end: hits on a source add damage, crossed damage steps drop items,
 * a gatherer picks a tool and collects the drops, and a stand sells further tools. The
 * GatheringTest fixture builds the objects and wires their fields by hand, and most of the
 * parameterised suites derive from it. OwnTools has to run before MakeGatherer and MakeSeller,
 * because both take what it creates. The tests step time with Frames and Advance, and check a
 * delay by stopping shortly before and after it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Gathering/Gatherer.h"
#include "hopper/Gathering/GatheringTool.h"
#include "hopper/Gathering/GatheringToolSeller.h"
#include "tests/hopper/EconomyFixture.h"

#include <memory>
#include <vector>

namespace {
using namespace economytest;
using Hopper::Gathering::GatherableDefinition;
using Hopper::Gathering::GatherableSource;
using Hopper::Gathering::Gatherer;
using Hopper::Gathering::GatheringTool;
using Hopper::Gathering::GatheringToolDefinition;
using Hopper::Gathering::GatheringToolDefinitionDatabase;
using Hopper::Gathering::GatheringToolDefinitionLookup;
using Hopper::Gathering::HitPointThreshold;
using Hopper::Interactables::GatheringToolSeller;

// Steps (3 damage, 1 item), (3, 2), (4, 1): maximum 10.
HitPointThreshold ThreeSteps() {
    HitPointThreshold t;
    t._value = {{3, 1}, {3, 2}, {4, 1}};
    // Builds the running totals 3, 6 and 10 that the queries below rely on, so it has to follow
    // the assignment of the steps.
    t.Calculate();
    return t;
}

struct OutputCase {
    int from, to, drops;
};

class ThresholdTest : public ::testing::TestWithParam<OutputCase> {};

// A step pays when its running total lies above the old damage and at or below the new one. Going
// from 5 to 10 passes the totals 6 and 10 and pays 2 + 1 = 3 items.
TEST_P(ThresholdTest, DropsTheItemsOfEveryStepCrossed) {
    const HitPointThreshold t = ThreeSteps();
    EXPECT_EQ(t.TotalHitPoint(), 10);
    EXPECT_EQ(t.GetOutputCount(GetParam().from, GetParam().to), GetParam().drops)
        << GetParam().from << " -> " << GetParam().to;
}

// The cases sit on the edges of the steps. Going from 2 to 3 lands on a total and pays it, while 3
// to 6 does not pay the step at 3 again. Splitting 0 to 10 at 5 gives 1 + 3, the same 4 items as
// one hit.
INSTANTIATE_TEST_SUITE_P(Steps, ThresholdTest,
                         ::testing::Values(OutputCase{0, 5, 1}, OutputCase{5, 10, 3}, OutputCase{0, 10, 4},
                                           OutputCase{0, 2, 0}, OutputCase{2, 3, 1}, OutputCase{3, 3, 0},
                                           OutputCase{3, 6, 2}, OutputCase{6, 9, 0}, OutputCase{9, 10, 1}));

// Hit points are accumulated, but item counts stay per step: the second entry keeps its own 2 and
// does not become 1 + 2.
TEST(ThresholdTest, RunningTotalsFollowTheSteps) {
    const HitPointThreshold t = ThreeSteps();
    ASSERT_EQ(t.CalculatedValue().size(), 3u);
    EXPECT_EQ(t.CalculatedValue()[0].HitPoint, 3);
    EXPECT_EQ(t.CalculatedValue()[1].HitPoint, 6);
    EXPECT_EQ(t.CalculatedValue()[2].HitPoint, 10);
    EXPECT_EQ(t.CalculatedValue()[1].ItemSpawnCount, 2);
}

class GatheringTest : public EconomyTest {
protected:
    // The stack pays in paper. The crate gets no output pool, as it serves as the other thing a
    // tool may work. OnEnable is called by hand once the steps are in place.
    void SetUp() override {
        paper = Definition("Paper");
        stack = std::make_shared<GatherableDefinition>();
        stack->HitPoints._value = {{3, 1}, {3, 2}, {4, 1}};
        stack->GatheringOutputItemPool = paper->Pool;
        stack->OnEnable();
        crate = std::make_shared<GatherableDefinition>();
        crate->HitPoints._value = {{5, 1}};
        crate->OnEnable();
    }

    // Definition and visual are set after AddComponent, so the source must not need them before
    // its first frame or hit. It stays at the origin, which lets a test read an item's distance
    // straight from its position.
    GatherableSource* MakeSource(const std::shared_ptr<GatherableDefinition>& def,
                                 bool destroyAfter = false) {
        auto* go = engine::GameObject::Create("Source");
        auto* visual = engine::GameObject::Create("Visual", go->transform());
        auto* s = go->AddComponent<GatherableSource>();
        s->GatherableDefinition = def;
        s->_visualTransform = visual->transform();
        s->_destroyAfterGathered = destroyAfter;
        return s;
    }

    // Owns the tools with the given tiers, each working the given definitions.
    void OwnTools(const std::vector<int>& tiers, const std::vector<bool>& worksStack, float interval = 100,
                  int damage = 5) {
        // Both vectors are read in parallel and need the same length. The default interval of 100
        // s keeps the tool from hitting during a test, so damage comes from direct TakeHit calls.
        tools.clear();
        std::vector<GatheringToolDefinition*> raw;
        std::vector<int> owned;
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            auto t = std::make_shared<GatheringToolDefinition>();
            t->_tier = tiers[i];
            t->_useInterval = interval;
            t->_baseDamage = damage;
            t->_gatherables = {worksStack[i] ? stack : crate};
            t->_gatheringToolTemplate = engine::Prefab("Scissors", [] {
                auto* go = engine::GameObject::Create("Scissors");
                go->AddComponent<GatheringTool>();
                return go;
            });
            tools.push_back(t);
            raw.push_back(t.get());
            // A tool is owned by its index in the database. The list starts with all of them; a
            // test that needs an unowned tool replaces the value afterwards.
            owned.push_back(static_cast<int>(i));
        }
        database = std::make_unique<GatheringToolDefinitionDatabase>(raw);
        toolList = std::make_shared<Data::UniqueIntListVariable>("Tools", "Tools", owned);
        // The lookup is built on raw pointers. Calling OwnTools again replaces it, and a gatherer
        // made earlier would keep the old address.
        lookup = std::make_unique<GatheringToolDefinitionLookup>(database.get(), toolList.get());
    }

    // Without OwnTools first, the lookup passed on is null. The grid of 2 x 3 x 2 has 12 visible
    // slots, well above the 4 items a stack drops, and actor lets a test make the carrier move.
    Gatherer* MakeGatherer() {
        inventory = MakeInventory("Teacher", {2, 3, 2, 1, 1, 1}, 10, true, &actor);
        auto* g = inventory->gameObject()->AddComponent<Gatherer>();
        g->gatheringToolDefinitionLookup = lookup.get();
        g->_inventory = inventory;
        g->_playerHand = engine::GameObject::Create("Hand", inventory->transform())->transform();
        g->Starting.Add([this](GatheringTool*) { ++starts; });
        g->Stopping.Add([this] { ++stops; });
        return g;
    }

    // A gatherer standing by the source for `frames` frames.
    Gatherer* GatherAt(GatherableSource* source, int frames = 1) {
        Gatherer* g = MakeGatherer();
        g->SourceEntered(source);
        Frames(frames);
        return g;
    }

    // A stand selling the second owned tool.
    GatheringToolSeller* MakeSeller(int money, int price, bool active = true) {
        // Sells tools[1], so OwnTools needs at least two tiers. With active false the object is
        // switched off before the component is added, which leaves time to attach listeners before
        // the seller starts.
        auto* go = engine::GameObject::Create("Stand");
        go->SetActive(active);
        auto* seller = go->AddComponent<GatheringToolSeller>();
        seller->_money = std::make_shared<Data::IntVariable>("Money", "Money", money);
        seller->_toolList = toolList;
        seller->_gatheringToolDefinition = tools[1].get();
        seller->_price = price;
        return seller;
    }

    Items::ItemDefinitionPtr paper;
    std::shared_ptr<GatherableDefinition> stack, crate;
    // Members are destroyed from the bottom up: the lookup goes before the list and the database
    // it was given, and the database before the tools.
    std::vector<std::shared_ptr<GatheringToolDefinition>> tools;
    std::unique_ptr<GatheringToolDefinitionDatabase> database;
    std::shared_ptr<Data::UniqueIntListVariable> toolList;
    std::unique_ptr<GatheringToolDefinitionLookup> lookup;
    Storage::Inventory* inventory = nullptr;
    StubInteractor* actor = nullptr;
    int starts = 0, stops = 0;
};

struct HitCase {
    std::vector<int> hits;
    int damage;
    bool depleted;
    int dropped;
};

class SourceHitTest : public GatheringTest, public ::testing::WithParamInterface<HitCase> {};

// No frame runs between creating the source and hitting it, so damage and drops have to be settled
// inside TakeHit itself.
TEST_P(SourceHitTest, DamageIsCutAtTheMaximumAndAFullSourceIgnoresHits) {
    GatherableSource* s = MakeSource(stack);
    int events = 0;
    s->GatheredItemInstantiated.Add([&](auto&) { ++events; });
    for (int h : GetParam().hits)
        s->TakeHit(h);
    EXPECT_EQ(s->_currentHitPoint, GetParam().damage);
    EXPECT_EQ(s->Depleted, GetParam().depleted);
    EXPECT_EQ(static_cast<int>(s->_instantiatedItems.size()), GetParam().dropped);
    EXPECT_EQ(events > 0, GetParam().dropped > 0);
}

// A hit of 25 counts as 10. After a hit of 9 the steps at 3 and 6 have paid 3 items; the next 3 is
// cut to 1, reaches 10 and pays the fourth. A negative hit changes nothing.
INSTANTIATE_TEST_SUITE_P(Hits, SourceHitTest,
                         ::testing::Values(HitCase{{5}, 5, false, 1}, HitCase{{5, 5}, 10, true, 4},
                                           HitCase{{2}, 2, false, 0}, HitCase{{25}, 10, true, 4},
                                           HitCase{{10, 7}, 10, true, 4}, HitCase{{9, 3}, 10, true, 4},
                                           HitCase{{-4}, 0, false, 0}));

TEST_F(GatheringTest, DropsLandAroundTheSourceAtItsSpawnRadius) {
    stack->ItemSpawnRadius = 2;
    GatherableSource* s = MakeSource(stack);
    s->TakeHit(5);
    // The drop needs time to land. By 0.4 s it must lie at ground height, 2 units from the source.
    Advance(0.4);
    ASSERT_EQ(s->_instantiatedItems.size(), 1u);
    const engine::Vector3 p = s->_instantiatedItems[0]->transform()->position();
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(glm::length(p), 2, 1e-3);
}

// The source is hidden at 0.6 s, visible but still growing at 3.6 s, and full size at 4.7 s.
// Depleted stays true until the growth is over, so hits are ignored while it is small; after that
// the damage is back at 0.
TEST_F(GatheringTest, ADepletedSourceShrinksWaitsAndGrowsBack) {
    GatherableSource* s = MakeSource(stack);
    s->TakeHit(10);
    EXPECT_TRUE(s->Depleted);
    Advance(0.6); // shrunk and hidden
    EXPECT_FALSE(s->_visualTransform->gameObject()->activeSelf());
    Advance(3.0); // waited, regrowing
    EXPECT_TRUE(s->_visualTransform->gameObject()->activeSelf());
    EXPECT_TRUE(s->Depleted);
    Advance(1.1);
    EXPECT_FALSE(s->Depleted);
    EXPECT_EQ(s->_currentHitPoint, 0);
    EXPECT_NEAR(s->_visualTransform->localScale().x, 1, 1e-4);
}

struct ToolChoiceCase {
    std::vector<int> tiers;
    std::vector<bool> worksStack;
    int chosen; // index of the tool taken out, -1 none
};

class ToolChoiceTest : public GatheringTest, public ::testing::WithParamInterface<ToolChoiceCase> {};

// One frame is enough for a standing actor to choose. Without a fitting tool the source stays
// pending instead of being forgotten.
TEST_P(ToolChoiceTest, TakesTheHighestTierThatWorksTheSource) {
    OwnTools(GetParam().tiers, GetParam().worksStack);
    Gatherer* g = MakeGatherer();
    g->SourceEntered(MakeSource(stack));
    Frames(1);
    const GatheringTool* tool = g->ActiveGatheringTool();
    if (GetParam().chosen < 0) {
        EXPECT_EQ(tool, nullptr);
        EXPECT_EQ(g->PendingSources(), 1u);
        return;
    }
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->_gatheringToolDefinition, tools[GetParam().chosen].get());
    EXPECT_EQ(tool->transform()->parent(), g->_playerHand.get());
}

// Equal tiers go to the tool that comes first. Tier counts among the fitting tools: with tiers 5
// and 2, where the 5 works crates, the 2 is taken.
INSTANTIATE_TEST_SUITE_P(
    Tiers, ToolChoiceTest,
    ::testing::Values(ToolChoiceCase{{2, 5}, {true, true}, 1}, ToolChoiceCase{{5, 2}, {true, true}, 0},
                      ToolChoiceCase{{3, 3}, {true, true}, 0}, ToolChoiceCase{{5, 2}, {false, true}, 1},
                      ToolChoiceCase{{5, 2}, {false, false}, -1}, ToolChoiceCase{{}, {}, -1}));

TEST_F(GatheringTest, ABoughtToolIsAvailableAtOnce) {
    OwnTools({1, 7}, {true, true});
    // Takes the second tool away again so that there is something to buy. The gatherer exists
    // before the purchase, so the lookup has to follow the list as it changes.
    toolList->SetRuntimeValue(Data::MakeIntList({0}));
    Gatherer* g = MakeGatherer();
    GatheringToolSeller* seller = MakeSeller(50, 30);
    ASSERT_TRUE(seller->Buy());
    g->SourceEntered(MakeSource(stack));
    Frames(1);
    ASSERT_NE(g->ActiveGatheringTool(), nullptr);
    EXPECT_EQ(g->ActiveGatheringTool()->_gatheringToolDefinition, tools[1].get());
}

TEST_F(GatheringTest, AnActorThatNeverStandsStillNeverTakesAToolOut) {
    OwnTools({1}, {true});
    Gatherer* g = MakeGatherer();
    actor->still = false;
    g->SourceEntered(MakeSource(stack));
    Frames(30);
    EXPECT_EQ(g->ActiveGatheringTool(), nullptr);
    // Stopping is raised in each of the 30 frames that the actor moves beside a pending source, so
    // listeners must cope with repeats.
    EXPECT_EQ(stops, 30);
    EXPECT_EQ(starts, 0);
}

// The first hit comes a full interval after the tool is out: with 0.5 s, nothing at 0.45 s and one
// hit of 5 at 0.55 s. One swing hits both sources; they do not take turns.
TEST_F(GatheringTest, TheToolHitsEverySourceInReachAtItsPace) {
    OwnTools({1}, {true}, 0.5f, 5);
    Gatherer* g = MakeGatherer();
    GatherableSource* a = MakeSource(stack);
    GatherableSource* b = MakeSource(stack);
    g->SourceEntered(a);
    g->SourceEntered(b);
    Frames(1);
    ASSERT_NE(g->ActiveGatheringTool(), nullptr);
    EXPECT_EQ(g->ActiveGatheringTool()->GatherableSources().size(), 2u);
    Advance(0.45);
    EXPECT_EQ(a->_currentHitPoint, 0);
    Advance(0.1);
    EXPECT_EQ(a->_currentHitPoint, 5);
    EXPECT_EQ(b->_currentHitPoint, 5);
}

TEST_F(GatheringTest, DropsReachTheInventoryAfterTheCollectDelay) {
    OwnTools({1}, {true});
    GatherableSource* s = MakeSource(stack);
    ASSERT_NE(GatherAt(s)->ActiveGatheringTool(), nullptr);
    s->TakeHit(6); // 3 items
    // The collect delay is 0.7 s, so the two checks fall at 0.65 s and 0.75 s. By the second one
    // the items have left the source's list and paper's counter has risen with them.
    Advance(0.65);
    EXPECT_EQ(Held(inventory, paper), 0);
    Advance(0.1);
    EXPECT_EQ(Held(inventory, paper), 3);
    EXPECT_TRUE(s->_instantiatedItems.empty());
    EXPECT_EQ(paper->Variable->RuntimeValue(), 3);
}

TEST_F(GatheringTest, DropsThatDoNotFitStayWithTheSource) {
    OwnTools({1}, {true});
    Gatherer* g = MakeGatherer();
    inventory->SetVisibleCapacity({1, 1, 2, 1, 1, 1}); // room for 2
    GatherableSource* s = MakeSource(stack);
    g->SourceEntered(s);
    Frames(1);
    s->TakeHit(10); // 4 items
    Advance(0.8);
    EXPECT_EQ(Held(inventory, paper), 2);
    EXPECT_EQ(s->_instantiatedItems.size(), 2u);
}

TEST_F(GatheringTest, AllSourcesDepletedPausesTheTool) {
    OwnTools({1}, {true});
    GatherableSource* s = MakeSource(stack);
    Gatherer* g = GatherAt(s, 2);
    ASSERT_NE(g->ActiveGatheringTool(), nullptr);
    EXPECT_TRUE(g->ActiveGatheringTool()->enabled());
    s->TakeHit(10);
    // The tool is switched off but stays the active one, unlike when the last source leaves.
    // Stopping is raised once for this change.
    const int before = stops;
    Frames(1);
    EXPECT_FALSE(g->ActiveGatheringTool()->enabled());
    EXPECT_EQ(stops, before + 1);
}

TEST_F(GatheringTest, TheLastSourceLeavingPutsTheToolAway) {
    OwnTools({1}, {true});
    GatherableSource* s = MakeSource(stack);
    Gatherer* g = GatherAt(s);
    ASSERT_NE(g->ActiveGatheringTool(), nullptr);
    // A Ref turns false when its object is destroyed, so it shows that the tool is gone and not
    // just dropped by the gatherer.
    engine::Ref<GatheringTool> tool(g->ActiveGatheringTool());
    const int before = stops;
    g->SourceLeft(s);
    Frames(1);
    EXPECT_EQ(g->ActiveGatheringTool(), nullptr);
    EXPECT_FALSE(tool);
    EXPECT_EQ(stops, before + 1);
    // It no longer collects from the source it left.
    s->TakeHit(5);
    Advance(1);
    EXPECT_EQ(Held(inventory, paper), 0);
}

TEST_F(GatheringTest, ASourceDestroyedWhileItsLastDropIsInTheAirStillPaysIt) {
    OwnTools({1}, {true});
    GatherableSource* s = MakeSource(stack, true);
    Gatherer* g = GatherAt(s);
    s->TakeHit(10); // 4 items; the source goes after 0.5 s, before the 0.7 s collect
    // Destroying the source cuts the collect delay short, and its drops are paid by 0.6 s. The
    // extra second at the end shows that the collection due at 0.7 s does not pay them again.
    const int before = stops;
    Advance(0.6);
    EXPECT_EQ(Held(inventory, paper), 4);
    EXPECT_EQ(g->ActiveGatheringTool(), nullptr);
    EXPECT_GT(stops, before);
    Advance(1);
    EXPECT_EQ(Held(inventory, paper), 4);
}

TEST_F(GatheringTest, AnUncollectedDropOfADestroyedSourceGoesBackToItsPool) {
    GatherableSource* s = MakeSource(stack, true);
    s->TakeHit(5);
    // No gatherer is near, so nobody takes the item before its source goes. The second hit
    // depletes the source and leads to its destruction; the item must then be alive but inactive.
    engine::Ref<Items::Item> item(s->_instantiatedItems.at(0).get());
    Advance(0.1);
    s->TakeHit(5);
    Advance(0.6);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->gameObject()->activeSelf());
}

struct BuyCase {
    int money, price;
    bool owned;
    bool bought;
    int moneyAfter;
};

class ToolSellerTest : public GatheringTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ToolSellerTest, BuysOnlyWhatIsAffordableAndNotYetOwned) {
    OwnTools({1, 2}, {true, true});
    toolList->SetRuntimeValue(
        Data::MakeIntList(GetParam().owned ? std::vector<int>{0, 1} : std::vector<int>{0}));
    GatheringToolSeller* seller = MakeSeller(GetParam().money, GetParam().price);
    // A seller whose tool is already owned raises _buyCompleted when it starts. This frame lets
    // that pass before the listener is attached, so the count covers Buy alone.
    Frames(1);
    int completed = 0;
    seller->_buyCompleted.Add([&] { ++completed; });
    EXPECT_EQ(seller->Buy(), GetParam().bought);
    EXPECT_EQ(seller->_money->RuntimeValue(), GetParam().moneyAfter);
    EXPECT_EQ(completed, GetParam().bought ? 1 : 0);
    EXPECT_EQ(toolList->RuntimeValue()->size(), GetParam().owned || GetParam().bought ? 2u : 1u);
}

// Money equal to the price is enough and leaves 0; one less is refused and stays untouched. An
// owned tool is refused whatever the money, and a price of 0 still counts as a purchase.
INSTANTIATE_TEST_SUITE_P(Buys, ToolSellerTest,
                         ::testing::Values(BuyCase{100, 30, false, true, 70}, BuyCase{30, 30, false, true, 0},
                                           BuyCase{29, 30, false, false, 29},
                                           BuyCase{100, 30, true, false, 100},
                                           BuyCase{10, 30, true, false, 10}, BuyCase{5, 0, false, true, 5}));

TEST_F(GatheringTest, ABoughtToolsSellerCompletesAgainAtTheNextStart) {
    OwnTools({1, 2}, {true, true});
    for (bool owned : {false, true}) {
        toolList->SetRuntimeValue(Data::MakeIntList(owned ? std::vector<int>{0, 1} : std::vector<int>{0}));
        // Created inactive so that the listener is in place before the start. Price and money are
        // both 0, so the unowned round also shows that starting does not buy by itself.
        GatheringToolSeller* seller = MakeSeller(0, 0, false);
        int completed = 0;
        seller->_buyCompleted.Add([&] { ++completed; });
        seller->gameObject()->SetActive(true);
        Frames(1);
        EXPECT_EQ(completed, owned ? 1 : 0) << "owned " << owned;
    }
}

} // namespace
