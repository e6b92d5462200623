/*
 * Pins down the rules of SaveManager: what a restore does with good, damaged and missing files,
 * and what a save may write afterwards. The fixture pairs a temporary data folder with one
 * variable of each kind; tests write gamedata.json by hand, restore, change variables, save, and
 * inspect the file and the log. A restore must come before the first save. Entries are judged one
 * by one, and a save that cannot be written leaves the previous file in place. The last tests
 * drive the same manager through AutomaticSaveLoad, with frames, pause and quit.
 */
#include "hopper/Data/SaveManager.h"
#include "engine/core/Application.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonFile.h"
#include "hopper/Data/AutomaticSaveLoad.h"
#include "hopper/Data/BoolListVariable.h"
#include "hopper/Data/BoolVariable.h"
#include "hopper/Data/FloatVariable.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/SaveManagerHelper.h"
#include "hopper/Data/SymbolicFloatVariable.h"
#include "hopper/Data/UniqueIntListVariable.h"
#include "tests/hopper/Data/EveryKindOfVariable.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using namespace Hopper::Data;
using engine::Json;
namespace fs = std::filesystem;

// Gives the raw text, for checks that a parsed tree cannot serve: the bytes of a corrupt file, or
// a number such as 1e400.
std::string ReadAll(const std::string& path) {
    std::string text, error;
    engine::JsonFile::ReadText(path, text, error);
    return text;
}

// A small set of variables of every kind, as content code would make them.
class SaveManagerTest : public sdtest::EngineTest, protected sdtest::EveryKindOfVariable {
protected:
    std::string path() const { return dataDir / "gamedata.json"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // restore that follows.
    void WriteFile(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    // Throws on malformed JSON, so a test that reads a broken file back fails here.
    Json ReadFile() const { return Json::parse(ReadAll(path())); }
};

TEST_F(SaveManagerTest, EveryTypeRoundTripsThroughTheFile) {
    SaveManager manager(all);
    manager.RestoreAll();
    // The values sit at the edges of their types: the lowest int, the smallest denormal and the
    // largest float, which come back equal only if enough digits are written, and an empty list,
    // which must not turn into a missing one.
    cash.SetRuntimeValue(std::numeric_limits<int>::min());
    speed.SetRuntimeValue(std::numeric_limits<float>::denorm_min());
    open.SetRuntimeValue(true);
    money.SetRuntimeValue(SymbolicFloat(7, std::numeric_limits<float>::max(), 3));
    levels.SetRuntimeValue(MakeIntList({std::numeric_limits<int>::max(), -3, 0}));
    flags.SetRuntimeValue(MakeBoolList({}));
    // Adds to the default {0}, hence the {0, 4} expected below.
    tools.AddElement(4);
    ASSERT_TRUE(manager.SaveAll());
    EXPECT_EQ(ReadFile()["Saves"]["cash"], Json::parse(R"({"$type": "Int", "value": -2147483648})"));
    EXPECT_EQ(ReadFile()["Version"], 0);

    IntVariable cash2{"Cash", "cash"};
    FloatVariable speed2{"Speed", "speed"};
    BoolVariable open2{"Open", "open"};
    SymbolicFloatVariable money2{"Money", "money"};
    // These defaults differ from what was saved, so a variable that was skipped by the restore
    // would show: levels2 would still be {5} and flags2 would still hold one element instead of
    // none.
    IntListVariable levels2{"Levels", "levels", {5}};
    BoolListVariable flags2{"Flags", "flags", {false}};
    UniqueIntListVariable tools2{"Tools", "tools"};
    SaveManager second({&cash2, &speed2, &open2, &money2, &levels2, &flags2, &tools2});
    second.RestoreAll();
    EXPECT_EQ(cash2.RuntimeValue(), std::numeric_limits<int>::min());
    EXPECT_EQ(speed2.RuntimeValue(), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(open2.RuntimeValue());
    EXPECT_EQ(money2.RuntimeValue(), SymbolicFloat(7, std::numeric_limits<float>::max(), 3));
    EXPECT_EQ(*levels2.RuntimeValue(), (std::vector<int>{std::numeric_limits<int>::max(), -3, 0}));
    EXPECT_TRUE(flags2.RuntimeValue()->empty());
    EXPECT_EQ(*tools2.RuntimeValue(), (std::vector<int>{0, 4}));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveManagerTest, UnicodeSaveIdsRoundTrip) {
    IntVariable a{"A", "学校-ﾃｽﾄ-✓", 1};
    // The quotes and the line break have to be escaped in the file and unescaped again before the
    // id can be matched.
    IntVariable b{"B", "Ünïcødé \"quoted\" \n id", 2};
    SaveManager manager({&a, &b});
    manager.RestoreAll();
    a.SetRuntimeValue(11);
    b.SetRuntimeValue(22);
    ASSERT_TRUE(manager.SaveAll());
    // Cleared after the save, so 11 and 22 can only have come back from the file.
    a.SetRuntimeValue(0);
    b.SetRuntimeValue(0);
    manager.RestoreAll();
    EXPECT_EQ(a.RuntimeValue(), 11);
    EXPECT_EQ(b.RuntimeValue(), 22);
}

// What a restore does with each kind of file: which variables keep their
// current value, what is logged, and that RestoreCompleted always fires once.
struct RestoreCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* file;       // nullptr: no file at all
    // Shows where the value came from: 99 means untouched, 10 means reset to the default, and any
    // other number was read from the file.
    int cash;               // expected after restore (current value before: 99, default 10)
    // Matched as part of the log. The table test also uses it to tell whether the entry was
    // refused. An empty string checks nothing; it does not demand a silent log.
    const char* logged;     // text of an expected log line, or ""
    bool movedAside;        // the file is kept as gamedata.json.corrupt
    // One when cash is set, whether from the file or to its default; zero when it keeps its
    // current value.
    int cashValueSetEvents; // ValueSet events of cash during the restore
};

class RestoreRulesTest : public SaveManagerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreRulesTest, Table) {
    const RestoreCase& c = GetParam();
    // A null pointer writes no file, while "" writes an empty one. The two differ: no file is a
    // normal first run, an empty file is moved aside as unreadable.
    if (c.file) WriteFile(c.file);
    SaveManager manager(all);
    // Set before the subscriptions below, so that this change is not counted and the events belong
    // to the restore alone.
    cash.SetRuntimeValue(99);
    int events = 0, completed = 0;
    engine::Subscription s1(cash.ValueSet, [&](int) { ++events; });
    engine::Subscription s2(manager.RestoreCompleted, [&] { ++completed; });
    manager.RestoreAll();

    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager.restoreFinished());
    EXPECT_EQ(cash.RuntimeValue(), c.cash);
    EXPECT_EQ(events, c.cashValueSetEvents);
    if (*c.logged) {
        EXPECT_TRUE(log->Contains(c.logged)) << "expected log: " << c.logged;
    }
    EXPECT_EQ(fs::exists(path() + ".corrupt"), c.movedAside);
    if (c.movedAside) {
        EXPECT_EQ(ReadAll(path() + ".corrupt"), c.file); // the player's bytes, untouched
        EXPECT_FALSE(fs::exists(path()));
    }
    // Saving after any restore works and produces a readable file. An entry
    // that could not be restored goes back exactly as it was read.
    EXPECT_TRUE(manager.SaveAll());
    // The wording of the expected log tells a refused entry from the rest. In WrongType, cash is
    // 99 in memory, yet the save must write back the Float entry with 4.5. In MissingId nothing
    // was refused, so the save writes 99.
    const bool kept = std::string_view(c.logged).find("was not restored") != std::string_view::npos ||
                      std::string_view(c.logged).find("is unknown") != std::string_view::npos;
    if (kept)
        EXPECT_EQ(ReadFile()["Saves"]["cash"], Json::parse(c.file)["Saves"]["cash"]);
    else
        EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], c.cash);
}

// The rows fall into three groups. With no file, or one that is moved aside, cash returns to 10
// with one event. A usable file without a good cash entry leaves 99 and raises none. A good entry
// sets its own value with one event. In LastSavesWins the first Saves offers cash 1, but the
// second replaces it whole and has no cash, so 99 stays.
INSTANTIATE_TEST_SUITE_P(
    Files, RestoreRulesTest,
    ::testing::Values(
        RestoreCase{"NoFile", nullptr, 10, "", false, 1},
        RestoreCase{"Restores", R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":42}}})", 42, "", false,
                    1},
        RestoreCase{"MissingId", R"({"Version":0,"Saves":{"speed":{"$type":"Float","value":2}}})", 99, "",
                    false, 0},
        RestoreCase{"UnknownIdIgnored", R"({"Version":0,"Saves":{"gone":{"$type":"Int","value":1}}})", 99, "",
                    false, 0},
        RestoreCase{"WrongType", R"({"Version":0,"Saves":{"cash":{"$type":"Float","value":4.5}}})", 99,
                    "Save id 'cash' (Cash) was not restored: the file holds Float, the variable is Int",
                    false, 0},
        RestoreCase{"WrongPayload", R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":"lots"}}})", 99,
                    "Save id 'cash' (Cash) was not restored: \"Int\": the value must be an integer", false,
                    0},
        RestoreCase{"UnknownType", R"({"Version":0,"Saves":{"cash":{"$type":"Gold","value":1}}})", 99,
                    "the type \"Gold\" is unknown", false, 0},
        RestoreCase{"NullValue", R"({"Version":0,"Saves":{"cash":null}})", 99, "was not restored", false, 0},
        RestoreCase{"MissingSaves", R"({"Version":0})", 99,
                    "has no Saves; every variable keeps its current value", false, 0},
        RestoreCase{"Truncated", R"({"Version":0,"Saves":{"cash":{"$type":"In)", 10, "moved to", true, 1},
        RestoreCase{"Empty", "", 10, "cannot be read", true, 1},
        RestoreCase{"NotAnObject", "[1,2]", 10, "it is not a JSON object", true, 1},
        RestoreCase{"SavesNotAnObject", R"({"Version":0,"Saves":[1]})", 10, "its Saves is not an object",
                    true, 1},
        // Repeated members count as in a parsed tree: the last one wins.
        RestoreCase{"LastSavesWins",
                    R"({"Saves":{"cash":{"$type":"Int","value":1}},"Version":0,)"
                    R"("Saves":{"speed":{"$type":"Float","value":2}}})",
                    99, "", false, 0},
        RestoreCase{"LastSavesNotAnObject", R"({"Saves":{"cash":{"$type":"Int","value":5}},"Saves":3})", 10,
                    "its Saves is not an object", true, 1},
        RestoreCase{
            "LastEntryWins",
            R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":1},"cash":{"$type":"Int","value":7}}})", 7,
            "", false, 1},
        // Only the document's own Saves, and only its own members, are entries.
        RestoreCase{"SavesInsideAnotherMember",
                    R"({"Other":{"Saves":{"cash":{"$type":"Int","value":5}}},"Saves":{},"Version":0})", 99,
                    "", false, 0},
        RestoreCase{"IdInsideAnotherEntry",
                    R"({"Version":0,"Saves":{"box":{"cash":{"$type":"Int","value":5}}}})", 99, "", false, 0},
        RestoreCase{"ObjectInAnArray", R"([{"Saves":{"cash":{"$type":"Int","value":5}}}])", 10,
                    "it is not a JSON object", true, 1},
        RestoreCase{"VersionAnObject",
                    R"({"Version":{"major":[1]},"Saves":{"cash":{"$type":"Int","value":5}}})", 5,
                    R"(has Version {"major":[1]}; reading it as version 0)", false, 1},
        RestoreCase{"ExtraMembersInAnEntry",
                    R"({"Saves":{"cash":{"note":[1,{"a":null}],"$type":"Int","value":6,"z":{}}}})", 6, "",
                    false, 1},
        RestoreCase{"NestedValue", R"({"Saves":{"cash":{"$type":"Int","value":{"a":[1,{"b":2.5}]}}}})", 99,
                    "Save id 'cash' (Cash) was not restored: \"Int\": the value must be an integer", false,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, OneBadEntryDoesNotStopTheOthers) {
    WriteFile(
        R"({"Version":0,"Saves":{"cash":{"$type":"Bool","value":true},"speed":{"$type":"Float","value":3.25},
                  "levels":{"$type":"IntList","value":[1,"x"]},"tools":{"$type":"IntList","value":[7,8]}}})");
    SaveManager manager(all);
    manager.RestoreAll();
    EXPECT_EQ(cash.RuntimeValue(), 10);
    EXPECT_FLOAT_EQ(speed.RuntimeValue(), 3.25f);
    EXPECT_EQ(*levels.RuntimeValue(), (std::vector<int>{1}));
    // The entry is tagged IntList although the variable is a UniqueIntListVariable: both kinds go
    // by the same type name in the file.
    EXPECT_EQ(*tools.RuntimeValue(), (std::vector<int>{7, 8}));
    // One for cash, whose entry is a Bool, and one for levels, whose list holds a string. The
    // other two entries log no error.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2u);
}

// With no file, defaults are raised as if they had been read, so listeners get a first value. The
// completion event must come last, because whoever waits for it expects the variables to be
// settled.
TEST_F(SaveManagerTest, FirstRunRaisesEveryDefaultThenCompletes) {
    SaveManager manager(all);
    std::vector<std::string> order;
    engine::Subscription a(cash.ValueSet, [&](int v) { order.push_back("cash " + std::to_string(v)); });
    engine::Subscription b(levels.ValueSet,
                           [&](const IntList& l) { order.push_back("levels " + std::to_string(l->size())); });
    engine::Subscription c(manager.RestoreCompleted, [&] { order.push_back("completed"); });
    manager.RestoreAll();
    EXPECT_EQ(order, (std::vector<std::string>{"cash 10", "levels 1", "completed"}));
    // The default list is not shared with the variable after the restore.
    levels.AddElement(2);
    // If the restore had handed out the default list itself, the added 2 would show here as {1,
    // 2}.
    EXPECT_EQ(*levels.InitialValue(), (std::vector<int>{1}));
}

TEST_F(SaveManagerTest, SaveBeforeRestoreIsRefusedAndKeepsTheFile) {
    const std::string original = R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":500}}})";
    WriteFile(original);
    SaveManager manager(all);
    // Before a restore the variables hold only defaults. Writing them now would replace the stored
    // 500 with 10.
    EXPECT_FALSE(manager.SaveAll());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "SaveAll refused: nothing has been restored yet"));
    EXPECT_EQ(ReadAll(path()), original);
    manager.RestoreAll();
    EXPECT_EQ(cash.RuntimeValue(), 500);
    EXPECT_TRUE(manager.SaveAll());
}

TEST_F(SaveManagerTest, ACorruptFileIsNeverOverwrittenAndEarlierOnesAreKept) {
    WriteFile("first garbage");
    SaveManager manager(all);
    manager.RestoreAll();
    // Puts a sound file at the path again, since the restore had moved the garbage away.
    ASSERT_TRUE(manager.SaveAll());
    WriteFile("second garbage");
    manager.RestoreAll();
    EXPECT_EQ(ReadAll(path() + ".corrupt"), "first garbage");
    // The plain .corrupt name is taken by then, so the second file gets a numbered one instead of
    // replacing the first.
    EXPECT_EQ(ReadAll(path() + ".corrupt.1"), "second garbage");
}

TEST_F(SaveManagerTest, StaleIdsAreDroppedAndNewIdsAddedOnTheNextSave) {
    WriteFile(R"({"Version":0,"Saves":{"gone":{"$type":"Int","value":1},"cash":{"$type":"Int","value":3}}})");
    SaveManager manager({&cash, &speed});
    manager.RestoreAll();
    ASSERT_TRUE(manager.SaveAll());
    const Json saves = ReadFile()["Saves"];
    // No variable owns this id, so its entry is not carried over. That differs from a refused
    // entry whose id does belong to a variable, which is written back.
    EXPECT_FALSE(saves.contains("gone"));
    EXPECT_EQ(saves["cash"]["value"], 3);
    // The file had no entry for speed; the save writes its current value, which is still the
    // default 1.5.
    EXPECT_EQ(saves["speed"], Json::parse(R"({"$type": "Float", "value": 1.5})"));
}

TEST_F(SaveManagerTest, NonFiniteFloatsNeverReachTheFile) {
    SaveManager manager(all);
    manager.RestoreAll();
    speed.SetRuntimeValue(4.0f);
    // This save makes 4.0 and the default 2.5 the last good values, which the next one falls back
    // on.
    ASSERT_TRUE(manager.SaveAll());
    speed.SetRuntimeValue(std::numeric_limits<float>::quiet_NaN());
    money.SetRuntimeValue(SymbolicFloat(1, std::numeric_limits<float>::infinity(), 3));
    ASSERT_TRUE(manager.SaveAll());
    const std::string text = ReadAll(path());
    // JSON has no form for NaN or infinity, and the library writes them as null, which the next
    // restore would refuse.
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    const Json saves = Json::parse(text)["Saves"];
    EXPECT_EQ(saves["speed"]["value"], 4.0); // the last good value
    // Falling back replaces the whole entry, so the infinite number does not reach the file
    // through a member of a composite value.
    EXPECT_EQ(saves["money"]["value"]["_number"], 2.5);
    EXPECT_TRUE(log->Contains(
        "Save id 'speed' not saved: the value is not a number (NaN); the last saved value is kept"));
}

// The last saved value of a variable that cannot be written is the one the
// file gave it when nothing was saved since; an entry that was refused at
// restore is not a saved value. Two variables on one id both take its entry.
TEST_F(SaveManagerTest, NonFiniteFloatAfterARestoreKeepsTheRestoredValue) {
    WriteFile(R"({"Version":0,"Saves":{"speed":{"$type":"Float","value":7.5},)"
              R"("money":{"$type":"Int","value":3},"cash":{"$type":"Int","value":42}}})");
    // Shares the id of cash on purpose: a single entry in the file has to reach both variables.
    IntVariable again{"CashCopy", "cash", 0};
    std::vector<Saveable<>*> list = all;
    list.push_back(&again);
    SaveManager manager(list);
    manager.RestoreAll();
    EXPECT_EQ(speed.RuntimeValue(), 7.5f);
    EXPECT_EQ(cash.RuntimeValue(), 42);
    EXPECT_EQ(again.RuntimeValue(), 42);
    speed.SetRuntimeValue(std::numeric_limits<float>::quiet_NaN());
    // The file's entry for money is an Int and is refused. Setting the variable then gives up that
    // held entry, and the new value cannot be written, so nothing is left to save for it.
    money.SetRuntimeValue(SymbolicFloat(1, std::numeric_limits<float>::infinity(), 3)); // refused at restore
    ASSERT_TRUE(manager.SaveAll());
    const Json saves = ReadFile()["Saves"];
    // Nothing was saved since the restore, so the 7.5 that was read stands in for the NaN.
    EXPECT_EQ(saves["speed"], Json::parse(R"({"$type":"Float","value":7.5})"));
    EXPECT_FALSE(saves.contains("money"));
    EXPECT_EQ(saves["cash"]["value"], 42);
}

// What this run wrote last stands until a restore reads the file again, and
// it survives a new list of variables.
TEST_F(SaveManagerTest, NonFiniteFloatKeepsWhatWasWrittenOrReadLast) {
    SaveManager manager(all);
    manager.RestoreAll();
    speed.SetRuntimeValue(2.0f);
    ASSERT_TRUE(manager.SaveAll());
    // The new list still contains speed. Its last written value, 2.0, must not be lost with the
    // old list.
    manager.SetSaveables({&cash, &open, &speed});
    speed.SetRuntimeValue(std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(manager.SaveAll());
    EXPECT_EQ(ReadFile()["Saves"]["speed"], Json::parse(R"({"$type":"Float","value":2.0})"));

    WriteFile(R"({"Version":0,"Saves":{"speed":{"$type":"Float","value":7.5}}})");
    // Reading the file again replaces 2.0 as the last known value, so the infinity set below falls
    // back to 7.5.
    manager.RestoreAll();
    EXPECT_EQ(speed.RuntimeValue(), 7.5f);
    speed.SetRuntimeValue(std::numeric_limits<float>::infinity());
    ASSERT_TRUE(manager.SaveAll());
    EXPECT_EQ(ReadFile()["Saves"]["speed"], Json::parse(R"({"$type":"Float","value":7.5})"));
}

TEST_F(SaveManagerTest, NonFiniteFloatWithNothingSavedBeforeIsLeftOut) {
    SaveManager manager(all);
    manager.RestoreAll();
    speed.SetRuntimeValue(-std::numeric_limits<float>::infinity());
    // Still counts as a success: a value that cannot be written does not fail the save.
    ASSERT_TRUE(manager.SaveAll());
    // The default 1.5 is not used as a substitute, because it was neither read from a file nor
    // written to one.
    EXPECT_FALSE(ReadFile()["Saves"].contains("speed"));
}

TEST_F(SaveManagerTest, DuplicateSaveIdsAreReportedAtLoad) {
    IntVariable again{"CashCopy", "cash", 0};
    const std::vector<Saveable<>*> list{&cash, &speed, &again};
    // The result names each variable of a clashing group, the first one included, in list order.
    // speed is alone on its id and stays out.
    EXPECT_EQ(Hopper::Helpers::SaveManagerHelper::FindDuplicates(list),
              (std::vector<Saveable<>*>{&cash, &again}));
    // Constructing the manager is enough to log the report; no restore or save is needed.
    SaveManager manager(list);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error,
                      "<color=#00FF00>Duplicate Save Ids found in the Save Manager: </color>"
                      "\n save id: cash in this object: Cash\n save id: cash in this object: CashCopy"));
}

TEST_F(SaveManagerTest, FailedWriteKeepsThePreviousSave) {
    SaveManager manager(all);
    manager.RestoreAll();
    ASSERT_TRUE(manager.SaveAll());
    const std::string before = ReadAll(path());
    // A folder at the temporary path keeps the manager from writing its file there, so the save
    // fails before the real file is touched.
    fs::create_directory(engine::AtomicFile::TemporaryPathFor(path()));
    cash.SetRuntimeValue(1234);
    EXPECT_FALSE(manager.SaveAll());
    EXPECT_EQ(ReadAll(path()), before);
    EXPECT_TRUE(log->Contains("Saving failed, the previous save is kept"));
}

TEST_F(SaveManagerTest, AnEntryThatCannotBeRestoredIsWrittenBackUntilTheGameSetsIt) {
    WriteFile(
        R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":"lots"},"speed":{"$type":"Float","value":2}}})");
    {
        SaveManager manager(all);
        manager.RestoreAll();
        EXPECT_EQ(cash.RuntimeValue(), 10); // plays on with its default
        speed.SetRuntimeValue(3.0f);
        ASSERT_TRUE(manager.SaveAll());
        // The entry is held for the whole run, not just for the first save after the restore.
        ASSERT_TRUE(manager.SaveAll()); // and again: still kept
        EXPECT_EQ(ReadFile()["Saves"]["cash"], Json::parse(R"({"$type":"Int","value":"lots"})"));
        EXPECT_EQ(ReadFile()["Saves"]["speed"]["value"], 3.0);
    }
    // The same variables under a new manager: cash is refused once more and its entry is held
    // again, until the next line sets it.
    SaveManager manager(all);
    manager.RestoreAll();
    // Only a set after the restore counts. In the table test cash is set to 99 beforehand, and a
    // refused entry is still written back.
    cash.SetRuntimeValue(25); // the game's own value now wins
    ASSERT_TRUE(manager.SaveAll());
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 25);
}

// A double ends near 1.8e308, so 1e400 is a fault of one entry and not of the document. Moving the
// whole file aside would cost the player cash and open as well.
TEST_F(SaveManagerTest, OneNumberNoDoubleHoldsSpoilsOnlyItsEntry) {
    const std::string file =
        R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":42},)"
        R"("speed":{"$type":"Float","value":1e400},"open":{"$type":"Bool","value":true}}})";
    WriteFile(file);
    SaveManager manager(all);
    manager.RestoreAll();
    EXPECT_FALSE(fs::exists(path() + ".corrupt"));
    EXPECT_EQ(cash.RuntimeValue(), 42);
    EXPECT_TRUE(open.RuntimeValue());
    EXPECT_FLOAT_EQ(speed.RuntimeValue(), 1.5f);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Save id 'speed' (Speed) was not restored"));
    cash.SetRuntimeValue(43);
    ASSERT_TRUE(manager.SaveAll());
    const std::string saved = ReadAll(path());
    // The entry returns character by character, without the spaces the writer puts into its own
    // output, since passing it through a double would lose the number.
    EXPECT_NE(saved.find(R"("speed": {"$type":"Float","value":1e400})"), std::string::npos) << saved;
    // The next run reads it the same way.
    SaveManager again(all);
    again.RestoreAll();
    EXPECT_EQ(cash.RuntimeValue(), 43);
    EXPECT_FALSE(fs::exists(path() + ".corrupt"));
}

TEST_F(SaveManagerTest, AnOversizedFileIsRefusedAndLeftAsItIs) {
    {
        std::ofstream out(path(), std::ios::binary);
        out << R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":42}},"pad":")";
        // The padding alone is as long as the limit, so the text around it takes the file past it.
        out << std::string(SaveManager::kMaxFileBytes, 'x') << "\"}";
    }
    // Measured after the block above has closed the stream; earlier, part of the text could still
    // be in its buffer.
    const auto size = fs::file_size(path());
    SaveManager manager(all);
    manager.RestoreAll();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "bytes, more than the"));
    EXPECT_EQ(cash.RuntimeValue(), 10);
    // The file was never read and may hold a good save, so writing the defaults over it is refused
    // for this manager.
    EXPECT_FALSE(manager.SaveAll());
    EXPECT_FALSE(manager.lastSaveError().empty());
    EXPECT_EQ(fs::file_size(path()), size);
    EXPECT_FALSE(fs::exists(path() + ".corrupt"));
}

// The leftover is 100000 characters, far longer than a save. If the writer reused the file without
// emptying it, braces would follow the new text, and both the size and the JSON check would fail.
TEST_F(SaveManagerTest, ALeftoverTemporaryFileNeverLeavesItsTail) {
    SaveManager manager(all);
    manager.RestoreAll();
    { std::ofstream(engine::AtomicFile::TemporaryPathFor(path())) << std::string(100000, '}'); }
    ASSERT_TRUE(manager.SaveAll());
    const std::string saved = ReadAll(path());
    EXPECT_LT(saved.size(), 2000u);
    EXPECT_TRUE(Json::accept(saved));
}

TEST_F(SaveManagerTest, TheTemporaryFileNeverFollowsALink) {
    sdtest::TempDir elsewhere;
    const std::string victim = elsewhere / "victim.txt";
    { std::ofstream(victim) << "not yours"; }
    // If the manager wrote through this link, the save would land in the other file, and renaming
    // the temporary file would then put the link itself at the save's path.
    fs::create_symlink(victim, engine::AtomicFile::TemporaryPathFor(path()));
    SaveManager manager(all);
    manager.RestoreAll();
    ASSERT_TRUE(manager.SaveAll());
    EXPECT_EQ(ReadAll(victim), "not yours");
    EXPECT_FALSE(fs::is_symlink(path()));
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 10);
}

// The new file is in place, but until its folder is synced a power cut may
// take the rename back: that is reported, never taken for a sound save.
TEST_F(SaveManagerTest, AFolderSyncThatFailsIsReported) {
    SaveManager manager(all);
    manager.RestoreAll();
    cash.SetRuntimeValue(12);
    // Stands in for the real sync and always fails. The message it returns has to reach
    // lastSaveError.
    engine::AtomicFile::SetFolderSyncForTests([](const std::string& folder, std::string* error) {
        if (error) *error = "cannot sync the folder " + folder + ": Input/output error";
        return false;
    });
    const bool saved = manager.SaveAll();
    // Taken out before the first check, because the hook belongs to AtomicFile and not to this
    // manager; left in place, it would make later saves fail too.
    engine::AtomicFile::SetFolderSyncForTests(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_NE(manager.lastSaveError().find("may not survive a power cut"), std::string::npos)
        << manager.lastSaveError();
    EXPECT_NE(manager.lastSaveError().find("cannot sync the folder " + dataDir.path()), std::string::npos)
        << manager.lastSaveError();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "may not survive a power cut"));
    // A false result does not mean that the old file is still there: here the new content is
    // already in place, unlike after a write that fails earlier.
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 12);
    // The next save that syncs is a sound one again.
    EXPECT_TRUE(manager.SaveAll());
    // A save that succeeds clears the error, so the text describes the latest attempt.
    EXPECT_TRUE(manager.lastSaveError().empty());
}

// --- automatic save and load ---------------------------------------------------

using AutomaticSaveLoadTest = SaveManagerTest;

TEST_F(AutomaticSaveLoadTest, RestoresAtStartSavesOnPauseAndQuit) {
    WriteFile(R"({"Version":0,"Saves":{"cash":{"$type":"Int","value":77}}})");
    SaveManager manager(all);
    engine::GameObject* go = nullptr;
    {
        // The manager is set inside the scope, before the first frame on which the component uses
        // it.
        engine::Runtime::BuildScope scope(rt);
        go = engine::GameObject::Create("Saver");
        go->AddComponent<AutomaticSaveLoad>()->SetSaveManager(&manager);
    }
    EXPECT_FALSE(manager.restoreFinished());
    // The restore belongs to the first frame, not to the creation of the component, as the check
    // above shows.
    Frames(1);
    EXPECT_EQ(cash.RuntimeValue(), 77);
    // The component moves its object to the persistent scene, so a scene change does not destroy
    // it.
    EXPECT_EQ(go->scene(), &rt.persistentScene());

    cash.SetRuntimeValue(1);
    engine::Application::SetPaused(true);
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 1);
    cash.SetRuntimeValue(2);
    engine::Application::SetPaused(false); // resuming never writes
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 1);
    engine::Application::SetPaused(true); // a second pause writes again
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 2);
    engine::Application::SetPaused(false);
    cash.SetRuntimeValue(3);
    engine::Application::NotifyQuitting();
    EXPECT_EQ(ReadFile()["Saves"]["cash"]["value"], 3);
}

TEST_F(AutomaticSaveLoadTest, SavingCanBeTurnedOff) {
    SaveManager manager(all);
    {
        engine::Runtime::BuildScope scope(rt);
        auto* saver = engine::GameObject::Create("Saver")->AddComponent<AutomaticSaveLoad>();
        saver->SetSaveManager(&manager);
        // Turns off only the writing: the restore on the first frame still takes place.
        saver->SetSaveAutomatically(false);
    }
    Frames(1);
    EXPECT_TRUE(manager.restoreFinished());
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    engine::Application::NotifyQuitting();
    // No file existed at the start, so its absence proves that neither the pause nor the quit
    // wrote one.
    EXPECT_FALSE(fs::exists(path()));
}

} // namespace
