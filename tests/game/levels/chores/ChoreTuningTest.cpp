/*
 * Tests the readers of the three chore tuning files: the shipped ones must load without errors,
 * and a bad value must be reported with its file and its field. A reader returns a tuning together
 * with a list of errors, so the tests can look at both. The bad values come as a table of inline
 * JSON, sent to the right reader by a short kind name that is also the stem of the file name it is
 * given.
 */
#include "game/levels/chores/ChoreTuning.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace {

engine::Json Parse(const char* text) {
    return engine::Json::parse(text);
}

// A substring search, so a case names just the part of the message it cares about and the wording
// around it stays free.
bool Mentions(const std::vector<std::string>& errors, const std::string& what) {
    for (const std::string& e : errors)
        if (e.find(what) != std::string::npos) return true;
    return false;
}

class ChoreTuningTest : public sdtest::EngineTest {};

TEST_F(ChoreTuningTest, TheShippedFilesReadCleanly) {
    const auto sharpen = ChoreTuning::LoadSharpen();
    EXPECT_TRUE(sharpen.ok());
    EXPECT_EQ(sharpen.tuning.pencils.size(), 3u);
    const auto refill = ChoreTuning::LoadRefill();
    EXPECT_TRUE(refill.ok());
    ASSERT_EQ(refill.tuning.pens.size(), 3u);
    // A pen that starts at 1 would leave nothing to fill; the reader rejects that value, as the
    // table below shows.
    for (const auto& pen : refill.tuning.pens)
        EXPECT_LT(pen.fillAmount, 1.0f);
    const auto board = ChoreTuning::LoadBoard();
    EXPECT_TRUE(board.ok());
    EXPECT_GE(board.tuning.writings.size(), 3u);
    EXPECT_LE(board.tuning.writings.size(), 5u);
    for (const char* id : {"sums", "map", "poem"})
        EXPECT_NE(board.tuning.Find(id), nullptr) << id;
    // The mask keeps the board's shape, so the duster's round brush stays round.
    EXPECT_NEAR(board.tuning.maskSize.x / board.tuning.maskSize.y,
                board.tuning.boardSize.x / board.tuning.boardSize.y, 0.02f);
}

TEST_F(ChoreTuningTest, BadValuesAreNamedByFileAndField) {
    // Rows about other sharpen fields still carry one empty pencil object, since an empty list is
    // an error of its own. Indices in the field paths count from zero: points[1] is the second
    // point, whose x of 2 is off the board. For a repeated id it is the second writing that is
    // named.
    struct Case {
        const char* kind;
        const char* json;
        const char* field;
    } cases[] = {
        {"sharpen", R"({"pencils": []})", "pencils"},
        {"sharpen", R"({"pencils": [{"colour": "yellow"}]})", "pencils[0].colour"},
        {"sharpen", R"({"pickSpeed": 0, "pencils": [{}]})", "pickSpeed"},
        {"sharpen", R"({"vibrationTime": -4, "pencils": [{}]})", "vibrationTime"},
        {"refill", R"({"pens": [{"fillAmount": 1}]})", "pens[0].fillAmount"},
        {"refill", R"({"fillSpeed": -1, "pens": [{}]})", "fillSpeed"},
        {"refill", R"({"coverAnimDur": "slow", "pens": [{}]})", "coverAnimDur"},
        {"board", R"({"writings": []})", "writings"},
        {"board", R"({"writings": [{"id": "a"}]})", "writings[0].text"},
        {"board", R"({"writings": [{"id": "a", "text": [{"line": "HI#", "at": [0.1, 0.1]}]}]})",
         "writings[0].text[0].line"},
        {"board", R"({"writings": [{"id": "a", "text": [{"line": "HI", "at": [1.5, 0.1]}]}]})",
         "writings[0].text[0].at"},
        {"board",
         R"({"writings": [{"id": "a", "text": [{"line": "A VERY LONG LINE INDEED", "at": [0.5, 0.1]}]}]})",
         "writings[0].text[0].line"},
        {"board", R"({"writings": [{"id": "a", "lines": [{"points": [[0.1, 0.1], [2, 0.1]]}]}]})",
         "writings[0].lines[0].points[1]"},
        {"board",
         R"({"writings": [{"id": "a", "lines": [{"points": [[0.1, 0.1]]}]}, {"id": "a", "lines": [{"points": [[0.2, 0.2]]}]}]})",
         "writings[1].id"},
        {"board", R"({"boardSize": [0, 1], "writings": [{"id": "a", "lines": [{"points": [[0.1, 0.1]]}]}]})",
         "boardSize"},
        {"board", R"({"maskWidth": 4, "writings": [{"id": "a", "lines": [{"points": [[0.1, 0.1]]}]}]})",
         "maskWidth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const engine::Json root = Parse(c.json);
        // The readers return different types, so the errors are copied out of the branches and
        // checked in one place.
        std::vector<std::string> errors;
        if (std::string(c.kind) == "sharpen") {
            const auto r = ChoreTuning::SharpenFromJson(root, "sharpen.json");
            errors = r.errors;
            EXPECT_GT(r.tuning.pickSpeed, 0); // the defaults stand in
        } else if (std::string(c.kind) == "refill") {
            const auto r = ChoreTuning::RefillFromJson(root, "refill.json");
            errors = r.errors;
            // Holds for an empty list too; what matters is that no pen that comes through is
            // already full.
            for (const auto& pen : r.tuning.pens)
                EXPECT_LT(pen.fillAmount, 1.0f);
        } else {
            errors = ChoreTuning::BoardFromJson(root, "board.json").errors;
        }
        // Must stop the test, as errors.front() is read below for the failure text.
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(Mentions(errors, c.field)) << errors.front();
        EXPECT_TRUE(Mentions(errors, std::string(c.kind) + ".json")) << errors.front();
    }
}

TEST_F(ChoreTuningTest, AMissingFileIsReportedAndTheDefaultsPlay) {
    // A missing file comes back as an error in the result, and the tuning beside it can still be
    // read, though it holds no writings.
    const auto r = ChoreTuning::LoadBoard("chores/no_such_board.json");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(Mentions(r.errors, "no_such_board.json"));
    EXPECT_TRUE(r.tuning.writings.empty());
}

} // namespace
