/*
 * Gives the name of an expression from a table indexed by its enum value, with "?" for a value
 * outside the range.
 */
#include "game/levels/students/Expression.h"

#include <array>

std::string_view ToString(Expression value) {
    static constexpr std::array<std::string_view, kExpressionCount> kNames = {
        "Happy", "Idle", "Mouth", "Nerd", "Shocked", "TeethFace", "HappyTeeth", "Sad", "Angry",
    };
    const int i = static_cast<int>(value);
    return i >= 0 && i < kExpressionCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("?");
}
