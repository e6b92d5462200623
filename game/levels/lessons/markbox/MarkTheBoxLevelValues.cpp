/*
 * Picks the papers for one play and moves the subject's bank on afterwards. Both calls pass
 * numberOfStudents, so the step matches the number of papers asked for. With no SubjectTestSheet
 * the first logs an error and returns no papers, the second does nothing.
 */
#include "game/levels/lessons/markbox/MarkTheBoxLevelValues.h"

#include "engine/core/Log.h"

std::vector<TestSheetData> MarkTheBoxLevelValues::GetTestSheetDatas(SubjectType subjectType) const {
    if (!SubjectTestSheet) {
        engine::Log::Error("SubjectTestSheet or SubjectQuestions is null");
        return {};
    }
    const MarkTheBoxQuestionData* bank = LessonBank::Choose(
        SubjectTestSheet->SubjectQuestions, subjectType,
        [](const MarkTheBoxQuestionData& b) { return !b.testSheetsData.empty(); },
        "No valid test sheet data found");
    return bank ? bank->GetTestSheetDatas(numberOfStudents) : std::vector<TestSheetData>{};
}

void MarkTheBoxLevelValues::IncrementIndex(SubjectType subjectType) const {
    if (SubjectTestSheet)
        LessonBank::Advance(SubjectTestSheet->SubjectQuestions, subjectType, numberOfStudents);
}
