/*
 * Checks the sorting data loaders from two sides: the data files at the loader's own path
 * constants must load without errors and with entry counts in a fixed range, and small inline JSON
 * with one or two faults must report them by field. A load result carries data and errors
 * together, so a test can ask for a message and for the surviving entries at once. Pencil faults
 * run through a table of rows, while shelves and geometry items share one direct test.
 */
#include "game/levels/sorting/SortingData.h"
#include "content/sorting/SortingContent.h"
#include "tests/support/EngineTest.h"

namespace {

class SortingDataTest : public sdtest::EngineTest {};

TEST_F(SortingDataTest, TheShippedFilesLoadClean) {
    const auto pencils = SortingDataLoader::LoadPencils(SortingDataLoader::kPencilsPath);
    EXPECT_TRUE(pencils.ok());
    EXPECT_EQ(pencils.data.holders.size(), 3u);
    const auto crayons = SortingDataLoader::LoadPencils(SortingDataLoader::kCrayonsPath);
    EXPECT_TRUE(crayons.ok());
    // Books and library go through one loader and share the limits of three to five shelves. The
    // path is streamed into each check so a failure tells which of the two files broke.
    for (const char* path : {SortingDataLoader::kBooksPath, SortingDataLoader::kLibraryPath}) {
        const auto books = SortingDataLoader::LoadBooks(path);
        EXPECT_TRUE(books.ok()) << path;
        EXPECT_GE(books.data.shelves.size(), 3u) << path;
        EXPECT_LE(books.data.shelves.size(), 5u) << path;
    }
    // The loader takes the list of known item ids from the content, so an instrument named in the
    // file but absent from that list counts as an error.
    const auto box = SortingDataLoader::LoadGeometry(SortingDataLoader::kGeometryPath,
                                                     content::sorting::GeometryItemIds());
    EXPECT_TRUE(box.ok());
    EXPECT_GE(box.data.items.size(), 6u);
    EXPECT_LE(box.data.items.size(), 8u);
}

struct BadRow {
    const char* json;
    const char* error; // part of the message
    // Number of holders still in the result despite the error: 1 where a valid holder comes first,
    // 0 where there is none to keep.
    std::size_t kept;
};

// The base fixture is already a gtest test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second test base.
class SortingDataErrors : public SortingDataTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(SortingDataErrors, NameTheFileAndFieldAndKeepTheRest) {
    const auto result =
        SortingDataLoader::PencilsFromJson(engine::Json::parse(GetParam().json), "pencils.json");
    ASSERT_FALSE(result.ok());
    bool found = false;
    // File name and field must sit in the same message; finding them in two different errors does
    // not count. The message may be anywhere in the list.
    for (const std::string& e : result.errors)
        found = found || (e.find("pencils.json") != std::string::npos &&
                          e.find(GetParam().error) != std::string::npos);
    EXPECT_TRUE(found) << (result.errors.empty() ? std::string("no error") : result.errors.front());
    EXPECT_EQ(result.data.holders.size(), GetParam().kept);
}

// A macro rather than a constant, because the rows below join it to their neighbours as adjacent
// string literals. The holder itself is valid: its range 1 to 3 rises and stays under maxPencils +
// 1 = 6.
#define OK_HOLDER                                                                                            \
    R"({"type": "Red", "colour": "#FF6B6B", "maxPencils": 5, "minPencilsAlreadyPlaced": 1, "maxPencilsAlreadyPlaced": 3, "holderRadius": 0.08})"

// Rows that begin with the valid holder put the broken one at index 1, hence the holders[1] paths.
// A range of 3 to 3 fails because the maximum must exceed the minimum, and a maximum of 4 with
// maxPencils 2 fails because 4 is over 2 + 1 = 3. In the last row both holders are valid alone,
// and the second is dropped as a repeat.
INSTANTIATE_TEST_SUITE_P(
    Table, SortingDataErrors,
    ::testing::Values(
        BadRow{R"({})", "holders", 0}, BadRow{R"({"holders": []})", "must not be empty", 0},
        BadRow{
            "{\"holders\": [" OK_HOLDER
            R"(, {"type": "Purple", "colour": "#FFFFFF", "maxPencils": 5, "minPencilsAlreadyPlaced": 1, "maxPencilsAlreadyPlaced": 3, "holderRadius": 0.08}]})",
            "holders[1].type", 1},
        BadRow{
            "{\"holders\": [" OK_HOLDER
            R"(, {"type": "Green", "colour": "#FFFFFF", "maxPencils": 5, "minPencilsAlreadyPlaced": 3, "maxPencilsAlreadyPlaced": 3, "holderRadius": 0.08}]})",
            "holders[1].maxPencilsAlreadyPlaced", 1},
        BadRow{
            "{\"holders\": [" OK_HOLDER
            R"(, {"type": "Green", "colour": "#FFFFFF", "maxPencils": 2, "minPencilsAlreadyPlaced": 0, "maxPencilsAlreadyPlaced": 4, "holderRadius": 0.08}]})",
            "at most maxPencils + 1", 1},
        BadRow{
            "{\"holders\": [" OK_HOLDER
            R"(, {"type": "Green", "colour": "green", "maxPencils": 2, "minPencilsAlreadyPlaced": 0, "maxPencilsAlreadyPlaced": 1, "holderRadius": 0.08}]})",
            "holders[1].colour", 1},
        BadRow{
            "{\"holders\": [" OK_HOLDER
            R"(, {"type": "Green", "colour": "#FFFFFF", "maxPencils": 2, "minPencilsAlreadyPlaced": 0, "maxPencilsAlreadyPlaced": 1, "holderRadius": 0}]})",
            "holders[1].holderRadius", 1},
        BadRow{"{\"holders\": [" OK_HOLDER ", " OK_HOLDER "]}", "repeats colour Red", 1}));

TEST_F(SortingDataTest, ShelvesAndInstrumentsAreCheckedToo) {
    const auto shelves = SortingDataLoader::BooksFromJson(
        engine::Json::parse(
            R"({"shelves": [{"subject": "Cooking", "label": "X", "colour": "#FFFFFF", "maxBooks": 2,
                                "minBooksAlreadyPlaced": 0, "maxBooksAlreadyPlaced": 1, "bookHeight": 0.05}]})"),
        "books.json");
    EXPECT_FALSE(shelves.ok());
    EXPECT_NE(shelves.errors.front().find("shelves[0].subject"), std::string::npos) << shelves.errors.front();
    const auto box =
        SortingDataLoader::GeometryFromJson(engine::Json::parse(R"({"items": ["ruler", "spoon", "ruler"]})"),
                                            "geometry_box.json", content::sorting::GeometryItemIds());
    // Errors come in item order: the unknown spoon at index 1, then the second ruler at index 2.
    // The count is asserted first because both entries are indexed below.
    ASSERT_EQ(box.errors.size(), 2u);
    EXPECT_NE(box.errors[0].find("items[1]"), std::string::npos) << box.errors[0];
    EXPECT_NE(box.errors[1].find("repeats"), std::string::npos) << box.errors[1];
    EXPECT_EQ(box.data.items, std::vector<std::string>{"ruler"});
}

} // namespace
