/*
 * Gathers the preference key strings: fixed ones as constants, and those that depend on a
 * mini-game, teacher, skin or medal as functions joining a prefix to a name or number. Saved
 * progress is found by these exact strings, so changing a prefix or an enum's printed name makes
 * existing values unreachable.
 */
#pragma once

#include "game/progress/ProgressEnums.h"

#include <string>

// Every preference key of the classroom game and its shell, in one place.
// n stands for a plain decimal integer.
namespace PrefKeys {

inline constexpr const char* Cash = "Cash";
inline constexpr const char* Stars = "Stars";
inline constexpr const char* DecoreNumber = "DecoreNumber";
inline constexpr const char* IsCharacterSelected = "IsCharacterSelected";
inline constexpr const char* LevelNum = "LevelNum";
inline constexpr const char* DayNum = "DayNum";
inline constexpr const char* PreviewDayNum = "PreviewDayNum";
inline constexpr const char* CurrentSubject = "CurrentSubject";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* SelectedClassIndex = "SelectedClassIndex";
inline constexpr const char* SelectedSubject = "SelectedSubject";
// The stored key differs from the constant's name; the string is what counts.
inline constexpr const char* SchoolUpgradeButtonSent = "lvl_5_School_upgrade_btn";
inline constexpr const char* CurrentSkinIndex = "CurrentSkinIndex";
inline constexpr const char* SkinIndexBeingUnlocked = "SkinIndexBeingUnlocked";
inline constexpr const char* SkinUnlockProgress = "SkinUnlockProgress";
inline constexpr const char* MyRank = "MyRank";
inline constexpr const char* OldStars = "OldStars";
inline constexpr const char* Music = "Music";
inline constexpr const char* Sfx = "Sfx";
inline constexpr const char* Vibration = "Vibration";
inline constexpr const char* Language = "Language";

// RefillInk gives "GameUnlockedRefillInk".
inline std::string GameUnlocked(LevelType type) {
    return "GameUnlocked" + std::string(ToString(type));
}
// "SkinUnlocked" + "Female" + 2.
inline std::string SkinUnlocked(CharacterType teacher, int n) {
    return "SkinUnlocked" + std::string(ToString(teacher)) + std::to_string(n);
}
// The old form, read only by the migration.
inline std::string SkinUnlockedOld(int n) {
    // Skin 2 gives "SkinUnlocked2", with no teacher in it, so it cannot collide with the newer
    // form.
    return "SkinUnlocked" + std::to_string(n);
}
inline std::string MedalCount(std::string_view medalTypeName) {
    return "MedalCount" + std::string(medalTypeName);
}
// Kept apart from the count key, so a claim and a count are stored independently.
inline std::string MedalClaim(std::string_view medalTypeName) {
    return "MedalClaim" + std::string(medalTypeName);
}

} // namespace PrefKeys
