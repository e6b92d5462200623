#pragma once

#include "game/levels/lessons/LessonBank.h"
#include "game/progress/ProgressEnums.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One answer a pupil can give; an empty statement means the seat says nothing.
struct Answer {
    std::string answerStatement; // localization term
    bool isCorrect = false;
};

struct Question {
    std::string questionStatement; // localization term
    std::vector<Answer> answers;
};

// One subject's question bank and where it has got to across plays.
class AskTheClassQuestionData : public LessonBankIndex {
public:
    std::vector<Question> questions;

    // `count` questions from the stored index on, wrapping round the bank;
    // empty for count <= 0 or an empty bank. A negative stored index wraps too.
    std::vector<Question> GetQuestions(int count) const;
};

// The banks of every subject, read from "lessons/askclass/<Subject>.json".
class AskTheClassSubjectQuestions {
public:
    std::map<SubjectType, AskTheClassQuestionData> SubjectQuestions2;

    // Problems found while loading, each naming the file and field. A bad
    // question is left out; the rest of its bank still loads.
    std::vector<std::string> errors;

    static std::shared_ptr<AskTheClassSubjectQuestions> LoadFromResources(const std::string& folder);
    // One bank from its file text; appends problems to `errors`.
    static bool ParseBank(const std::string& text, const std::string& fileName, AskTheClassQuestionData& out,
                          std::vector<std::string>& errors);

    // The shipped banks, loaded once (errors logged at that time).
    static std::shared_ptr<const AskTheClassSubjectQuestions> Shipped();
};
