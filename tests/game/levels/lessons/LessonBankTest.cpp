/*
 * Checks the shared code that picks a lesson's bank of items, reads a run of items from it and
 * remembers where the next play starts. The position is an integer in PlayerPrefs under the bank's
 * id; it grows without wrapping and is reduced to the bank's size on reading. Choosing a bank
 * tries the selected subject, then the first class of the current day, then the first bank with
 * items, and logs the step that fails. The last tests cover reading bank files and loading one for
 * each subject.
 */
#include "game/levels/lessons/LessonBank.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/support/SpineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;

// A bank of numbered items, stored under its own id.
struct NumberBank : LessonBankIndex {
    std::vector<int> items;
};

// Each item equals its own index, so the result of a rotation shows directly which positions were
// read.
NumberBank Bank(const std::string& id, int size) {
    NumberBank bank;
    bank.id = id;
    for (int i = 0; i < size; ++i)
        bank.items.push_back(i);
    return bank;
}

using Banks = std::map<SubjectType, NumberBank>;

class LessonBankTest : public SpineTest {
protected:
    const NumberBank* Choose(const Banks& banks, SubjectType selected) {
        // The predicate decides what counts as a usable bank, here one that has items, and the
        // last argument is the error logged when the whole search finds none.
        return LessonBank::Choose(
            banks, selected, [](const NumberBank& b) { return !b.items.empty(); }, "No valid data found");
    }
    // Builds a day whose classes keep the order given, which matters because the first class is
    // the one the fallback looks at.
    static Day DayOf(std::vector<SubjectType> subjects) {
        Day day;
        for (SubjectType s : subjects)
            day.subjectDatas.push_back({"Class", s, 10, 20, false, false});
        day.levelsData.push_back(LevelData{});
        return day;
    }
};

TEST_F(LessonBankTest, ItemsComeFromTheStoredIndexOnWrappingRoundTheBank) {
    struct Row {
        int size, start, count;
        std::vector<int> expected;
    };
    // Position start + i is taken modulo the size. From 4 in a bank of 5 that gives 4, 0, 1. A
    // negative start must be brought back into range: -15 in a bank of 7 leaves a remainder of -1
    // in C++, which becomes 6.
    const Row rows[] = {
        {5, 4, 3, {4, 0, 1}},
        {7, 5, 3, {5, 6, 0}},
        {2, 1, 5, {1, 0, 1, 0, 1}}, // a short bank repeats
        {5, -1, 2, {4, 0}},         // an edited store: wraps, never reads out of range
        {7, -15, 1, {6}},
        {5, 12, 1, {2}},
        {0, 3, 3, {}}, // an empty bank: nothing, and no division by zero
        {5, 4, 0, {}},
        {5, 4, -2, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("size " + std::to_string(row.size) + " from " + std::to_string(row.start));
        EXPECT_EQ(LessonBank::Rotated(Bank("b", row.size).items, row.start, row.count), row.expected);
    }
}

TEST_F(LessonBankTest, AdvanceMovesOnlyTheSelectedBankOn) {
    const Banks banks = {{SubjectType::Maths, Bank("Bank_Maths", 5)},
                         {SubjectType::Food, Bank("Bank_Food", 5)}};
    PlayerPrefs::SetInt("Bank_Maths", 4);
    LessonBank::Advance(banks, SubjectType::Maths, 3);
    // Stored as 4 + 3 = 7 although the bank has only 5 items; reading from 7 would then begin at
    // item 2.
    EXPECT_EQ(PlayerPrefs::GetInt("Bank_Maths", 0), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("Bank_Food"));
    LessonBank::Advance(banks, SubjectType::History, 3); // no bank: nothing stored
    EXPECT_FALSE(PlayerPrefs::HasKey("Bank_History"));
}

TEST_F(LessonBankTest, TheSelectedSubjectsBankComesFirst) {
    const Banks banks = {{SubjectType::Maths, Bank("Bank_Maths", 3)}};
    // Compares addresses: the result points into the caller's map, so it can be used only as long
    // as that map lives.
    EXPECT_EQ(Choose(banks, SubjectType::Maths), &banks.at(SubjectType::Maths));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u); // no GameManager needed
}

TEST_F(LessonBankTest, EachMissingPieceOfTheDayIsLoggedAndGivesNoBank) {
    const Banks banks = {{SubjectType::Maths, Bank("Bank_Maths", 3)}};
    // Food has no bank, so the search goes on to the current day, and that needs a GameManager,
    // which does not exist yet.
    EXPECT_EQ(Choose(banks, SubjectType::Food), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "GameManager.Instance is null"));

    MakeManager({DayOf({SubjectType::Geography})});
    // There is a single day, at index 0, so 3 lies past the end and -1 before the start. Both must
    // be caught before the list of days is indexed.
    GameManager::SetDayNum(3);
    EXPECT_EQ(Choose(banks, SubjectType::Food), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Invalid day index: 3"));
    GameManager::SetDayNum(-1);
    EXPECT_EQ(Choose(banks, SubjectType::Food), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Invalid day index: -1"));

    // The index is valid now, but the day has no classes, which is the next step that can fail.
    GameManager::Instance->days = {DayOf({})};
    GameManager::SetDayNum(0);
    EXPECT_EQ(Choose(banks, SubjectType::Food), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No subject data available for current day"));
    EXPECT_FALSE(log->Contains("No valid data found")); // the chain stops at the day
}

TEST_F(LessonBankTest, TheDaysFirstClassIsChosenAndBecomesTheSelection) {
    const Banks banks = {{SubjectType::Maths, Bank("Bank_Maths", 3)},
                         {SubjectType::Geography, Bank("Bank_Geo", 4)}};
    MakeManager({DayOf({SubjectType::Geography, SubjectType::Maths})});
    PlayerPrefs::SetInt(PrefKeys::SelectedSubject, 42); // no such subject: it has no bank
    EXPECT_EQ(LessonBank::SelectedSubject(), static_cast<SubjectType>(42));
    // Both subjects of the day have a bank, so the result shows that the day's order decides:
    // Geography is listed first. This fallback also writes its choice back as the new selection.
    EXPECT_EQ(Choose(banks, LessonBank::SelectedSubject()), &banks.at(SubjectType::Geography));
    EXPECT_TRUE(log->Contains("Selected Subject not available, changed to Geography"));
    EXPECT_EQ(LessonBank::SelectedSubject(), SubjectType::Geography);
}

TEST_F(LessonBankTest, ThenTheFirstBankWithItemsThenNone) {
    MakeManager({DayOf({SubjectType::TvFilm})});
    // The day's only class, TvFilm, has no bank here, which forces the last step. A std::map is
    // ordered by key, so the first bank means the first by enum value and not the first one
    // written in this list.
    const Banks banks = {{SubjectType::GeneralKnowledge, Bank("Bank_GK", 0)}, // empty: skipped
                         {SubjectType::Sports, Bank("Bank_Sports", 2)},
                         {SubjectType::History, Bank("Bank_History", 2)}};
    EXPECT_EQ(Choose(banks, SubjectType::Food), &banks.at(SubjectType::Sports));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectedSubject, 0), 0); // the selection stays

    const Banks empty = {{SubjectType::GeneralKnowledge, Bank("Bank_GK", 0)}};
    // The map has an entry, but its bank has no items, so it counts the same as having no bank.
    EXPECT_EQ(Choose(empty, SubjectType::Food), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No valid data found"));
}

TEST_F(LessonBankTest, AFileThatIsNoBankIsRefusedWithItsField) {
    struct Row {
        const char* text;
        const char* error; // empty: accepted
    };
    // The checks go from the outside in: the text must be a JSON object, then id a string with
    // content, then items an array. The last row passes with bare numbers, so the elements are
    // left for the lesson's own parser to judge.
    const Row rows[] = {
        {"{ not json", "x.json: (file): not a JSON object"},
        {"[1, 2]", "x.json: (file): not a JSON object"},
        {R"({"items": []})", "x.json: id: missing or not a non-empty string"},
        {R"({"id": "", "items": []})", "x.json: id: missing or not a non-empty string"},
        {R"({"id": 3, "items": []})", "x.json: id: missing or not a non-empty string"},
        {R"({"id": "k"})", "x.json: items: missing or not an array"},
        {R"({"id": "k", "items": {}})", "x.json: items: missing or not an array"},
        {R"({"id": "k", "items": [1, 2]})", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string id;
        engine::Json list;
        std::vector<std::string> errors;
        const bool ok = LessonBank::ReadBankFile(row.text, "x.json", "items", id, list, errors);
        EXPECT_EQ(ok, *row.error == 0);
        if (ok) {
            EXPECT_EQ(id, "k");
            EXPECT_EQ(list.size(), 2u);
            EXPECT_TRUE(errors.empty());
        } else {
            // Compares the whole list, so a bad file must give exactly one message and reading has
            // to stop at the first fault.
            EXPECT_EQ(errors, std::vector<std::string>{row.error});
        }
    }
}

TEST_F(LessonBankTest, EverySubjectsFileIsReadAndAMissingOneIsNoted) {
    std::vector<std::string> seen, errors;
    // Ignores the text and stores the path as the id, so the test can tell which file ended up
    // under which subject.
    auto parse = [&](const std::string&, const std::string& file, NumberBank& bank,
                     std::vector<std::string>&) {
        seen.push_back(file);
        bank.id = file;
        return true;
    };
    // Reads real resource files, so a markbox file has to exist for each subject or an error would
    // appear here.
    const auto banks = LessonBank::LoadSubjects<NumberBank>("lessons/markbox", "no papers", parse, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(banks.size(), static_cast<std::size_t>(kSubjectTypeCount));
    EXPECT_EQ(banks.at(SubjectType::TvFilm).id, "lessons/markbox/TvFilm.json");

    const auto none = LessonBank::LoadSubjects<NumberBank>("lessons/nowhere", "no papers", parse, errors);
    EXPECT_TRUE(none.empty());
    // One message for each subject: a missing file does not stop the loop, and no empty bank is
    // added in its place.
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(kSubjectTypeCount));
    EXPECT_EQ(errors.front(), "lessons/nowhere/GeneralKnowledge.json: (file): missing; no papers");
}

} // namespace
