// The workshop scene played through its real pieces, in exact game time:
// gathering, selling, making, paying for stations, hiring, and its save.
#include "content/Scenes.h"
#include "content/workshop/WorkshopController.h"
#include "content/workshop/WorkshopData.h"
#include "content/workshop/WorkshopSave.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonAsset.h"
#include "game/progress/GameData.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Gathering/Gatherer.h"
#include "hopper/Interactables/InventoryTriggerAreas.h"
#include "hopper/Interactables/Unlocker.h"
#include "hopper/Items/Item.h"
#include "hopper/Processors/Transformer.h"
#include "hopper/Storage/Inventory.h"
#include "hopper/Workers/WorkerMover.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {
using namespace content::workshop;
using Hopper::Items::Item;

// Opens the real scene on fresh save data and drives it through its public pieces: items are
// handed over, trigger areas are entered by call and game time is advanced, so no test has to walk
// the teacher about.
class WorkshopTest : public sdtest::EngineTest {
protected:
    // The preferences directory is opened first, then the game data and the workshop's variables
    // in memory are cleared, so nothing from an earlier test is carried into the scene.
    WorkshopTest() {
        engine::PlayerPrefs::Open(dataDir.path());
        GameData::ResetMemoryState();
        WorkshopSave::ResetForNewRun();
        content::RegisterScenes(rt);
    }
    ~WorkshopTest() override {
        WorkshopSave::ResetForNewRun();
        engine::PlayerPrefs::Close();
    }
    // Loads the scene and gives its controller two frames to start. Called again in one test it
    // stands for a new program start, and the new reference is the one to use from then on.
    WorkshopController& Open() {
        rt.LoadScene(content::kWorkshopScene);
        Frames(2);
        EXPECT_TRUE(WorkshopController::Instance);
        return *WorkshopController::Instance;
    }
    // Items of a kind put on the teacher's back, as if gathered.
    Item* Give(WorkshopController& c, const std::string& name, int n) {
        Item* last = nullptr;
        for (int i = 0; i < n; ++i) {
            // Items come from their kind's own pool, as gathered ones do. The last one is
            // returned, or null when n is 0.
            last = Pool(c, name)->Get();
            c.playerInventory->Add(last);
        }
        return last;
    }
    // The pool of a kind, found through the press's or the paper buyer's lists.
    std::shared_ptr<Hopper::Items::ItemPool> Pool(WorkshopController& c, const std::string& name) {
        // The sources' drops are tried first, then the outputs of the stations that have a
        // machine. A name found in neither fails the test and gives null.
        for (const auto& s : c.sources)
            if (auto pool = s->GatherableDefinition->GatheringOutputItemPool;
                pool->ItemDefinitionOf()->name() == name)
                return pool;
        for (const auto& s : c.stations)
            if (s.machine)
                for (const auto& out : s.machine->Ruleset()->Outputs)
                    if (out.ItemDefinition->name() == name) return out.ItemDefinition->Pool;
        ADD_FAILURE() << "no pool for " << name;
        return nullptr;
    }
    static int Carried(const WorkshopController& c, const std::string& name) {
        int n = 0;
        // Counts what the visible inventory holds; empty slots are skipped, and the true or false
        // of the name match adds 1 or 0.
        for (const auto& item : c.playerInventory->_inventoryVisible.Items)
            n += item && item->Definition()->name() == name;
        return n;
    }
    static WorkshopVariables& Vars() { return WorkshopSave::Variables(); }
};

TEST_F(WorkshopTest, TheShippedTuningReadsClean) {
    const WorkshopData d = WorkshopData::Load();
    EXPECT_TRUE(d.errors.empty()) << (d.errors.empty() ? "" : d.errors.front());
    EXPECT_GE(d.stations.size(), 3u);
    EXPECT_EQ(d.tools.front().price, 0) << "the first tool is owned from the start";
}

// A broken field of the tuning: what is changed, and the field the message must name.
struct BrokenCase {
    const char* what;
    std::function<void(engine::Json&)> breakIt;
    // Path of the field as it stands in the JSON, with indices from 0, for example
    // "items[0].sellValue".
    const char* field;
};
class BrokenTuningTest : public WorkshopTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTuningTest, NamesTheFileAndTheFieldAndKeepsTheStations) {
    std::string error;
    // Starts from the shipped tuning and spoils one place in it. The shipped file reads without
    // errors, as the test above checks, so an error found here comes from the change.
    std::optional<engine::Json> root = engine::JsonAsset::Load(WorkshopData::kPath, error);
    ASSERT_TRUE(root) << error;
    GetParam().breakIt(*root);
    const WorkshopData d = WorkshopData::FromJson("workshop.json", *root);
    ASSERT_FALSE(d.errors.empty()) << GetParam().what;
    // One and the same message must hold both the file name and the field. Further messages may
    // stand beside it, since one bad value can upset more than one check.
    bool named = false;
    for (const std::string& e : d.errors)
        named |=
            e.find("workshop.json") != std::string::npos && e.find(GetParam().field) != std::string::npos;
    EXPECT_TRUE(named) << GetParam().what << ": " << d.errors.front();
}

// The expected path is not always the exact value changed: a step with damage 0 is reported as
// "sources[1].steps[0]", the step as a whole, and an unknown name in the seller's list as
// "imageSeller".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTuningTest,
    ::testing::Values(
        BrokenCase{"negative sell value", [](engine::Json& j) { j["items"][0]["sellValue"] = -1; },
                   "items[0].sellValue"},
        BrokenCase{"unknown drop", [](engine::Json& j) { j["sources"][0]["drops"] = "glue"; },
                   "sources[0].drops"},
        BrokenCase{"step without damage", [](engine::Json& j) { j["sources"][1]["steps"][0][0] = 0; },
                   "sources[1].steps[0]"},
        BrokenCase{"tool of no pace", [](engine::Json& j) { j["tools"][1]["interval"] = 0; },
                   "tools[1].interval"},
        BrokenCase{"tool for nothing", [](engine::Json& j) { j["tools"][2]["works"] = {"tree"}; },
                   "tools[2].works"},
        BrokenCase{"zero input", [](engine::Json& j) { j["stations"][0]["inputs"]["paper"] = 0; },
                   "stations[0].inputs.paper"},
        BrokenCase{"text price", [](engine::Json& j) { j["stations"][1]["price"] = "cheap"; },
                   "stations[1].price"},
        BrokenCase{"unknown seller item", [](engine::Json& j) { j["imageSeller"] = {"glue"}; },
                   "imageSeller"},
        BrokenCase{"no storeroom", [](engine::Json& j) { j.erase("storeroom"); }, "storeroom"},
        BrokenCase{"colour off the palette", [](engine::Json& j) { j["items"][1]["colour"] = "mauve"; },
                   "items[1].colour"}));

// The paper stack with scissors (0.35 s a hit, 1 damage; steps 2/1, 2/1, 2/2):
// drops at 0.70, 1.40 and 2.10 s, each on the back 0.7 s later.
struct CarryCase {
    // Game seconds since the gatherer met the source.
    double at;
    int carried;
};
class GatheringTimelineTest : public WorkshopTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(GatheringTimelineTest, PaperReachesTheBackSevenTenthsAfterItDrops) {
    WorkshopController& c = Open();
    auto* gatherer = c.player->GetComponent<Hopper::Gathering::Gatherer>();
    ASSERT_NE(gatherer, nullptr);
    // The gatherer is told directly that it has reached the first source, the paper stack, so
    // walking time does not enter the timeline.
    gatherer->SourceEntered(c.sources.front().get());
    Advance(GetParam().at);
    EXPECT_EQ(Carried(c, "Paper"), GetParam().carried) << GetParam().at;
    // The gathered count follows arrival on the back and not the drop: at 1.3 s the first sheet
    // has dropped at 0.70 but both numbers are still 0.
    EXPECT_EQ(Vars().gathered.RuntimeValue(), GetParam().carried);
}

// Arrivals fall at 0.70 + 0.7 = 1.4 s, 1.40 + 0.7 = 2.1 s and 2.10 + 0.7 = 2.8 s, the last with
// two sheets. The rows look before and after each of these, not at the moment itself: 1.3 and 1.5,
// 2.0 and 2.3, 2.7 and 3.0.
INSTANTIATE_TEST_SUITE_P(Timeline, GatheringTimelineTest,
                         ::testing::Values(CarryCase{1.3, 0}, CarryCase{1.5, 1}, CarryCase{2.0, 1},
                                           CarryCase{2.3, 2}, CarryCase{2.7, 2}, CarryCase{3.0, 4}));

TEST_F(WorkshopTest, ThePaperBuyerPaysForEachSheet) {
    WorkshopController& c = Open();
    Give(c, "Paper", 3);
    auto* pad = c.sellerPads.front()->GetComponent<Hopper::Interactables::InventoryCollectorTriggerArea>();
    // Stands for stepping onto the pad; the three seconds that follow leave time for the sheets to
    // go over one after another.
    pad->Enter(c.playerInventory.get());
    Advance(3);
    EXPECT_EQ(Carried(c, "Paper"), 0);
    // Three sheets bring 3 cash, so one sheet sells for 1.
    EXPECT_EQ(Vars().cash.RuntimeValue(), 3);
    EXPECT_EQ(Vars().sold.RuntimeValue(), 3);
}

TEST_F(WorkshopTest, PayingThePressOpensItAndItMakesANotebook) {
    WorkshopController& c = Open();
    WorkshopController::Station& press = c.stations.front();
    ASSERT_TRUE(press.machine);
    EXPECT_FALSE(press.opened->activeSelf());
    // Four more than the price. The 4 left at the end shows that the unlocker takes the price and
    // no more.
    Vars().cash.SetRuntimeValue(c.data.stations.front().price + 4);
    press.unlocker->Enter(c.playerInventory.get());
    Advance(0.7); // the price drains over 1.2 s (eased: the last coin goes in at about 1 s)
    EXPECT_FALSE(c.StationOpen(0));
    EXPECT_GT(press.unlocker->collected(), 0);
    // Brings the time to 1.4 s, past the 1.2 s the payment takes.
    Advance(0.7);
    EXPECT_TRUE(c.StationOpen(0));
    EXPECT_TRUE(press.opened->activeSelf());
    // The paying spot goes away once the station is open, so it cannot be paid twice.
    EXPECT_FALSE(press.unlocker->gameObject()->activeSelf());
    EXPECT_EQ(Vars().cash.RuntimeValue(), 4);
    // 2 paper + 1 wood in, a notebook out, taken by the teacher at the other pad.
    Give(c, "Paper", 2);
    Give(c, "Wood", 1);
    press.inputPad->GetComponent<Hopper::Interactables::InventoryCollectorTriggerArea>()->Enter(
        c.playerInventory.get());
    Advance(3.5);
    // The notebook counts as made while it still lies at the machine; it reaches the teacher's
    // back after the output pad is entered below.
    EXPECT_EQ(Vars().made.RuntimeValue(), 1);
    press.outputPad->GetComponent<Hopper::Interactables::InventoryFeederTriggerArea>()->Enter(
        c.playerInventory.get());
    Advance(1);
    EXPECT_EQ(Carried(c, "Notebook"), 1);
}

TEST_F(WorkshopTest, CashStationsToolsAndHelpersSurviveARestartThroughTheSave) {
    WorkshopController& c = Open();
    int helper = -1;
    // Finds the first station that brings a worker from the tuning itself, so the test holds when
    // stations are reordered. The loop stops at the first match.
    for (std::size_t i = 0; i < c.data.stations.size() && helper < 0; ++i)
        if (c.data.stations[i].workers > 0) helper = static_cast<int>(i);
    ASSERT_GE(helper, 0);
    Vars().cash.SetRuntimeValue(57);
    Vars().tools.AddElement(1);
    // Opened by call and not by paying, so the 57 cash set above is still whole when it is saved.
    c.OpenStation(0);
    c.OpenStation(helper);
    EXPECT_EQ(Vars().workers.RuntimeValue(), 1);
    EXPECT_EQ(c.workerManager->activeEmployees().size(), 1u);
    engine::Application::NotifyQuitting(); // the app quits: the save is written
    ASSERT_TRUE(std::filesystem::exists(dataDir / "gamedata.json"));

    WorkshopSave::ResetForNewRun(); // a new program: defaults, nothing read yet
    // Zero here proves the memory is empty, so the 57 read after the next Open must come from the
    // file.
    EXPECT_EQ(Vars().cash.RuntimeValue(), 0);
    WorkshopController& again = Open();
    EXPECT_EQ(Vars().cash.RuntimeValue(), 57);
    EXPECT_TRUE(again.StationOpen(0));
    EXPECT_TRUE(again.stations.front().opened->activeSelf());
    EXPECT_FALSE(again.stations.front().unlocker->gameObject()->activeSelf());
    // Tool 1 was added by hand above; tool 0 would prove nothing, because it is owned from the
    // start.
    EXPECT_TRUE(Vars().tools.Contains(1));
    // The helper is back at work, and not counted as a second hire.
    EXPECT_EQ(again.workerManager->activeEmployees().size(), 1u);
    EXPECT_EQ(Vars().workers.RuntimeValue(), 1);
}

TEST_F(WorkshopTest, AStationTheSaveNamesButTheWorkshopLacksIsIgnored) {
    {
        // The file is written before the scene is first opened, and the inner braces close it, so
        // the whole text is on disk when the save is read.
        std::ofstream file(dataDir / "gamedata.json");
        file << R"({"Version": 0, "Saves": {"workshop.stations": {"$type": "IntList", "value": [99]}}})";
    }
    WorkshopController& c = Open();
    // The unknown station is named in the log, and loading goes on: the scene opens and station 0
    // is still closed.
    EXPECT_TRUE(log->Contains("station 99"));
    EXPECT_FALSE(c.StationOpen(0));
}

TEST_F(WorkshopTest, ABoughtToolLeavesItsStandAndTheOfferCloses) {
    WorkshopController& c = Open();
    // Exactly the price, so the purchase must bring the cash to 0.
    Vars().cash.SetRuntimeValue(c.data.tools[1].price);
    // Standing at a tool makes it the one on offer; BuyOfferedTool takes no index and works on
    // that offer.
    c.StandAtTool(1);
    ASSERT_EQ(c.toolOffered(), 1);
    EXPECT_TRUE(c.buyPanel->activeSelf());
    EXPECT_TRUE(c.BuyOfferedTool());
    EXPECT_EQ(Vars().cash.RuntimeValue(), 0);
    EXPECT_TRUE(Vars().tools.Contains(1));
    // The stands share the tools' indices, so stand 1 belongs to tool 1.
    EXPECT_FALSE(c.toolStands[1]->activeSelf());
    EXPECT_FALSE(c.buyPanel->activeSelf());
    EXPECT_FALSE(c.BuyOfferedTool()); // nothing on offer: no second charge
}

} // namespace
