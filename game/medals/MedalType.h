#pragma once

#include <optional>
#include <string_view>

// The member names are part of the preference keys ("MedalCount" + "Peacekeeper").
enum class MedalType : int {
    Peacekeeper = 0,
    CreativeMentor = 1,
    HonorMedal = 2,
    SuperStarTeacher = 3,
};
inline constexpr int kMedalTypeCount = 4;

std::string_view ToString(MedalType value);
std::optional<MedalType> MedalTypeFromName(std::string_view name);
