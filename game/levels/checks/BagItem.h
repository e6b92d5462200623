#pragma once

#include "engine/core/Math.h"

#include <string>

// One entry of the bag catalogue: the picture shown after the scan and
// whether the item may come into class. `name` is the term of its caption.
struct BagItem {
    std::string sprite;
    bool allowed = true;
    std::string name;
    engine::Color color = engine::Color::White();
};
