#include "game/levels/lessons/askclass/AskTheClassLevelValues.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/progress/PrefKeys.h"

#include <exception>

std::vector<Question> AskTheClassLevelValues::GetQuestions(SubjectType subjectType) const {
    if (!SubjectQuestions) {
        engine::Log::Error("SubjectQuestions or SubjectQuestions2 is null");
        return {};
    }
    const auto& banks = SubjectQuestions->SubjectQuestions2;
    if (auto it = banks.find(subjectType); it != banks.end())
        return it->second.GetQuestions(numberOfQuestions);
    return FallbackQuestions();
}

std::vector<Question> AskTheClassLevelValues::FallbackQuestions() const {
    const auto& banks = SubjectQuestions->SubjectQuestions2;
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
            return it->second.GetQuestions(numberOfQuestions);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while trying to get day's subject data: ") + e.what());
    }
    try {
        for (const auto& [subject, bank] : banks)
            if (!bank.questions.empty()) return bank.GetQuestions(numberOfQuestions);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while trying to find valid subject: ") + e.what());
    }
    engine::Log::Error("No valid question data found");
    return {};
}

void AskTheClassLevelValues::IncrementIndex(SubjectType subjectType) const {
    if (!SubjectQuestions) return;
    const auto& banks = SubjectQuestions->SubjectQuestions2;
    auto it = banks.find(subjectType);
    if (it == banks.end()) return;
    it->second.SetIndexNum(it->second.IndexNum() + numberOfQuestions);
}
