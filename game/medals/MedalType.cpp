/*
 * Maps each medal to its name and back through one table whose positions are the enum's values, so
 * table and enum must keep the same order.
 */
#include "game/medals/MedalType.h"

#include <array>

namespace {
constexpr std::array<std::string_view, kMedalTypeCount> kNames = {"Peacekeeper", "CreativeMentor",
                                                                  "HonorMedal", "SuperStarTeacher"};
}

std::string_view ToString(MedalType value) {
    const int i = static_cast<int>(value);
    // A value outside 0 to 3 gives "?" instead of reading past the table.
    return i >= 0 && i < kMedalTypeCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<MedalType> MedalTypeFromName(std::string_view name) {
    for (int i = 0; i < kMedalTypeCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<MedalType>(i);
    return std::nullopt;
}
