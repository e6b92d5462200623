#pragma once

#include <string_view>

// Faces of pupils and teachers; the value indexes their face objects.
enum class Expression : int {
    Happy = 0,
    Idle = 1,
    Mouth = 2,
    Nerd = 3,
    Shocked = 4,
    TeethFace = 5,
    HappyTeeth = 6,
    Sad = 7,
    Angry = 8,
};
inline constexpr int kExpressionCount = 9;

std::string_view ToString(Expression value);
