#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace engine {

// Reads a data file's colour written "#RRGGBB" (six hex digits, either case);
// false, leaving `out` as it was, on anything else (a sign, a space, a short
// or long text, a stray character).
bool ParseHexColour(std::string_view text, Color& out);

} // namespace engine
