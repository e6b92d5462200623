#pragma once

#include "engine/core/Prefab.h"
#include "engine/serialization/JsonFile.h"
#include "game/levels/checks/CheckThePracticleData.h"
#include "game/progress/ProgressEnums.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CheckThePracticleLoadResult;

// The practical assignments by subject (assets/checks/check_the_practicle.json).
// Works are named in the file by id; the content side resolves each id to the
// template of the work a pupil carries.
class CheckThePracticleSubjectQuestions {
public:
    // The template of a work id; an empty prefab for an id it does not know.
    using WorkLookup = std::function<engine::Prefab(const std::string& workId)>;

    static constexpr const char* kPath = "checks/check_the_practicle.json";

    std::map<SubjectType, CheckThePracticleData> SubjectQuestions;

    // The subject's assignment; null when the asset has none for it.
    const CheckThePracticleData* GetPracticle(SubjectType subjectType) const;

    // Reads and validates the file. An assignment with any error is left out
    // (so its subject reads as missing); every error names the file and field.
    static CheckThePracticleLoadResult Load(const WorkLookup& works, const std::string& relativePath = kPath);
    static CheckThePracticleLoadResult FromJson(const engine::Json& root, const std::string& fileName,
                                                const WorkLookup& works);

    // The works the data-file check judges ids by; content sets it with the
    // works it builds. Until then the check leaves work ids unjudged.
    static void SetKnownWorks(WorkLookup works);
};

struct CheckThePracticleLoadResult {
    std::shared_ptr<CheckThePracticleSubjectQuestions> questions =
        std::make_shared<CheckThePracticleSubjectQuestions>();
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};
