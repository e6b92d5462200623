/*
 * Turns the bag check's JSON file into a CheckTheBagTuning and gathers every problem found instead
 * of stopping at the first. Load reads the file and hands it to FromJson, which does all the
 * validation; the registrar at the end runs the same FromJson as a data-file check, so both apply
 * the same rules. Callers must look at ok, because the tuning is filled in even when fields are
 * wrong.
 */
#include "game/levels/checks/CheckTheBagTuning.h"

#include "engine/core/Log.h"
#include "engine/serialization/DataFileLoaders.h"
#include "engine/serialization/HexColour.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

// When the file can't be read, the result keeps the struct's defaults (4 pupils, speed 3, no
// items) with ok false and the read error as its single entry.
CheckTheBagTuningResult CheckTheBagTuningLoader::Load(const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) return FromJson(*root, relativePath);
    CheckTheBagTuningResult result;
    result.errors.push_back(error);
    engine::Log::Error(error);
    return result;
}

CheckTheBagTuningResult CheckTheBagTuningLoader::FromJson(const engine::Json& root,
                                                          const std::string& fileName) {
    CheckTheBagTuningResult result;
    engine::JsonReader reader(fileName);
    CheckTheBagTuning& t = result.tuning;
    t.numOfStudents = reader.Require<int>(root, "numOfStudents");
    if (t.numOfStudents < 1) reader.Fail("numOfStudents", "must be at least 1");
    t.studentSpeed = reader.Optional<float>(root, "studentSpeed", 3.0f);
    // Written as a negated comparison so that NaN is rejected along with zero and negative speeds.
    if (!(t.studentSpeed > 0)) reader.Fail("studentSpeed", "must be above 0");

    const engine::Json& items = reader.RequireArray(root, "items");
    // No item means no pupil can be checked: the level would have nothing to show.
    if (items.is_array() && items.empty()) reader.Fail("items", "must list at least one item");
    // Tested again because RequireArray still returns a value when the field is missing or of
    // another type, and only a real array may be walked.
    if (items.is_array()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string ctx = "items[" + std::to_string(i) + "]";
            BagItem item;
            item.name = reader.Require<std::string>(items[i], "name", ctx);
            item.sprite = reader.Require<std::string>(items[i], "sprite", ctx);
            item.allowed = reader.Require<bool>(items[i], "allowed", ctx);
            const std::string colour = reader.Optional<std::string>(items[i], "color", "#FFFFFF", ctx);
            if (!engine::ParseHexColour(colour, item.color))
                reader.Fail("color", "is not #RRGGBB: '" + colour + "'", ctx);
            if (item.sprite.empty()) reader.Fail("sprite", "must not be empty", ctx);
            // An item with errors is still added, which keeps positions in line with the file; ok
            // is what tells the caller not to use the list.
            t.items.push_back(std::move(item));
        }
    }
    result.errors = reader.errors();
    result.ok = reader.ok();
    for (const std::string& e : result.errors)
        engine::Log::Error(e);
    return result;
}

namespace {
const engine::DataFileLoaders::Registrar
    kTuningFile({CheckTheBagTuningLoader::kPath, "CheckTheBag",
                 engine::JsonFileCheck([](const engine::Json& root, const std::string& fileName) {
                     return CheckTheBagTuningLoader::FromJson(root, fileName).errors;
                 })});
} // namespace
