#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class PaintableMesh;
}

// What one Erase the blackboard slot finds on the board: the board's colour
// and its chalk writing as strokes over the board's UV square (u right, v
// up), each a polyline drawn with a round piece of chalk.
struct BoardWriting {
    struct Stroke {
        std::vector<engine::Vector2> points;
        float width = 0.012f; // chalk radius, in u units
    };
    std::string id;
    engine::Color board = engine::Color::FromHex(0x2F4F3E);
    engine::Color chalk = engine::Color::FromHex(0xF4F1E6);
    std::vector<Stroke> strokes;

    // Clears the mask, draws every stroke in it and takes that as the full
    // board (remaining() reads 1 afterwards, or 0 when nothing was drawn).
    void PaintOnto(engine::PaintableMesh& mask) const;
};
