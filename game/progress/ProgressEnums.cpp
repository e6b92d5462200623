/*
 * Converts the progress enums to names, and level and subject names back to values. One table per
 * enum serves both directions, so a name printed here reads back as the same value.
 */
#include "game/progress/ProgressEnums.h"

#include <array>

namespace {

// Entries stand in enum order, and their spelling is data: the catalogue's "type" and the unlock
// keys use it, so correcting "CheckThePracticle" would break both. Too many names will not
// compile, but too few silently leave empty ones.
constexpr std::array<std::string_view, kLevelTypeCount> kLevelNames = {
    "AskTheClass",        "MarkTheBox",        "MonitorTheHall",  "FindTheCheater", "SharpenThePencil",
    "CleanTheBoard",      "BreakTheFight",     "LibraryDuty",     "BookSorting",    "RefillInk",
    "CheckTheBag",        "CheckTheUniform",   "CheckAttendance", "SortThePencils", "SortTheCrayons",
    "GeometryBoxSorting", "CheckThePracticle", "SpotTheFighting",
};

constexpr std::array<std::string_view, kSubjectTypeCount> kSubjectNames = {
    "GeneralKnowledge", "Food", "Geography", "Sports", "TvFilm", "Science", "Bussiness", "Maths", "History",
};

} // namespace

std::string_view ToString(CharacterType value) {
    switch (value) {
    case CharacterType::Male:
        return "Male";
    case CharacterType::Female:
        return "Female";
    case CharacterType::None:
        break;
    }
    // Reached for None and for any number outside the enum.
    return "None";
}

std::string_view ToString(LevelType value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < kLevelTypeCount ? kLevelNames[i] : std::string_view("Unknown");
}

std::string_view ToString(SubjectType value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < kSubjectTypeCount ? kSubjectNames[i] : std::string_view("Unknown");
}

std::optional<LevelType> LevelTypeFromName(std::string_view name) {
    for (int i = 0; i < kLevelTypeCount; ++i)
        if (kLevelNames[i] == name) return static_cast<LevelType>(i);
    return std::nullopt;
}

std::optional<SubjectType> SubjectTypeFromName(std::string_view name) {
    for (int i = 0; i < kSubjectTypeCount; ++i)
        if (kSubjectNames[i] == name) return static_cast<SubjectType>(i);
    return std::nullopt;
}
