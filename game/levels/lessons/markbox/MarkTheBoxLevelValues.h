#pragma once

#include "game/levels/lessons/markbox/TestSheetData.h"
#include "game/progress/Day.h"

#include <memory>
#include <vector>

class MarkTheBoxLevelValues : public LevelValues {
public:
    int numberOfStudents = 4; // papers per play
    std::shared_ptr<const MarkTheBoxSubjectQuestions> SubjectTestSheet;
    std::vector<TestSheetData> testSheetsData; // not used

    // This play's papers for the subject; when it has no bank, the bank of
    // the day's first class, else the first non-empty bank (each step logged).
    std::vector<TestSheetData> GetTestSheetDatas(SubjectType subjectType) const;
    // Once per claim: the subject's bank moves on by numberOfStudents.
    void IncrementIndex(SubjectType subjectType) const;
};
