#include "game/levels/lessons/markbox/MarkTheBoxLevelValues.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/progress/PrefKeys.h"

#include <exception>

std::vector<TestSheetData> MarkTheBoxLevelValues::GetTestSheetDatas(SubjectType subjectType) const {
    if (!SubjectTestSheet) {
        engine::Log::Error("SubjectTestSheet or SubjectQuestions is null");
        return {};
    }
    const auto& banks = SubjectTestSheet->SubjectQuestions;
    if (auto it = banks.find(subjectType); it != banks.end())
        return it->second.GetTestSheetDatas(numberOfStudents);
    return FallbackSheets();
}

std::vector<TestSheetData> MarkTheBoxLevelValues::FallbackSheets() const {
    const auto& banks = SubjectTestSheet->SubjectQuestions;
    try {
        GameManager* gm = GameManager::Instance.get();
        if (!gm) {
            engine::Log::Error("GameManager.Instance is null");
            return {};
        }
        const int day = GameManager::DayNum();
        if (day < 0 || day >= static_cast<int>(gm->days.size())) {
            engine::Log::Error("Invalid day index: " + std::to_string(day));
            return {};
        }
        const auto& subjects = gm->days[day].subjectDatas;
        if (subjects.empty()) {
            engine::Log::Error("No subject data available for current day");
            return {};
        }
        const SubjectType first = subjects.front().subject;
        if (auto it = banks.find(first); it != banks.end()) {
            engine::PlayerPrefs::SetInt(PrefKeys::SelectedSubject, static_cast<int>(first));
            engine::Log::Warning("Selected Subject not available, changed to " +
                                 std::string(ToString(first)));
            return it->second.GetTestSheetDatas(numberOfStudents);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while trying to get day's subject data: ") + e.what());
    }
    try {
        for (const auto& [subject, bank] : banks)
            if (!bank.testSheetsData.empty()) return bank.GetTestSheetDatas(numberOfStudents);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while trying to find valid subject: ") + e.what());
    }
    engine::Log::Error("No valid test sheet data found");
    return {};
}

void MarkTheBoxLevelValues::IncrementIndex(SubjectType subjectType) const {
    if (!SubjectTestSheet) return;
    const auto& banks = SubjectTestSheet->SubjectQuestions;
    auto it = banks.find(subjectType);
    if (it == banks.end()) return;
    it->second.SetIndexNum(it->second.IndexNum() + numberOfStudents);
}
