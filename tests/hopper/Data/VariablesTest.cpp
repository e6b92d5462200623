/*
 * Checks the contract of the runtime variables: a write raises ValueSet, lists are shared through
 * handles, and a refused restore leaves the old value in place. The later tests add an
 * ObjectDatabase, which numbers its entries by position, and an IndexLookup, which turns the
 * indices in a saved list into the database's objects and follows that list as it changes.
 */
#include "hopper/Data/BoolListVariable.h"
#include "hopper/Data/BoolVariable.h"
#include "hopper/Data/FloatVariable.h"
#include "hopper/Data/IndexLookup.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/ObjectDatabase.h"
#include "hopper/Data/UniqueIntListVariable.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Hopper::Data;

class VariablesTest : public sdtest::EngineTest {};

TEST_F(VariablesTest, EveryWriteFiresEvenWhenEqual) {
    IntVariable cash("Cash", "cash", 5);
    std::vector<int> seen;
    engine::Subscription sub(cash.ValueSet, [&](int v) { seen.push_back(v); });
    cash.SetRuntimeValue(7);
    // The second 7 must be reported too, so a setter that skips equal values would break listeners
    // relying on every write.
    cash.SetRuntimeValue(7);
    cash.OnEnable(); // re-enabling puts the default back, and says so
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 5}));
    EXPECT_EQ(cash.RuntimeValue(), 5);
}

TEST_F(VariablesTest, AddElementRaisesTheLiveListObject) {
    IntListVariable list("Levels", "levels", {1});
    BoolListVariable flags("Flags", "flags", {true});
    // IntList is a handle to a shared list, so this copy refers to the same elements as the
    // variable and sees the 4 added later.
    IntList heldBefore = list.RuntimeValue();
    IntList raised;
    engine::Subscription sub(list.ValueSet, [&](const IntList& l) { raised = l; });
    list.AddElement(4);
    flags.AddElement(false);
    // Compares addresses, not contents: an event carrying an equal copy would fail here.
    EXPECT_EQ(raised.get(), list.RuntimeValue().get());
    EXPECT_EQ(*heldBefore, (std::vector<int>{1, 4})); // holders see the element at once
    EXPECT_EQ(*flags.RuntimeValue(), (std::vector<bool>{true, false}));
}

TEST_F(VariablesTest, EnablingCopiesTheDefaultList) {
    IntListVariable list("Levels", "levels", {1, 2});
    // The runtime list has to be a separate copy, or this 3 would end up in the default and
    // survive the next reset.
    list.AddElement(3);
    EXPECT_EQ(*list.InitialValue(), (std::vector<int>{1, 2}));
    // The default value handed out is the default list object itself.
    EXPECT_EQ(std::any_cast<IntList>(list.GetDefaultValue()).get(), list.InitialValue().get());
}

TEST_F(VariablesTest, CapturedListIsLiveAndRestoredListIsACopy) {
    IntListVariable list("Levels", "levels");
    // The capture holds the live list, not a snapshot, so the 9 added afterwards shows up in it.
    // Code that needs the state of this moment has to copy the elements itself.
    std::any capture = list.CaptureState();
    list.AddElement(9);
    EXPECT_EQ(*std::any_cast<IntList>(capture), (std::vector<int>{9}));

    IntList stored = MakeIntList({1, 2});
    ASSERT_TRUE(list.RestoreState(stored));
    // Restoring goes the other way and copies, so adding to the variable leaves the caller's list
    // at {1, 2}.
    list.AddElement(3);
    EXPECT_EQ(*stored, (std::vector<int>{1, 2}));
    EXPECT_NE(list.RuntimeValue().get(), stored.get());
}

TEST_F(VariablesTest, DuplicateInUniqueListLogsAndChangesNothing) {
    UniqueIntListVariable tools("OwnedTools", "tools", {3});
    int events = 0;
    engine::Subscription sub(tools.ValueSet, [&](const IntList&) { ++events; });
    tools.AddElement(3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "You are trying to add element 3 twice into the OwnedTools list"));
    EXPECT_EQ(events, 0);
    tools.AddElement(5);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(tools.Contains(5));
    EXPECT_FALSE(tools.Contains(4));
    EXPECT_EQ(*tools.RuntimeValue(), (std::vector<int>{3, 5}));
}

TEST_F(VariablesTest, RestoreOfAnotherTypeKeepsTheValue) {
    IntVariable count("Count", "count", 2);
    FloatVariable speed("Speed", "speed", 1.5f);
    BoolVariable open("Open", "open", true);
    int events = 0;
    engine::Subscription sub(count.ValueSet, [&](int) { ++events; });
    std::string why;
    // The stored type must match exactly: a float is refused by an int variable although C++ could
    // convert it, and an empty std::any is refused as well.
    EXPECT_FALSE(count.RestoreState(2.0f, &why));
    EXPECT_FALSE(speed.RestoreState(2, &why));
    EXPECT_FALSE(open.RestoreState(std::any(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(count.RuntimeValue(), 2);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(count.RestoreState(8));
    EXPECT_EQ(count.RuntimeValue(), 8);
}

// --- database and index lookup ----------------------------------------------

struct ToolDefinition : engine::Object, IDatabaseEntry {
    // Stays -1 until a database assigns the entry's position.
    int index = -1;
    int DatabaseIndex() const override { return index; }
    void SetDatabaseIndex(int i) override { index = i; }
};

TEST_F(VariablesTest, DatabaseNumbersEntriesByPositionSkippingHoles) {
    ToolDefinition a, c;
    // Building the database does the numbering. The null at position 1 still uses up its number,
    // so c gets 2 and ids stay equal to positions.
    ObjectDatabase<ToolDefinition> db({&a, nullptr, &c});
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(c.index, 2);
    std::vector<ToolDefinition*> out{&a};
    EXPECT_TRUE(db.GetObjects({2, 0}, out));
    EXPECT_EQ(out, (std::vector<ToolDefinition*>{&a, &c, &a})); // appended, not cleared
    // An empty id list yields false and leaves the output at its three entries.
    EXPECT_FALSE(db.GetObjects({}, out));
    // Ids that name nothing are skipped with a message instead of reading past the table.
    EXPECT_TRUE(db.GetObjects({1, 7, -1}, out));
    EXPECT_EQ(out.size(), 3u);
    // One error per bad id: 1 is the hole, 7 is past the end and -1 is negative. The call still
    // returns true although nothing was appended.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 3u);
}

TEST_F(VariablesTest, IndexLookupMirrorsTheSavedList) {
    ToolDefinition t0, t1, t2;
    ObjectDatabase<ToolDefinition> db({&t0, &t1, &t2});
    UniqueIntListVariable saved("OwnedTools", "tools");
    IndexLookup<ToolDefinition> lookup(&db, &saved);
    EXPECT_TRUE(lookup.AvailableObjects().empty());
    saved.AddElement(2);
    EXPECT_EQ(lookup.AvailableObjects(), (std::vector<ToolDefinition*>{&t2}));
    saved.AddElement(0);
    // Replacing the whole list must drop t2 and t0 from the lookup, not merely add t1.
    saved.SetRuntimeValue(MakeIntList({1}));
    EXPECT_EQ(lookup.AvailableObjects(), (std::vector<ToolDefinition*>{&t1}));
    lookup.OnDisable();
    EXPECT_TRUE(lookup.AvailableObjects().empty());
    // After OnDisable the lookup no longer follows the list, so this change must not refill it.
    saved.AddElement(2);
    EXPECT_TRUE(lookup.AvailableObjects().empty());
}

TEST_F(VariablesTest, RestoredIndexOutsideTheDatabaseKeepsTheList) {
    ToolDefinition t0, t1;
    ObjectDatabase<ToolDefinition> db({&t0, &t1});
    UniqueIntListVariable saved("OwnedTools", "tools", {1});
    IndexLookup<ToolDefinition> lookup(&db, &saved);
    std::string why;
    // The variable is given no database; the lookup is its only link to one, so it must exist
    // before the restore. Index 0 is valid but 5 is not, and the list is refused as a whole, with
    // no partial result.
    EXPECT_FALSE(saved.RestoreState(MakeIntList({0, 5}), &why));
    EXPECT_NE(why.find("index 5"), std::string::npos) << why;
    EXPECT_EQ(*saved.RuntimeValue(), (std::vector<int>{1}));
    EXPECT_EQ(lookup.AvailableObjects(), (std::vector<ToolDefinition*>{&t1}));
    EXPECT_TRUE(saved.RestoreState(MakeIntList({0})));
    EXPECT_EQ(lookup.AvailableObjects(), (std::vector<ToolDefinition*>{&t0}));
}

} // namespace
