#pragma once

#include "game/medals/MedalType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// One medal: authored texts and target, progress and claim in the preference
// store ("MedalCount" / "MedalClaim" + the MedalType member name).
struct MedalData {
    MedalType Type = MedalType::Peacekeeper;
    std::string medalName; // localization term
    std::string Description = "Recognizes teachers who maintain discipline in the school.";
    std::string Task = "Successfully stopping 3 student fights without any failure"; // localization term
    int RequiredCount = 3;
    std::string sprite; // sprite id

    int CompletedCount() const;
    void SetCompletedCount(int value) const;
    bool Locked() const { return CompletedCount() < RequiredCount; }
    bool Claimed() const;
    void SetClaimed(bool value) const;
    // Back to no progress and unclaimed.
    void Reset() const;

    std::string CountKey() const;
    std::string ClaimKey() const;
};

// The authored medal table.
class MedalDatabase {
public:
    std::map<MedalType, MedalData> MedalDatas;

    const MedalData* Find(MedalType type) const;

    // Reads assets/medals/medals.json (or `relativePath` under the assets
    // folder). Every problem is logged naming the file and field; a file with
    // problems yields nothing.
    static std::shared_ptr<MedalDatabase> Load(const std::string& relativePath = "medals/medals.json");
    static std::shared_ptr<MedalDatabase> Parse(const std::string& jsonText, const std::string& fileName);
};
