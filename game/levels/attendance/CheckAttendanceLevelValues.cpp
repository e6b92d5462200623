/*
 * Reads the roll call's tuning from JSON and checks it field by field. Load fetches the file and
 * passes it to FromJson, which does the validation and is also used by the check registered at the
 * bottom. Problems are collected rather than thrown, so one pass can report several. Callers
 * should test ok before using the tuning, which may be only partly filled.
 */
#include "game/levels/attendance/CheckAttendanceLevelValues.h"

#include "engine/core/Log.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

#include <set>

CheckAttendanceTuningResult CheckAttendanceTuningLoader::Load(const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) return FromJson(*root, relativePath);
    // With no document to parse, the result carries the load error, ok stays false and the tuning
    // keeps its defaults: 4 pupils and no seats.
    CheckAttendanceTuningResult result;
    result.errors.push_back(error);
    engine::Log::Error(error);
    return result;
}

CheckAttendanceTuningResult CheckAttendanceTuningLoader::FromJson(const engine::Json& root,
                                                                  const std::string& fileName) {
    CheckAttendanceTuningResult result;
    engine::JsonReader reader(fileName);
    CheckAttendanceTuning& t = result.tuning;
    t.noOfStudents = reader.Require<int>(root, "noOfStudents");
    if (t.noOfStudents < 1) reader.Fail("noOfStudents", "must be at least 1");

    const engine::Json& seats = reader.RequireArray(root, "seats");
    std::set<std::string> seen;
    if (seats.is_array()) {
        for (std::size_t i = 0; i < seats.size(); ++i) {
            const std::string ctx = "seats[" + std::to_string(i) + "]";
            if (!seats[i].is_string() || seats[i].get<std::string>().empty()) {
                reader.Fail(ctx, "must be a seat name");
                continue;
            }
            const std::string name = seats[i].get<std::string>();
            // A repeated name is reported but still added, whereas a non-string or empty entry is
            // reported and skipped.
            if (!seen.insert(name).second) reader.Fail(ctx, "repeats the seat name '" + name + "'");
            t.seats.push_back(name);
        }
        if (seats.empty()) reader.Fail("seats", "must name at least one seat");
    }
    // Compared only when no other error was found, since skipped entries would make the seat count
    // too low. Calling 4 pupils with 3 seats fails here.
    if (reader.ok() && t.noOfStudents > static_cast<int>(t.seats.size()))
        reader.Fail("noOfStudents", "calls more pupils (" + std::to_string(t.noOfStudents) +
                                        ") than there are seats (" + std::to_string(t.seats.size()) + ")");
    result.errors = reader.errors();
    result.ok = reader.ok(); // the reader has logged each problem
    return result;
}

namespace {
// Built during static initialization, this hands the file's path and check to the data file
// loaders. The check keeps only the errors and drops the tuning.
const engine::DataFileLoaders::Registrar
    kTuningFile({CheckAttendanceTuningLoader::kPath, "CheckAttendance",
                 engine::JsonFileCheck([](const engine::Json& root, const std::string& fileName) {
                     return CheckAttendanceTuningLoader::FromJson(root, fileName).errors;
                 })});
} // namespace
