#pragma once

#include "game/levels/lessons/LessonBank.h"
#include "game/progress/ProgressEnums.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One answer box of a test paper and its key.
struct TestSheetAnswerData {
    std::string img;        // sprite shown in the box; empty: none
    std::string labelImg;   // sprite with the answer's label; empty: none
    std::string label;      // localization term of the answer text; empty: none
    bool isCorrect = false; // the key: the box should be ticked
};

// One paper: its boxes in marking order.
struct TestSheetData {
    std::vector<TestSheetAnswerData> testSheetAnswers;
};

// One subject's papers and where the bank has got to across plays.
class MarkTheBoxQuestionData : public LessonBankIndex {
public:
    std::vector<TestSheetData> testSheetsData;

    // `count` papers from the stored index on, wrapping round the bank (a bank
    // shorter than count repeats papers); empty for count <= 0 or an empty
    // bank. A negative stored index wraps too.
    std::vector<TestSheetData> GetTestSheetDatas(int count) const;
};

// The banks of every subject, read from "lessons/markbox/<Subject>.json".
class MarkTheBoxSubjectQuestions {
public:
    // The paper shows at most this many boxes.
    static constexpr int kMaxBoxes = 4;

    std::map<SubjectType, MarkTheBoxQuestionData> SubjectQuestions;

    // Problems found while loading, each naming the file and field. A bad
    // paper is left out; the rest of its bank still loads.
    std::vector<std::string> errors;

    static std::shared_ptr<MarkTheBoxSubjectQuestions> LoadFromResources(const std::string& folder);
    // One bank from its file text; appends problems to `errors`. False when
    // the file cannot be a bank at all (nothing kept).
    static bool ParseBank(const std::string& text, const std::string& fileName, MarkTheBoxQuestionData& out,
                          std::vector<std::string>& errors);

    // The shipped banks, loaded once (errors logged at that time).
    static std::shared_ptr<const MarkTheBoxSubjectQuestions> Shipped();
};
