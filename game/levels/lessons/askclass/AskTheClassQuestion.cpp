/*
 * Reads the question banks from JSON and hands out each play's share of them. LoadFromResources
 * passes ParseBank to the shared loader, and ParseBank sends each entry through ParseQuestion,
 * which rejects what could not be asked and answered. Problems are collected in one error list
 * along the way, and Shipped logs them after its single load.
 */
#include "game/levels/lessons/askclass/AskTheClassQuestion.h"

#include <utility>

// With 5 questions, a stored index of 3 and a count of 4, the result is questions 3, 4, 0 and 1.
std::vector<Question> AskTheClassQuestionData::GetQuestions(int count) const {
    return LessonBank::Rotated(questions, IndexNum(), count);
}

namespace {

using LessonBank::Problem;

// One question; false (with the problem noted) when it cannot be asked and answered.
bool ParseQuestion(const engine::Json& qj, const std::string& file, const std::string& field, Question& q,
                   std::vector<std::string>& errors) {
    // The object test comes first, so the field lookups after it only run on an object.
    if (!qj.is_object() || !qj.contains("questionStatement") || !qj["questionStatement"].is_string() ||
        qj["questionStatement"].get<std::string>().empty()) {
        Problem(errors, file, field + ".questionStatement", "missing or empty; question left out");
        return false;
    }
    q.questionStatement = qj["questionStatement"].get<std::string>();
    const engine::Json* answers = qj.contains("answers") ? &qj["answers"] : nullptr;
    if (!answers || !answers->is_array() || answers->size() < 2 || answers->size() > 4) {
        Problem(errors, file, field + ".answers", "needs two to four answers; question left out");
        return false;
    }
    bool answerable = false;
    for (std::size_t a = 0; a < answers->size(); ++a) {
        const engine::Json& aj = (*answers)[a];
        // A missing field is allowed and takes its default below, no text or not correct. A field
        // of the wrong type drops the whole question, not just that answer.
        if (!aj.is_object() || (aj.contains("answerStatement") && !aj["answerStatement"].is_string()) ||
            (aj.contains("isCorrect") && !aj["isCorrect"].is_boolean())) {
            Problem(errors, file, field + ".answers[" + std::to_string(a) + "]",
                    "not an answer record; question left out");
            return false;
        }
        Answer ans;
        ans.answerStatement = aj.value("answerStatement", std::string());
        ans.isCorrect = aj.value("isCorrect", false);
        // A correct answer nobody says could never be accepted: the lesson would stall.
        if (ans.isCorrect && !ans.answerStatement.empty()) answerable = true;
        q.answers.push_back(std::move(ans));
    }
    if (!answerable) {
        Problem(errors, file, field + ".answers", "no correct answer with a text; question left out");
        return false;
    }
    return true;
}

} // namespace

// False means the file itself could not be read. A bank whose questions were all left out still
// returns true with an empty list.
bool AskTheClassSubjectQuestions::ParseBank(const std::string& text, const std::string& fileName,
                                            AskTheClassQuestionData& out, std::vector<std::string>& errors) {
    engine::Json qs;
    if (!LessonBank::ReadBankFile(text, fileName, "questions", out.id, qs, errors)) return false;
    for (std::size_t i = 0; i < qs.size(); ++i) {
        // A fresh question for each entry, because a rejected one may already hold some answers.
        Question q;
        if (ParseQuestion(qs[i], fileName, "questions[" + std::to_string(i) + "]", q, errors))
            out.questions.push_back(std::move(q));
    }
    return true;
}

std::shared_ptr<AskTheClassSubjectQuestions>
AskTheClassSubjectQuestions::LoadFromResources(const std::string& folder) {
    auto banks = std::make_shared<AskTheClassSubjectQuestions>();
    banks->SubjectQuestions2 = LessonBank::LoadSubjects<AskTheClassQuestionData>(
        folder, "no questions for this subject", ParseBank, banks->errors);
    return banks;
}

std::shared_ptr<const AskTheClassSubjectQuestions> AskTheClassSubjectQuestions::Shipped() {
    // A function-local static is initialised once, even with several threads calling, so later
    // calls share the same banks and log nothing.
    static const std::shared_ptr<const AskTheClassSubjectQuestions> shipped = [] {
        auto banks = LoadFromResources("lessons/askclass");
        LessonBank::LogProblems(banks->errors);
        return banks;
    }();
    return shipped;
}
