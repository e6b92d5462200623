#pragma once

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

// A hand-drawn single-stroke alphabet for chalk writing: capitals (small
// letters are written as capitals), digits and a few signs ('*' is the
// times sign). A glyph is 4
// units wide and 6 tall; letters advance 5.5 units.
class ChalkFont {
public:
    using Polyline = std::vector<engine::Vector2>;

    // Whether the character has a glyph (a space always does: it only advances).
    static bool Knows(char c);
    // The strokes of `text` with its baseline's left end at `origin`, `height`
    // tall in v; `aspect` is the board's width ÷ height, so letters keep their
    // shape on a wide board. Unknown characters leave a gap.
    static std::vector<Polyline> Write(std::string_view text, engine::Vector2 origin, float height,
                                       float aspect);
    // Width in u of `text` written so.
    static float Width(std::string_view text, float height, float aspect);
};
