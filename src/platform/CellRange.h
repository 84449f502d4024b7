#pragma once

// Cells of a grid by row and column, counted from 0: the grid control and
// the core's grid shapes speak of cells in the same terms.
namespace platform {

// A block of cells, rows row1..row2 and columns col1..col2, both ends included.
struct CellRange
{
    int row1 = 0;
    int col1 = 0;
    int row2 = 0;
    int col2 = 0;
    bool operator==(const CellRange &) const = default;
};

}  // namespace platform
