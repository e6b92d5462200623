/*
 * Loads the medal table from JSON and keeps the player's progress for it. The table holds authored
 * data, while counts and claims live in the preference store under keys built from the medal type;
 * that is why the setters are const and copies of a MedalData with the same type agree on
 * progress. Load reads the file and Parse checks it, returning no table at all if a problem is
 * found.
 */
#include "game/medals/MedalData.h"
#include "engine/serialization/DataFileLoaders.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonReader.h"
#include "game/progress/PrefKeys.h"

std::string MedalData::CountKey() const {
    // The key contains the type's name, so changing what ToString gives for a type would cut
    // players off from their saved count.
    return PrefKeys::MedalCount(ToString(Type));
}

std::string MedalData::ClaimKey() const {
    return PrefKeys::MedalClaim(ToString(Type));
}

int MedalData::CompletedCount() const {
    return engine::PlayerPrefs::GetInt(CountKey(), 0);
}

void MedalData::SetCompletedCount(int value) const {
    engine::PlayerPrefs::SetInt(CountKey(), value);
}

bool MedalData::Claimed() const {
    // An entry never written reads as 0, and values other than 1 also count as unclaimed.
    return engine::PlayerPrefs::GetInt(ClaimKey(), 0) == 1;
}

void MedalData::SetClaimed(bool value) const {
    engine::PlayerPrefs::SetInt(ClaimKey(), value ? 1 : 0);
}

void MedalData::Reset() const {
    SetCompletedCount(0);
    SetClaimed(false);
}

const MedalData* MedalDatabase::Find(MedalType type) const {
    auto it = MedalDatas.find(type);
    // The pointer refers into the map and stays good as long as the database and that entry exist.
    return it == MedalDatas.end() ? nullptr : &it->second;
}

std::shared_ptr<MedalDatabase> MedalDatabase::Load(const std::string& relativePath) {
    const std::optional<std::string> text = engine::Resources::LoadText(relativePath);
    if (!text) {
        engine::Log::Error("Medals: cannot read " + relativePath + "; no medals this run.");
        return nullptr;
    }
    return Parse(*text, relativePath);
}

std::shared_ptr<MedalDatabase> MedalDatabase::Parse(const std::string& jsonText,
                                                    const std::string& fileName) {
    engine::Json root;
    std::string error;
    if (!engine::JsonFile::Parse(jsonText, fileName, root, error)) {
        engine::Log::Error("Medals: " + error);
        return nullptr;
    }
    engine::JsonReader reader(fileName);
    const engine::Json& list = reader.RequireArray(root, "medals");
    auto db = std::make_shared<MedalDatabase>();
    if (list.is_array()) {
        // The loop carries on after a bad entry, so one pass records problems from the whole list.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string ctx = "medals[" + std::to_string(i) + "]";
            const engine::Json& entry = list[i];
            if (!entry.is_object()) {
                reader.Fail(ctx, "must be an object");
                continue;
            }
            MedalData medal;
            const std::string typeName = reader.Require<std::string>(entry, "Type", ctx);
            const std::optional<MedalType> type = MedalTypeFromName(typeName);
            if (!type) {
                reader.Fail("Type", "'" + typeName + "' is not a medal", ctx);
                continue;
            }
            medal.Type = *type;
            medal.medalName = reader.Require<std::string>(entry, "medalName", ctx);
            medal.Description = reader.Optional<std::string>(entry, "Description", medal.Description, ctx);
            medal.Task = reader.Require<std::string>(entry, "Task", ctx);
            // A missing RequiredCount keeps the default from MedalData, which is 3.
            medal.RequiredCount = reader.Optional<int>(entry, "RequiredCount", medal.RequiredCount, ctx);
            medal.sprite = reader.Optional<std::string>(entry, "sprite", std::string(), ctx);
            // With a target of 0 a medal without progress would start unlocked, as 0 < 0 is false
            // in Locked.
            if (medal.RequiredCount < 1) reader.Fail("RequiredCount", "must be at least 1", ctx);
            if (!db->MedalDatas.emplace(medal.Type, medal).second)
                reader.Fail("Type", "'" + typeName + "' is listed twice", ctx);
        }
    }
    if (!reader.ok()) return nullptr;
    return db;
}

namespace {
// Runs the file through the same Parse that Load uses, so the check and the game agree on which
// files are accepted.
const engine::DataFileLoaders::Registrar
    kMedalsFile({"medals/medals.json", "", [](const std::string& text, const std::string& fileName) {
                     if (MedalDatabase::Parse(text, fileName)) return std::vector<std::string>{};
                     return std::vector<std::string>{fileName + ": not loaded"};
                 }});
} // namespace
