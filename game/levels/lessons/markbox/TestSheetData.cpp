/*
 * Turns a subject's JSON text into test papers and deals them out in rotation. ParseBank checks
 * the frame of each paper and ParseBox each answer in it; a paper is kept whole or dropped whole,
 * with the reason added to the error list. LoadFromResources hands ParseBank to the shared loader,
 * and Shipped keeps one loaded result for all callers.
 */
#include "game/levels/lessons/markbox/TestSheetData.h"

#include <utility>

// With 5 papers, a stored index of 3 and a count of 4, the papers dealt are 3, 4, 0 and 1.
std::vector<TestSheetData> MarkTheBoxQuestionData::GetTestSheetDatas(int count) const {
    return LessonBank::Rotated(testSheetsData, IndexNum(), count);
}

namespace {

using LessonBank::Problem;

// An optional string field: absent is fine, anything but a string is not.
bool OptionalString(const engine::Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    // A null counts as absent too; out is left as it was, which for a new box means empty.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// One answer box; false (with the problem noted) when it cannot be shown or marked.
bool ParseBox(const engine::Json& aj, const std::string& file, const std::string& field,
              TestSheetAnswerData& box, std::vector<std::string>& errors) {
    if (!aj.is_object()) {
        Problem(errors, file, field, "not an answer record; paper left out");
        return false;
    }
    for (auto [key, dest] : {std::pair<const char*, std::string*>{"img", &box.img},
                             {"labelImg", &box.labelImg},
                             {"label", &box.label}}) {
        if (!OptionalString(aj, key, *dest)) {
            Problem(errors, file, field + "." + key, "not a string; paper left out");
            return false;
        }
    }
    // The key is the whole point of the paper: it must be stated.
    auto key = aj.find("isCorrect");
    // isCorrect defaults to false, so without this check a forgotten key would pass for a box that
    // wants a cross.
    if (key == aj.end() || !key->is_boolean()) {
        Problem(errors, file, field + ".isCorrect", "missing or not true/false; paper left out");
        return false;
    }
    box.isCorrect = key->get<bool>();
    if (box.img.empty() && box.labelImg.empty() && box.label.empty()) {
        Problem(errors, file, field, "shows nothing (no img, labelImg or label); paper left out");
        return false;
    }
    return true;
}

} // namespace

bool MarkTheBoxSubjectQuestions::ParseBank(const std::string& text, const std::string& fileName,
                                           MarkTheBoxQuestionData& out, std::vector<std::string>& errors) {
    engine::Json sheets;
    // Only this step can fail the bank as a whole. Later problems cost single papers, and the
    // result is true even if no paper is left.
    if (!LessonBank::ReadBankFile(text, fileName, "testSheetsData", out.id, sheets, errors)) return false;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const engine::Json& sj = sheets[i];
        // The index is the paper's place in the file, so messages still point to the right entry
        // after earlier papers were dropped.
        const std::string field = "testSheetsData[" + std::to_string(i) + "].testSheetAnswers";
        const engine::Json* answers =
            sj.is_object() && sj.contains("testSheetAnswers") ? &sj["testSheetAnswers"] : nullptr;
        if (!answers || !answers->is_array() || answers->empty() ||
            answers->size() > static_cast<std::size_t>(kMaxBoxes)) {
            Problem(errors, fileName, field,
                    "needs one to " + std::to_string(kMaxBoxes) + " answer boxes; paper left out");
            continue;
        }
        TestSheetData sheet;
        bool ok = true;
        // Stops at the first bad box, so a paper adds at most one problem to the list.
        for (std::size_t a = 0; a < answers->size() && ok; ++a) {
            TestSheetAnswerData box;
            ok = ParseBox((*answers)[a], fileName, field + "[" + std::to_string(a) + "]", box, errors);
            if (ok) sheet.testSheetAnswers.push_back(std::move(box));
        }
        if (ok) out.testSheetsData.push_back(std::move(sheet));
    }
    return true;
}

std::shared_ptr<MarkTheBoxSubjectQuestions>
MarkTheBoxSubjectQuestions::LoadFromResources(const std::string& folder) {
    auto banks = std::make_shared<MarkTheBoxSubjectQuestions>();
    banks->SubjectQuestions = LessonBank::LoadSubjects<MarkTheBoxQuestionData>(
        folder, "no papers for this subject", ParseBank, banks->errors);
    return banks;
}

std::shared_ptr<const MarkTheBoxSubjectQuestions> MarkTheBoxSubjectQuestions::Shipped() {
    // A function-local static is initialised on the first call only, so the files are read and
    // their problems logged once.
    static const std::shared_ptr<const MarkTheBoxSubjectQuestions> shipped = [] {
        auto banks = LoadFromResources("lessons/markbox");
        LessonBank::LogProblems(banks->errors);
        return banks;
    }();
    return shipped;
}
