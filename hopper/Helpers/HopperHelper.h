#pragma once

#include "engine/core/Math.h"
#include "hopper/Interactables/RowColumnHeight.h"

namespace Hopper::Helpers {

class HopperHelper {
public:
    // The local position of slot `currentIndex` of the grid: one row filled
    // column by column, then the next row, then the next layer up; rows and
    // columns centred on the stacking point, the first layer at its height.
    static engine::Vector3 GetPoint(int currentIndex, const Interactables::RowColumnHeight& grid);
};

} // namespace Hopper::Helpers
