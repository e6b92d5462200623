#pragma once

#include "game/levels/lessons/askclass/AskTheClassQuestion.h"
#include "game/progress/Day.h"

#include <memory>
#include <vector>

class AskTheClassLevelValues : public LevelValues {
public:
    int numberOfQuestions = 5;
    std::shared_ptr<const AskTheClassSubjectQuestions> SubjectQuestions;
    std::vector<Question> questions; // not used

    // This play's questions for the subject; when it has no bank, the bank
    // of the day's first class, else the first non-empty bank (each step logged).
    std::vector<Question> GetQuestions(SubjectType subjectType) const;
    // Once per claim: the subject's bank moves on by numberOfQuestions.
    void IncrementIndex(SubjectType subjectType) const;
};
