#pragma once

#include <optional>
#include <string_view>

// Stored as 32-bit integers; the member names also appear inside preference
// keys ("GameUnlocked" + "CheckTheBag"), so they are spelled exactly so.
enum class CharacterType : int { None = -1, Male = 0, Female = 1 };

enum class LevelType : int {
    AskTheClass = 0,
    MarkTheBox = 1,
    MonitorTheHall = 2,
    FindTheCheater = 3,
    SharpenThePencil = 4,
    CleanTheBoard = 5,
    BreakTheFight = 6,
    LibraryDuty = 7,
    BookSorting = 8,
    RefillInk = 9,
    CheckTheBag = 10,
    CheckTheUniform = 11,
    CheckAttendance = 12,
    SortThePencils = 13,
    SortTheCrayons = 14,
    GeometryBoxSorting = 15,
    CheckThePracticle = 16,
    SpotTheFighting = 17,
};
inline constexpr int kLevelTypeCount = 18;

// Also the index of the room template, class picture and question bank.
enum class SubjectType : int {
    GeneralKnowledge = 0,
    Food = 1,
    Geography = 2,
    Sports = 3,
    TvFilm = 4,
    Science = 5,
    Bussiness = 6,
    Maths = 7,
    History = 8,
};
inline constexpr int kSubjectTypeCount = 9;

std::string_view ToString(CharacterType value);
std::string_view ToString(LevelType value);
std::string_view ToString(SubjectType value);

std::optional<LevelType> LevelTypeFromName(std::string_view name);
std::optional<SubjectType> SubjectTypeFromName(std::string_view name);
