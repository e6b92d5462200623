#pragma once

namespace Hopper::Interactables {

// A visible stack's grid: rows along the stacking point's forward axis,
// columns along its right, layers up.
struct RowColumnHeight {
    int RowCount = 1;
    int ColumnCount = 1;
    int HeightCount = 1;
    float RowOffset = 1;
    float ColumnOffset = 1;
    float HeightOffset = 1;

    int GetCapacity() const { return RowCount * ColumnCount * HeightCount; }
};

} // namespace Hopper::Interactables
