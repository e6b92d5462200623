/*
 * Runs a transformer, its monitor and a spawner against inventories, stepping time to see what
 * each holds at every stage. MakePress wires a transformer between an input and an output
 * inventory: inputs are collected, directly or through a queue, then a second timer runs and the
 * product goes to the output once there is room. The monitor shows what the recipe still misses.
 * Objects that need their fields on activation are built inactive and switched on last.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Processors/Spawner.h"
#include "hopper/Processors/Transformer.h"
#include "tests/hopper/EconomyFixture.h"

namespace {
using namespace economytest;
using Hopper::Processors::Transformers::MonitorEntrySpriteText;
using Hopper::Processors::Transformers::Transformer;
using Hopper::Processors::Transformers::TransformerDefinition;
using Hopper::Processors::Transformers::TransformerMonitor;

class ProcessorsTest : public EconomyTest {
protected:
    // A press gets two of these on one object, so the returned pointer, and not a component
    // lookup, tells them apart.
    Interactables::Timer* MakeTimer(engine::GameObject* go, float duration) {
        auto* t = go->AddComponent<Interactables::Timer>();
        t->_duration = duration;
        return t;
    }
    // A notebook press: 2 paper + 1 wood make 1 notebook.
    Transformer* MakePress(bool queue, Interactables::RowColumnHeight output = {2, 2, 2, 1, 1, 1}) {
        paper = Definition("Paper");
        wood = Definition("Wood");
        notebook = Definition("Notebook");
        auto def = std::make_shared<TransformerDefinition>();
        def->Ruleset.Inputs = {{paper, 2}, {wood, 1}};
        def->Ruleset.Outputs = {{notebook, 1}};
        input = MakeInventory("Input", {3, 3, 3, 1, 1, 1});
        // The parameter hides the member of the same name, hence this->.
        this->output = MakeInventory("Output", output);
        auto* go = engine::GameObject::Create("Press");
        // Inactive while it is being wired, so that the transformer first becomes active with its
        // definition, inventories and timers in place.
        go->SetActive(false);
        auto* t = go->AddComponent<Transformer>();
        t->_definition = def;
        t->_inputInventory = input;
        t->_outputInventory = this->output;
        t->_transformationTimer = MakeTimer(go, 0.5f);
        t->_collectingForTransformationTimer = MakeTimer(go, 0.1f);
        t->_usePreTransformationQueue = queue;
        // Three slots in a row, exactly what one recipe takes: 2 paper + 1 wood.
        t->_transformationQueueLayout = {1, 3, 1, 0.5f, 0.5f, 0.5f};
        t->_transformationQueue = engine::GameObject::Create("Queue", go->transform())->transform();
        go->SetActive(true);
        return t;
    }
    Items::ItemDefinitionPtr paper, wood, notebook;
    Storage::Inventory* input = nullptr;
    Storage::Inventory* output = nullptr;
};

TEST_F(ProcessorsTest, ARecipeCollectsItsInputsThenMakesItsOutput) {
    Transformer* press = MakePress(false);
    // The monitor, with one entry per input and one output.
    auto* mon = engine::GameObject::Create("Monitor", press->transform());
    // The entries have to be in their lists before the monitor wakes, as it fills in their texts
    // on activation.
    mon->SetActive(false);
    auto* monitor = mon->AddComponent<TransformerMonitor>();
    for (int i = 0; i < 3; ++i) {
        auto* e =
            engine::GameObject::Create("Entry", mon->transform())->AddComponent<MonitorEntrySpriteText>();
        e->_text = e->gameObject()->AddComponent<engine::Text>();
        (i < 2 ? monitor->_inputs : monitor->_outputs).push_back(e);
    }
    mon->SetActive(true);
    // The text counts what is still missing, so it starts at the full 2 and reaches 0 once the
    // paper is collected.
    EXPECT_EQ(monitor->_inputs[0]->_text->text(), "2");
    Give(input, paper, 2);
    Give(input, wood, 1);
    // Long enough to collect all three inputs, yet too short for the 0.5 s transformation that
    // follows to finish. The 0.6 s further down outlasts it.
    Advance(0.5);
    EXPECT_EQ(press->Missing(paper.get()), 0);
    EXPECT_EQ(press->Missing(wood.get()), 0);
    EXPECT_TRUE(press->transforming());
    EXPECT_EQ(monitor->_inputs[0]->_text->text(), "0");
    EXPECT_EQ(Held(output, notebook), 0);
    Advance(0.6);
    EXPECT_FALSE(press->transforming());
    EXPECT_EQ(Held(output, notebook), 1);
    EXPECT_TRUE(input->IsEmpty());
    // The monitor shows the whole recipe again.
    EXPECT_EQ(monitor->_inputs[0]->_text->text(), "2");
    EXPECT_EQ(monitor->_inputs[1]->_text->text(), "1");
}

TEST_F(ProcessorsTest, QueuedInputsTakeTheirSlotsAndFlyInTogether) {
    Transformer* press = MakePress(true);
    Give(input, paper, 2);
    Frames(20);
    // The two papers wait in the queue, and without the wood nothing starts.
    EXPECT_EQ(press->queued(), 2);
    EXPECT_FALSE(press->transforming());
    Give(input, wood, 1);
    Frames(20);
    EXPECT_EQ(press->queued(), 0); // all three flew into the machine
    EXPECT_TRUE(press->transforming());
}

TEST_F(ProcessorsTest, AFullOutputWaitsForRoomInsteadOfOverflowing) {
    Transformer* press = MakePress(false, {1, 1, 1, 1, 1, 1});
    // The brick fills the one-slot output before the press has anything to deliver.
    output->Add(Definition("Brick")->Pool->Get()); // the only slot taken
    Give(input, paper, 2);
    Give(input, wood, 1);
    // Far longer than collecting and transforming take, so only the lack of room can still hold
    // the notebook back.
    Advance(2);
    EXPECT_TRUE(press->waitingForRoom());
    EXPECT_EQ(Held(output, notebook), 0);
    EXPECT_EQ(output->_inventoryVisible.Count(), 1);
    Items::Item* taken = nullptr;
    // Takes out the brick. The notebook follows within two frames, much less than the 0.5 s of a
    // transformation, so it was finished and waiting.
    ASSERT_TRUE(output->TryRemoveLastVisibleItem(taken));
    Frames(2);
    EXPECT_EQ(Held(output, notebook), 1);
}

TEST_F(ProcessorsTest, AMonitorWithTooFewEntriesSaysSoAndStaysInItsFields) {
    Transformer* press = MakePress(false);
    auto* mon = engine::GameObject::Create("Monitor", press->transform());
    mon->SetActive(false);
    auto* monitor = mon->AddComponent<TransformerMonitor>();
    auto* e = engine::GameObject::Create("Entry", mon->transform())->AddComponent<MonitorEntrySpriteText>();
    e->_text = e->gameObject()->AddComponent<engine::Text>();
    // One entry for a recipe with two inputs: the paper gets it, and the wood has none.
    monitor->_inputs.push_back(e);
    mon->SetActive(true);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Not enough text fields to monitor"));
    EXPECT_EQ(e->_text->text(), "2");
}

TEST_F(ProcessorsTest, ASpawnerFillsItsStoreAndResumesWhenAnItemIsTaken) {
    // The item's visible flag decides which of the box's two stores it goes to; both have to
    // behave alike.
    struct Case {
        bool visible;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        auto chalk = Definition("Chalk", c.visible);
        // Room for two either way: a 1 x 2 x 1 layout for visible items and a limit of 2 for
        // invisible ones.
        Storage::Inventory* box = MakeInventory("Box", {1, 2, 1, 1, 1, 1}, 2);
        auto* go = engine::GameObject::Create("Spawner");
        auto* spawner = go->AddComponent<Hopper::Processors::Spawners::Spawner>();
        auto def = std::make_shared<Hopper::Processors::Spawners::SpawnerDefinition>();
        def->SpawningItem = chalk;
        spawner->_definition = def;
        spawner->_inventory = box;
        spawner->_timer = MakeTimer(go, 0.1f);
        // Time for about twenty periods of 0.1 s, so a spawner that ignored the limit would go
        // well past two.
        Advance(2);
        // Two made, in the store the definition names, and no more.
        EXPECT_EQ(Held(box, chalk), 2);
        EXPECT_EQ(c.visible ? box->_inventoryVisible.Count() : box->_inventoryInvisible.Count(), 2)
            << "the right store";
        Items::Item* taken = nullptr;
        ASSERT_TRUE(c.visible ? box->TryRemoveLastVisibleItem(taken)
                              : box->TryRemoveLastInvisibleItem(taken));
        // Several periods again, enough to replace the one item taken and to show that it stops at
        // two once more.
        Advance(0.5);
        EXPECT_EQ(Held(box, chalk), 2);
    }
}

} // namespace
