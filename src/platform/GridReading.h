#pragma once

#include "platform/CellRange.h"
#include "platform/ReadableRows.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {

class GridControl;

// How a grid reads to a screen reader where its cells alone do not say what
// they show: as items (a list, or a set of labels), each with its text and
// the cells it is drawn in, read when asked. A grid given none reads as the
// table of its cells; GridControl::readAsLine makes one range of cells a line
// of text instead.
struct GridItems
{
    ReadableRows::Shape shape = ReadableRows::Shape::List;
    int count = 0;
    std::function<QString(int item)> text;
    // nullopt while the item is not drawn (the list shows others now).
    std::function<std::optional<CellRange>(int item)> cells;
    // Optional: a right or wrong item, the current item (-1 for none), and
    // what a click on an item does.
    std::function<std::optional<bool>(int item)> checked;
    std::function<int()> current;
    std::function<void(int item)> choose;
    // The current item counts as focused while the keys go elsewhere.
    bool currentFocused = false;
};

// The texts of `cells` as one label reads them: each shown text once (a
// merged range shows its first cell's), trimmed, joined by spaces.
QString cellsText(const GridControl &grid, const CellRange &cells);

}  // namespace platform
