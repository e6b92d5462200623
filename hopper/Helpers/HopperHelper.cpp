#include "hopper/Helpers/HopperHelper.h"

#include <algorithm>

namespace Hopper::Helpers {

engine::Vector3 HopperHelper::GetPoint(int currentIndex, const Interactables::RowColumnHeight& grid) {
    // A grid authored with no rows or columns still lays items out (in one file).
    const int r = std::max(1, grid.RowCount);
    const int c = std::max(1, grid.ColumnCount);
    const int i = std::max(0, currentIndex);
    const int column = i % c;
    const int row = (i / c) % r;
    const int layer = i / (r * c);
    const float x = grid.ColumnOffset * column - grid.ColumnOffset * (c - 1) / 2.0f;
    const float z = grid.RowOffset * row - grid.RowOffset * (r - 1) / 2.0f;
    const float y = grid.HeightOffset * layer;
    return {x, y, z};
}

} // namespace Hopper::Helpers
