/*
 * Holds the parts of the lesson banks that need no template: the stored selection and next index,
 * the lookup of the day's first subject, and the checks on a bank file's top level. Selection and
 * index live in PlayerPrefs, so they outlast a play. Load problems are gathered as strings for
 * LogProblems to write out together.
 */
#include "game/levels/lessons/LessonBank.h"

#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/progress/PrefKeys.h"

int LessonBankIndex::IndexNum() const {
    return engine::PlayerPrefs::GetInt(id, 0);
}

// Const because the number lives in the preferences and not in the object, which lets Advance move
// a bank in a const map. It is stored unwrapped; Rotated reduces it, so 7 in a bank of 5 starts at
// item 2.
void LessonBankIndex::SetIndexNum(int value) const {
    engine::PlayerPrefs::SetInt(id, value);
}

namespace LessonBank {

SubjectType SelectedSubject() {
    return static_cast<SubjectType>(engine::PlayerPrefs::GetInt(PrefKeys::SelectedSubject, 0));
}

std::optional<SubjectType> DaysFirstSubject() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        engine::Log::Error("GameManager.Instance is null");
        return std::nullopt;
    }
    const int day = GameManager::DayNum();
    if (day < 0 || day >= static_cast<int>(gm->days.size())) {
        engine::Log::Error("Invalid day index: " + std::to_string(day));
        return std::nullopt;
    }
    const auto& subjects = gm->days[day].subjectDatas;
    if (subjects.empty()) {
        engine::Log::Error("No subject data available for current day");
        return std::nullopt;
    }
    return subjects.front().subject;
}

void SelectInstead(SubjectType subject) {
    engine::PlayerPrefs::SetInt(PrefKeys::SelectedSubject, static_cast<int>(subject));
    engine::Log::Warning("Selected Subject not available, changed to " + std::string(ToString(subject)));
}

void Problem(std::vector<std::string>& errors, const std::string& file, const std::string& field,
             const std::string& what) {
    errors.push_back(file + ": " + field + ": " + what);
}

bool ReadBankFile(const std::string& text, const std::string& file, const char* listField, std::string& id,
                  engine::Json& list, std::vector<std::string>& errors) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const engine::Json root = engine::Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Problem(errors, file, "(file)", "not a JSON object");
        return false;
    }
    auto idField = root.find("id");
    // An empty id is refused because the id is the preference key of the bank's index.
    if (idField == root.end() || !idField->is_string() || idField->get<std::string>().empty()) {
        Problem(errors, file, "id", "missing or not a non-empty string");
        return false;
    }
    auto listJson = root.find(listField);
    if (listJson == root.end() || !listJson->is_array()) {
        Problem(errors, file, listField, "missing or not an array");
        return false;
    }
    // The outputs are written only after the checks pass, so a refused file leaves the caller's id
    // and list untouched.
    id = idField->get<std::string>();
    list = *listJson;
    return true;
}

std::optional<std::string> LoadBankText(const std::string& file) {
    return engine::Resources::LoadText(file);
}

void LogProblems(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        engine::Log::Error(e);
}

} // namespace LessonBank
