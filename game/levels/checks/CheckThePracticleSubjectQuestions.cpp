/*
 * Loads the practical assignments and keeps them by subject, dropping any entry that has an error
 * while keeping the good ones. Load reads the file and passes it to FromJson, which checks each
 * entry and turns work ids into prefabs through the lookup it is given. The data-file check
 * registered here runs the same FromJson with the lookup stored by SetKnownWorks, or with one that
 * accepts every id until that is set. GetPracticle then serves the level from the finished map.
 */
#include "game/levels/checks/CheckThePracticleSubjectQuestions.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

bool IsWorkPicture(const std::string& sprite) {
    return std::find(engine::sprites::kWorks.begin(), engine::sprites::kWorks.end(), sprite) !=
           engine::sprites::kWorks.end();
}

// A function-local static is built on first use, so it is ready even if SetKnownWorks or the check
// is called while other globals are still being initialised.
CheckThePracticleSubjectQuestions::WorkLookup& KnownWorks() {
    static CheckThePracticleSubjectQuestions::WorkLookup works;
    return works;
}

// Every id names a work (a template that is never built): the check before
// content has said which works exist.
engine::Prefab AnyWork(const std::string& workId) {
    return engine::Prefab("Work/" + workId, [] { return static_cast<engine::GameObject*>(nullptr); });
}

const engine::DataFileLoaders::Registrar
    kAssignmentsFile({CheckThePracticleSubjectQuestions::kPath, "CheckThePracticle",
                      engine::JsonFileCheck([](const engine::Json& root, const std::string& fileName) {
                          // Read when the check runs and not when it is registered, so a lookup
                          // set in between is the one used.
                          const auto& works = KnownWorks();
                          return CheckThePracticleSubjectQuestions::FromJson(
                                     root, fileName,
                                     works ? works : CheckThePracticleSubjectQuestions::WorkLookup(AnyWork))
                              .errors;
                      })});

} // namespace

void CheckThePracticleSubjectQuestions::SetKnownWorks(WorkLookup works) {
    KnownWorks() = std::move(works);
}

// The pointer refers to the map's own entry: it stays valid while that entry and this object
// exist, so a caller that needs the data longer must copy it.
const CheckThePracticleData* CheckThePracticleSubjectQuestions::GetPracticle(SubjectType subjectType) const {
    auto it = SubjectQuestions.find(subjectType);
    return it != SubjectQuestions.end() ? &it->second : nullptr;
}

// An unreadable file still yields a questions object, only an empty one, so every subject then
// reads as having no assignment.
CheckThePracticleLoadResult CheckThePracticleSubjectQuestions::Load(const WorkLookup& works,
                                                                    const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) return FromJson(*root, relativePath, works);
    engine::Log::Error(error);
    CheckThePracticleLoadResult result;
    result.errors.push_back(error);
    return result;
}

CheckThePracticleLoadResult CheckThePracticleSubjectQuestions::FromJson(const engine::Json& root,
                                                                        const std::string& fileName,
                                                                        const WorkLookup& works) {
    CheckThePracticleLoadResult result;
    engine::JsonReader reader(fileName);
    const engine::Json& list = reader.RequireArray(root, "assignments");
    std::set<SubjectType> seen;
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
        const engine::Json& entry = list[i];
        const std::string ctx = "assignments[" + std::to_string(i) + "]";
        // The error count on entry is the mark for this assignment: if it has grown by the end of
        // the pass, something in this entry failed. Errors from earlier entries do not count
        // against it.
        const std::size_t errorsBefore = reader.errors().size();

        const std::string subjectName = reader.Require<std::string>(entry, "subject", ctx);
        const std::optional<SubjectType> subject = SubjectTypeFromName(subjectName);
        // An empty name is passed over here, because a missing field has already been reported by
        // Require and would otherwise give two errors.
        if (!subjectName.empty() && !subject)
            reader.Fail("subject", "is no subject: '" + subjectName + "'", ctx);
        else if (subject && !seen.insert(*subject).second)
            reader.Fail("subject", "repeats '" + subjectName + "'", ctx);

        // A required text that must not be empty; "" when it is missing or wrong.
        auto text = [&](const char* field, const std::string& context) {
            const std::size_t before = reader.errors().size();
            std::string value = reader.Require<std::string>(entry, field, context);
            // The emptiness test applies only if Require added no error, so a missing field is
            // reported once and not also as empty.
            if (reader.errors().size() == before && value.empty())
                reader.Fail(field, "must not be empty", context);
            return value;
        };

        CheckThePracticleData data;
        data.id = reader.Require<int>(entry, "id", ctx);
        data.questionStatement = text("questionStatement", ctx);
        data.correctPracticle = text("correctPracticle", ctx);
        if (!data.correctPracticle.empty() && !IsWorkPicture(data.correctPracticle))
            reader.Fail("correctPracticle", "names no work picture: '" + data.correctPracticle + "'", ctx);

        const engine::Json& worksJson = reader.RequireArray(entry, "practicles", ctx);
        if (worksJson.is_array() && worksJson.empty())
            reader.Fail("practicles", "must list at least one work", ctx);
        for (std::size_t w = 0; worksJson.is_array() && w < worksJson.size(); ++w) {
            const std::string wctx = ctx + ".practicles[" + std::to_string(w) + "]";
            const std::size_t before = reader.errors().size();
            PracticleData work;
            const std::string workId = reader.Require<std::string>(worksJson[w], "work", wctx);
            work.isCorrect = reader.Require<bool>(worksJson[w], "isCorrect", wctx);
            // The id is looked up only when both fields were read properly, which avoids a second,
            // misleading error about an unknown work with a blank id.
            if (reader.errors().size() == before) {
                // Calling an empty std::function would throw, so a missing lookup gives an empty
                // prefab and the id is reported as unknown.
                work.practicle = works ? works(workId) : engine::Prefab();
                if (!work.practicle) reader.Fail("work", "names no known work: '" + workId + "'", wctx);
            }
            data.practicles.push_back(std::move(work));
        }

        // A broken assignment is left out whole rather than played half right.
        if (subject && reader.errors().size() == errorsBefore)
            result.questions->SubjectQuestions.emplace(*subject, std::move(data));
    }
    // Errors and usable data can come back together: with three entries and one broken, questions
    // holds two assignments while ok() is false.
    result.errors = reader.errors();
    return result;
}
