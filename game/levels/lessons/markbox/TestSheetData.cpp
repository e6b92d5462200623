#include "game/levels/lessons/markbox/TestSheetData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonFile.h"

int MarkTheBoxQuestionData::IndexNum() const {
    return engine::PlayerPrefs::GetInt(id, 0);
}

void MarkTheBoxQuestionData::SetIndexNum(int value) const {
    engine::PlayerPrefs::SetInt(id, value);
}

std::vector<TestSheetData> MarkTheBoxQuestionData::GetTestSheetDatas(int count) const {
    std::vector<TestSheetData> out;
    const int size = static_cast<int>(testSheetsData.size());
    if (count <= 0 || size == 0) return out;
    // An edited store may hold a negative index: wrap it into the bank.
    const int start = ((IndexNum() % size) + size) % size;
    out.reserve(count);
    for (int k = 0; k < count; ++k)
        out.push_back(testSheetsData[(start + k) % size]);
    return out;
}

namespace {

void Problem(std::vector<std::string>& errors, const std::string& file, const std::string& field,
             const std::string& what) {
    errors.push_back(file + ": " + field + ": " + what);
}

// An optional string field: absent is fine, anything but a string is not.
bool OptionalString(const engine::Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

bool MarkTheBoxSubjectQuestions::ParseBank(const std::string& text, const std::string& fileName,
                                           MarkTheBoxQuestionData& out, std::vector<std::string>& errors) {
    const engine::Json root = engine::Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Problem(errors, fileName, "(file)", "not a JSON object");
        return false;
    }
    auto id = root.find("id");
    if (id == root.end() || !id->is_string() || id->get<std::string>().empty()) {
        Problem(errors, fileName, "id", "missing or not a non-empty string");
        return false;
    }
    auto sheets = root.find("testSheetsData");
    if (sheets == root.end() || !sheets->is_array()) {
        Problem(errors, fileName, "testSheetsData", "missing or not an array");
        return false;
    }
    out.id = id->get<std::string>();
    for (std::size_t i = 0; i < sheets->size(); ++i) {
        const engine::Json& sj = (*sheets)[i];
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
        for (std::size_t a = 0; a < answers->size() && ok; ++a) {
            const engine::Json& aj = (*answers)[a];
            const std::string boxField = field + "[" + std::to_string(a) + "]";
            TestSheetAnswerData box;
            if (!aj.is_object()) {
                Problem(errors, fileName, boxField, "not an answer record; paper left out");
                ok = false;
                break;
            }
            for (auto [key, dest] : {std::pair<const char*, std::string*>{"img", &box.img},
                                     {"labelImg", &box.labelImg},
                                     {"label", &box.label}}) {
                if (!OptionalString(aj, key, *dest)) {
                    Problem(errors, fileName, boxField + "." + key, "not a string; paper left out");
                    ok = false;
                    break;
                }
            }
            if (!ok) break;
            // The key is the whole point of the paper: it must be stated.
            auto key = aj.find("isCorrect");
            if (key == aj.end() || !key->is_boolean()) {
                Problem(errors, fileName, boxField + ".isCorrect",
                        "missing or not true/false; paper left out");
                ok = false;
                break;
            }
            box.isCorrect = key->get<bool>();
            if (box.img.empty() && box.labelImg.empty() && box.label.empty()) {
                Problem(errors, fileName, boxField,
                        "shows nothing (no img, labelImg or label); paper left out");
                ok = false;
                break;
            }
            sheet.testSheetAnswers.push_back(std::move(box));
        }
        if (ok) out.testSheetsData.push_back(std::move(sheet));
    }
    return true;
}

std::shared_ptr<MarkTheBoxSubjectQuestions>
MarkTheBoxSubjectQuestions::LoadFromResources(const std::string& folder) {
    auto banks = std::make_shared<MarkTheBoxSubjectQuestions>();
    for (int s = 0; s < kSubjectTypeCount; ++s) {
        const auto subject = static_cast<SubjectType>(s);
        const std::string file = folder + "/" + std::string(ToString(subject)) + ".json";
        const std::optional<std::string> text = engine::Resources::LoadText(file);
        if (!text) {
            Problem(banks->errors, file, "(file)", "missing; no papers for this subject");
            continue;
        }
        MarkTheBoxQuestionData data;
        if (ParseBank(*text, file, data, banks->errors)) banks->SubjectQuestions[subject] = std::move(data);
    }
    return banks;
}

std::shared_ptr<const MarkTheBoxSubjectQuestions> MarkTheBoxSubjectQuestions::Shipped() {
    static std::shared_ptr<const MarkTheBoxSubjectQuestions> shipped = [] {
        auto banks = LoadFromResources("lessons/markbox");
        for (const std::string& e : banks->errors)
            engine::Log::Error(e);
        return std::shared_ptr<const MarkTheBoxSubjectQuestions>(banks);
    }();
    return shipped;
}
