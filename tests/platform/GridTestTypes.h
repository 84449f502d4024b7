#pragma once

#include "platform/GridCells.h"

#include <QColor>
#include <QTest>

// Table columns the grid tests share: cell ranges, printed as "r1,c1 .. r2,c2"
// when a comparison fails, and one setBorders call.

namespace QTest {
template<>
inline char *toString(const platform::CellRange &r)
{
    return qstrdup(QByteArray::number(r.row1) + "," + QByteArray::number(r.col1) + " .. " + QByteArray::number(r.row2)
                   + "," + QByteArray::number(r.col2));
}
}  // namespace QTest

struct BorderCall
{
    platform::CellRange range;
    QColor colour;
    int left, top, right, bottom, innerVertical, innerHorizontal;
};
Q_DECLARE_METATYPE(BorderCall)
Q_DECLARE_METATYPE(platform::CellRange)
