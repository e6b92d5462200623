/*
 * Picks a subject's question bank and reads or advances it in steps of numberOfQuestions.
 */
#include "game/levels/lessons/askclass/AskTheClassLevelValues.h"

#include "engine/core/Log.h"

std::vector<Question> AskTheClassLevelValues::GetQuestions(SubjectType subjectType) const {
    if (!SubjectQuestions) {
        engine::Log::Error("SubjectQuestions or SubjectQuestions2 is null");
        return {};
    }
    // Only a bank with questions is accepted. If none is found the result is an empty list, and
    // StartLevel then ends the class.
    const AskTheClassQuestionData* bank = LessonBank::Choose(
        SubjectQuestions->SubjectQuestions2, subjectType,
        [](const AskTheClassQuestionData& b) { return !b.questions.empty(); },
        "No valid question data found");
    return bank ? bank->GetQuestions(numberOfQuestions) : std::vector<Question>{};
}

void AskTheClassLevelValues::IncrementIndex(SubjectType subjectType) const {
    if (SubjectQuestions)
        LessonBank::Advance(SubjectQuestions->SubjectQuestions2, subjectType, numberOfQuestions);
}
