/*
 * Checks the questions of the ask-the-class lesson from stored file to pay. AskTheClassLevelValues
 * hands out a run of questions from the bank chosen for a subject and moves that bank's stored
 * position on, using the shared bank rules. ParseBank drops bad questions one by one and names
 * them, and the shipped files are loaded to prove that they pass those checks and have their texts
 * in each language table. The last test covers the salary formula.
 */
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonFile.h"
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "game/levels/lessons/askclass/AskTheClassLevelValues.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/support/SpineTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Statements are numbered from Q0, so a test can read the order of questions straight from the
// texts. The id doubles as the PlayerPrefs key that holds the bank's position.
AskTheClassQuestionData Bank(int size, const std::string& id = "TestBank") {
    AskTheClassQuestionData bank;
    bank.id = id;
    for (int i = 0; i < size; ++i)
        bank.questions.push_back({"Q" + std::to_string(i), {{"A", true}, {"B", false}}});
    return bank;
}

std::vector<std::string> Statements(const std::vector<Question>& qs) {
    std::vector<std::string> out;
    for (const Question& q : qs)
        out.push_back(q.questionStatement);
    return out;
}

using BankTest = SpineTest;

TEST_F(BankTest, IncrementAdvancesTheSelectedSubjectsBankByTheQuestionsPerPlay) {
    auto banks = std::make_shared<AskTheClassSubjectQuestions>();
    banks->SubjectQuestions2[SubjectType::Maths] = Bank(7, "MathsBank");
    AskTheClassLevelValues values;
    values.numberOfQuestions = 3;
    values.SubjectQuestions = banks;
    engine::PlayerPrefs::SetInt("MathsBank", 5);
    // Starting at 5 in a bank of 7, three questions take indices 5 and 6 and then wrap to 0.
    EXPECT_EQ(Statements(values.GetQuestions(SubjectType::Maths)),
              (std::vector<std::string>{"Q5", "Q6", "Q0"}));
    values.IncrementIndex(SubjectType::Maths);
    // 5 + 3 is stored as 8, not wrapped to 1; reading does the wrapping.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MathsBank", 0), 8);
    values.IncrementIndex(SubjectType::History); // no bank: nothing stored, nothing thrown
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MathsBank", 0), 8);
}

// The chain's steps are the shared bank's; a subject without a bank falls back, in this lesson's words.
TEST_F(BankTest, ASubjectWithoutABankFallsBackInTheLessonsWords) {
    AskTheClassLevelValues values;
    values.numberOfQuestions = 2;
    // SubjectQuestions has not been set, which must give an empty list and a logged error instead
    // of a crash.
    EXPECT_TRUE(values.GetQuestions(SubjectType::Maths).empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "SubjectQuestions or SubjectQuestions2 is null"));

    auto banks = std::make_shared<AskTheClassSubjectQuestions>();
    banks->SubjectQuestions2[SubjectType::History] = Bank(4, "HistoryBank");
    // The values share this object and do not copy it, so emptying the map through banks further
    // down is seen by the next GetQuestions.
    values.SubjectQuestions = banks;
    Day day = MakeDay(1, 0);
    day.subjectDatas.push_back({"Class_History", SubjectType::History, 10, 20, true, false});
    // The manager has to exist before the next call, because the fallback takes the subject from
    // its current day.
    MakeManager({day});
    // HistoryBank has no stored position, so its questions start at index 0.
    EXPECT_EQ(Statements(values.GetQuestions(SubjectType::Maths)), (std::vector<std::string>{"Q0", "Q1"}));
    EXPECT_TRUE(log->Contains("Selected Subject not available, changed to History"));

    banks->SubjectQuestions2.clear();
    EXPECT_TRUE(values.GetQuestions(SubjectType::Maths).empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No valid question data found"));
}

TEST_F(BankTest, BadQuestionsAreLeftOutWithTheFileAndFieldNamed) {
    // Each rejected question has a single fault, so each gives one message. Q0 and Q6 also show
    // that an answer without isCorrect is accepted and counts as wrong, while Q4 shows that an
    // isCorrect that is not a boolean rejects the question.
    const std::string text = R"({"id": "B", "questions": [
        {"questionStatement": "Q0", "answers": [{"answerStatement": "A", "isCorrect": true}, {"answerStatement": "B"}]},
        {"questionStatement": "Q1", "answers": [{"answerStatement": "A"}, {"answerStatement": "B"}]},
        {"questionStatement": "Q2", "answers": [{"answerStatement": "", "isCorrect": true}, {"answerStatement": "B"}]},
        {"questionStatement": "Q3", "answers": [{"answerStatement": "A", "isCorrect": true}]},
        {"questionStatement": "Q4", "answers": [{"answerStatement": "A", "isCorrect": "yes"}, {"answerStatement": "B"}]},
        {"questionStatement": "", "answers": [{"answerStatement": "A", "isCorrect": true}, {"answerStatement": "B"}]},
        {"questionStatement": "Q6", "answers": [{"answerStatement": "A"}, {"answerStatement": "B", "isCorrect": true}]}
    ]})";
    AskTheClassQuestionData bank;
    std::vector<std::string> errors;
    // Returns true although five questions are bad: a faulty question costs only itself, while
    // text that is not a JSON object fails the whole file, as the end of this test shows.
    ASSERT_TRUE(AskTheClassSubjectQuestions::ParseBank(text, "bank.json", bank, errors));
    EXPECT_EQ(bank.id, "B");
    EXPECT_EQ(Statements(bank.questions), (std::vector<std::string>{"Q0", "Q6"}));
    // The indices are positions in the file, not in the filtered list, so a message leads to the
    // right entry even after earlier questions were dropped.
    const std::vector<std::string> expected = {
        "bank.json: questions[1].answers: no correct answer with a text; question left out",
        "bank.json: questions[2].answers: no correct answer with a text; question left out",
        "bank.json: questions[3].answers: needs two to four answers; question left out",
        "bank.json: questions[4].answers[0]: not an answer record; question left out",
        "bank.json: questions[5].questionStatement: missing or empty; question left out",
    };
    EXPECT_EQ(errors, expected);

    AskTheClassQuestionData broken;
    // Cleared so that the last comparison sees only the message from the broken file.
    errors.clear();
    EXPECT_FALSE(AskTheClassSubjectQuestions::ParseBank("{not json", "bad.json", broken, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"bad.json: (file): not a JSON object"});
}

// The shipped banks: every subject, ten questions or more, each answerable,
// ids unique, and every text present in every language.
TEST_F(BankTest, ShippedBanksAreCompleteAndAnswerable) {
    auto banks = AskTheClassSubjectQuestions::LoadFromResources("lessons/askclass");
    // Calling front() on an empty list would be undefined, but GoogleTest evaluates the streamed
    // part only when the expectation fails.
    EXPECT_TRUE(banks->errors.empty()) << banks->errors.front();
    // A missing language file is read as an empty object, and parsing runs with exceptions off, so
    // malformed text gives a value that is not an object. Either way the lookup below reports the
    // term as absent and the test fails normally.
    std::vector<engine::Json> tables;
    for (const char* lang : {"en", "es", "fr"})
        tables.push_back(engine::Json::parse(
            engine::Resources::LoadText(std::string("i18n/") + lang + ".json").value_or("{}"), nullptr,
            false));
    auto everywhere = [&](const std::string& term) {
        for (const engine::Json& t : tables)
            if (!t.is_object() || !t.contains(term)) return false;
        return true;
    };
    std::set<std::string> ids;
    for (int s = 0; s < kSubjectTypeCount; ++s) {
        const auto subject = static_cast<SubjectType>(s);
        SCOPED_TRACE(std::string(ToString(subject)));
        // Has to stop the test here, because the operator[] below would otherwise insert an empty
        // bank for the missing subject.
        ASSERT_TRUE(banks->SubjectQuestions2.count(subject));
        const AskTheClassQuestionData& bank = banks->SubjectQuestions2[subject];
        // insert reports false for a repeated id. Two banks with one id would share a stored
        // position, and playing one would move the other on.
        EXPECT_TRUE(ids.insert(bank.id).second);
        EXPECT_GE(bank.questions.size(), 10u);
        for (const Question& q : bank.questions) {
            EXPECT_TRUE(everywhere(q.questionStatement)) << q.questionStatement;
            EXPECT_GE(q.answers.size(), 2u);
            EXPECT_LE(q.answers.size(), 4u);
            for (const Answer& a : q.answers)
                EXPECT_TRUE(everywhere(a.answerStatement)) << a.answerStatement;
        }
    }
    // Fixed texts of the lesson's screens, which come from no bank and so are not reached by the
    // loop above.
    for (const char* term : {"ATC_Ask", "ATC_Break", "EndClass", "ATC_Tutorial1", "ATC_Tutorial2",
                             "questions answered correctly.", "Right", "Wrong", "Continue"})
        EXPECT_TRUE(everywhere(term)) << term;
}

TEST(AskTheClassSalary, KeptWithinThePayRange) {
    struct Case {
        int minPay, maxPay, correct, n, expected;
    };
    // Without the clamp, 7 right out of 5 would pay 10 + 7 * 4 = 38, and -1 would pay 6. In the
    // second row 21 / 5 is cut to 4, so the pay stays at 18.
    const Case cases[] = {
        {10, 30, 2, 5, 18},                      // 10 + 2 * (20 / 5)
        {10, 31, 2, 5, 18},                      // integer division of the range
        {10, 30, 5, 5, 30},  {10, 30, 7, 5, 30}, // more correct than questions: never above maxPay
        {10, 30, -1, 5, 10},                     // never below minPay
        {10, 30, 0, 0, 10},                      // no questions: minPay, no division by zero
    };
    for (const Case& c : cases) {
        SubjectData subject;
        subject.minPay = c.minPay;
        subject.maxPay = c.maxPay;
        EXPECT_EQ(AskTheClassLevel::ClampedSalary(subject, c.correct, c.n), c.expected)
            << c.correct << " of " << c.n;
    }
}

} // namespace
