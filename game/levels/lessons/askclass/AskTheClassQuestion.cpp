#include "game/levels/lessons/askclass/AskTheClassQuestion.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonFile.h"

int AskTheClassQuestionData::IndexNum() const {
    return engine::PlayerPrefs::GetInt(id, 0);
}

void AskTheClassQuestionData::SetIndexNum(int value) const {
    engine::PlayerPrefs::SetInt(id, value);
}

std::vector<Question> AskTheClassQuestionData::GetQuestions(int count) const {
    std::vector<Question> out;
    const int size = static_cast<int>(questions.size());
    if (count <= 0 || size == 0) return out;
    // A stored index may be negative (edited store): wrap it into the bank.
    const int start = ((IndexNum() % size) + size) % size;
    out.reserve(count);
    for (int k = 0; k < count; ++k)
        out.push_back(questions[(start + k) % size]);
    return out;
}

namespace {

void Problem(std::vector<std::string>& errors, const std::string& file, const std::string& field,
             const std::string& what) {
    errors.push_back(file + ": " + field + ": " + what);
}

} // namespace

bool AskTheClassSubjectQuestions::ParseBank(const std::string& text, const std::string& fileName,
                                            AskTheClassQuestionData& out, std::vector<std::string>& errors) {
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
    out.id = id->get<std::string>();
    auto qs = root.find("questions");
    if (qs == root.end() || !qs->is_array()) {
        Problem(errors, fileName, "questions", "missing or not an array");
        return false;
    }
    for (std::size_t i = 0; i < qs->size(); ++i) {
        const engine::Json& qj = (*qs)[i];
        const std::string field = "questions[" + std::to_string(i) + "]";
        if (!qj.is_object() || !qj.contains("questionStatement") || !qj["questionStatement"].is_string() ||
            qj["questionStatement"].get<std::string>().empty()) {
            Problem(errors, fileName, field + ".questionStatement", "missing or empty; question left out");
            continue;
        }
        Question q;
        q.questionStatement = qj["questionStatement"].get<std::string>();
        const engine::Json* answers = qj.contains("answers") ? &qj["answers"] : nullptr;
        if (!answers || !answers->is_array() || answers->size() < 2 || answers->size() > 4) {
            Problem(errors, fileName, field + ".answers", "needs two to four answers; question left out");
            continue;
        }
        bool ok = true;
        bool answerable = false;
        for (std::size_t a = 0; a < answers->size() && ok; ++a) {
            const engine::Json& aj = (*answers)[a];
            if (!aj.is_object() || (aj.contains("answerStatement") && !aj["answerStatement"].is_string()) ||
                (aj.contains("isCorrect") && !aj["isCorrect"].is_boolean())) {
                Problem(errors, fileName, field + ".answers[" + std::to_string(a) + "]",
                        "not an answer record; question left out");
                ok = false;
                break;
            }
            Answer ans;
            ans.answerStatement = aj.value("answerStatement", std::string());
            ans.isCorrect = aj.value("isCorrect", false);
            // A correct answer nobody says could never be accepted: the lesson would stall.
            if (ans.isCorrect && !ans.answerStatement.empty()) answerable = true;
            q.answers.push_back(std::move(ans));
        }
        if (!ok) continue;
        if (!answerable) {
            Problem(errors, fileName, field + ".answers", "no correct answer with a text; question left out");
            continue;
        }
        out.questions.push_back(std::move(q));
    }
    return true;
}

std::shared_ptr<AskTheClassSubjectQuestions>
AskTheClassSubjectQuestions::LoadFromResources(const std::string& folder) {
    auto banks = std::make_shared<AskTheClassSubjectQuestions>();
    for (int s = 0; s < kSubjectTypeCount; ++s) {
        const auto subject = static_cast<SubjectType>(s);
        const std::string file = folder + "/" + std::string(ToString(subject)) + ".json";
        const std::optional<std::string> text = engine::Resources::LoadText(file);
        if (!text) {
            Problem(banks->errors, file, "(file)", "missing; no questions for this subject");
            continue;
        }
        AskTheClassQuestionData data;
        if (ParseBank(*text, file, data, banks->errors)) banks->SubjectQuestions2[subject] = std::move(data);
    }
    return banks;
}

std::shared_ptr<const AskTheClassSubjectQuestions> AskTheClassSubjectQuestions::Shipped() {
    static std::shared_ptr<const AskTheClassSubjectQuestions> shipped = [] {
        auto banks = LoadFromResources("lessons/askclass");
        for (const std::string& e : banks->errors)
            engine::Log::Error(e);
        return std::shared_ptr<const AskTheClassSubjectQuestions>(banks);
    }();
    return shipped;
}
