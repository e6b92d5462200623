/*
 * Turns a JSON file into tuning values plus a list of errors. Load reads the file and FromJson
 * checks its fields, so a failed read and a bad field reach the caller in the same result type. A
 * registrar built at static initialisation hands the loader to DataFileLoaders.
 */
#include "game/levels/checks/CheckTheUniformTuning.h"

#include "engine/core/Log.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

CheckTheUniformTuningResult CheckTheUniformTuningLoader::Load(const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) return FromJson(*root, relativePath);
    engine::Log::Error(error);
    CheckTheUniformTuningResult result;
    result.errors.push_back(error);
    return result;
}

CheckTheUniformTuningResult CheckTheUniformTuningLoader::FromJson(const engine::Json& root,
                                                                  const std::string& fileName) {
    CheckTheUniformTuningResult result;
    engine::JsonReader reader(fileName);
    const int n = reader.Require<int>(root, "numOfStudents");
    const float speed = reader.Optional<float>(root, "studentSpeed", 1.0f);
    // Range checks run only while the reader is ok, so a count that failed to read draws no second
    // error here.
    if (reader.ok() && n < 1) reader.Fail("numOfStudents", "must be at least 1");
    // The negated test also rejects NaN, which "speed <= 0" would let through.
    if (reader.ok() && !(speed > 0)) reader.Fail("studentSpeed", "must be above 0");
    result.errors = reader.errors();
    // A single error keeps both defaults, 4 pupils at speed 1.
    if (result.ok()) result.tuning = {n, speed};
    return result;
}

namespace {
const engine::DataFileLoaders::Registrar kTuningFile(
    engine::JsonLoaderOf<CheckTheUniformTuningLoader>(CheckTheUniformTuningLoader::kPath, "CheckTheUniform"));
} // namespace
