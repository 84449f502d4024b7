#include "platform/GridCells.h"

#include "GridTestTypes.h"

#include <QTest>

using platform::CellRange;
using platform::GridCells;

namespace {

const QColor red(0xFF, 0, 0);
const QColor blue(0, 0, 0xFF);

// Every set side of every cell as "row,col L1r ...", cells without sides left out.
QString describeBorders(const GridCells &cells)
{
    QStringList lines;
    for (int row = 0; row < cells.rowCount(); ++row) {
        for (int col = 0; col < cells.colCount(); ++col) {
            QString line = QString("%1,%2").arg(row).arg(col);
            const qsizetype bare = line.size();
            for (auto edge : {GridCells::Left, GridCells::Top, GridCells::Right, GridCells::Bottom}) {
                const GridCells::BorderLine side = cells.border(row, col, edge);
                if (side.width > 0)
                    line += QString(" %1%2%3").arg("LTRB"[edge]).arg(side.width).arg(side.colour == red ? "r" : "b");
            }
            if (line.size() != bare)
                lines << line;
        }
    }
    return lines.join("; ");
}

GridCells cellsOf(int rows, int cols)
{
    GridCells cells;
    cells.setRowCount(rows);
    cells.setColCount(cols);
    return cells;
}

}  // namespace

class TestGridCells : public QObject
{
    Q_OBJECT

private slots:
    void borders_data();
    void borders();
    void merging_data();
    void merging();
    void pixelEdges_data();
    void pixelEdges();
    void rangesOutsideChangeNothing_data();
    void rangesOutsideChangeNothing();
    void countsKeepAndResetCells();
};

// ---- borders ----

void TestGridCells::borders_data()
{
    QTest::addColumn<QList<BorderCall>>("calls");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inner lines and an outer side in one call")
        << QList<BorderCall>{{{0, 0, 0, 2}, red, -1, -1, 3, -1, 1, -1}} << "0,0 R1r; 0,1 R1r; 0,2 R3r";
    QTest::newRow("inner vertical line clears the facing left side")
        << QList<BorderCall>{{{0, 1, 0, 1}, red, 2, -1, -1, -1, -1, -1}, {{0, 0, 0, 1}, blue, -1, -1, -1, -1, 1, -1}}
        << "0,0 R1b";
    QTest::newRow("inner horizontal line clears the facing top side")
        << QList<BorderCall>{{{1, 0, 1, 0}, red, -1, 2, -1, -1, -1, -1}, {{0, 0, 1, 0}, blue, -1, -1, -1, -1, -1, 1}}
        << "0,0 B1b";
    QTest::newRow("inner -1 keeps the facing sides")
        << QList<BorderCall>{{{0, 1, 1, 1}, red, 2, 2, -1, -1, -1, -1}, {{0, 0, 1, 1}, blue, -1, -1, -1, -1, -1, -1}}
        << "0,1 L2r T2r; 1,1 L2r";
    QTest::newRow("one cell takes no inner lines")
        << QList<BorderCall>{{{1, 1, 1, 1}, red, -1, -1, -1, -1, 2, 2}} << "";
    QTest::newRow("outer sides along the grid's last row and column")
        << QList<BorderCall>{{{1, 1, 2, 2}, blue, -1, -1, 1, 2, -1, -1}} << "1,2 R1b; 2,1 B2b; 2,2 R1b B2b";
    QTest::newRow("a later colour replaces only the sides it sets")
        << QList<BorderCall>{{{0, 0, 0, 0}, red, 1, 1, 1, 1, -1, -1}, {{0, 0, 0, 0}, blue, -1, 2, -1, -1, -1, -1}}
        << "0,0 L1r T2b R1r B1r";
    QTest::newRow("corner reaching outside sets nothing")
        << QList<BorderCall>{{{0, 0, 3, 0}, red, 1, 1, 1, 1, -1, -1}} << "";
}

// Guards the border rules on the cells alone: outer sides go to the cells on
// the range's edges and win over inner lines, an inner line (0 or n) leaves
// exactly one line between two cells, -1 keeps a side with its colour.
void TestGridCells::borders()
{
    QFETCH(QList<BorderCall>, calls);
    QFETCH(QString, expected);

    GridCells cells = cellsOf(3, 3);
    for (const BorderCall &call : calls)
        cells.setBorders(call.range, call.colour, call.left, call.top, call.right, call.bottom, call.innerVertical,
                         call.innerHorizontal);
    QCOMPARE(describeBorders(cells), expected);
}

// ---- merging ----

void TestGridCells::merging_data()
{
    QTest::addColumn<QList<int>>("flaggedRows");
    QTest::addColumn<QList<int>>("flaggedCols");
    QTest::addColumn<QStringList>("texts");  // 3 x 4, row by row
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<CellRange>("expected");

    const QStringList runOfThree{"a", "a", "a", "b", "", "", "", "", "", "", "", ""};
    QTest::newRow("middle of a run of three")
        << QList<int>{0} << QList<int>{} << runOfThree << 0 << 1 << CellRange{0, 0, 0, 2};
    QTest::newRow("cell after the run stays alone")
        << QList<int>{0} << QList<int>{} << runOfThree << 0 << 3 << CellRange{0, 3, 0, 3};
    QTest::newRow("two runs of the same text apart")
        << QList<int>{0} << QList<int>{} << QStringList{"a", "a", "b", "a", "", "", "", "", "", "", "", ""} << 0 << 3
        << CellRange{0, 3, 0, 3};
    QTest::newRow("column run stops at a different text")
        << QList<int>{} << QList<int>{1} << QStringList{"", "x", "", "", "", "x", "", "", "", "y", "", ""} << 0 << 1
        << CellRange{0, 1, 1, 1};
    QTest::newRow("column run stops at a cell merged across its row")
        << QList<int>{2} << QList<int>{1} << QStringList{"", "x", "", "", "", "x", "", "", "", "x", "x", ""} << 0 << 1
        << CellRange{0, 1, 1, 1};
    QTest::newRow("row flag and column flag, the row wins")
        << QList<int>{1} << QList<int>{1} << QStringList{"", "x", "", "", "", "x", "x", "", "", "", "", ""} << 1 << 1
        << CellRange{1, 1, 1, 2};
    QTest::newRow("cell outside the grid is itself")
        << QList<int>{0} << QList<int>{} << runOfThree << 5 << 9 << CellRange{5, 9, 5, 9};
}

// Guards merging on the cells alone: a run of equal texts in a flagged row is
// one range however long, stops at the first other text, and a cell merged
// across its row never joins a run down its column.
void TestGridCells::merging()
{
    QFETCH(QList<int>, flaggedRows);
    QFETCH(QList<int>, flaggedCols);
    QFETCH(QStringList, texts);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(CellRange, expected);

    GridCells cells = cellsOf(3, 4);
    for (int i = 0; i < 12; ++i)
        cells.setText({i / 4, i % 4, i / 4, i % 4}, texts[i]);
    for (int r : flaggedRows)
        cells.setMergeRow(r, true);
    for (int c : flaggedCols)
        cells.setMergeCol(c, true);

    QCOMPARE(cells.mergedRange(row, col), (CellRange{row, col, row, col}));  // merge mode 0
    cells.setMergeMode(2);
    QCOMPARE(cells.mergedRange(row, col), expected);
}

// ---- pixel edges ----

void TestGridCells::pixelEdges_data()
{
    QTest::addColumn<QList<int>>("widths");  // twips
    QTest::addColumn<QList<int>>("edges");  // pixels
    QTest::addColumn<QList<int>>("colAtEdges");  // the column at each edge pixel

    QTest::newRow("272-twip columns round from the summed position")
        << QList<int>{272, 272, 272} << QList<int>{0, 18, 36, 54} << QList<int>{0, 1, 2, -1};
    QTest::newRow("fractions add up across columns")
        << QList<int>{277, 277, 277} << QList<int>{0, 18, 37, 55} << QList<int>{0, 1, 2, -1};
    QTest::newRow("a margin column before them")
        << QList<int>{90, 272, 272} << QList<int>{0, 6, 24, 42} << QList<int>{0, 1, 2, -1};
    QTest::newRow("a column of no width is never hit")
        << QList<int>{300, 0, 300} << QList<int>{0, 20, 20, 40} << QList<int>{0, 2, 2, -1};
}

// Guards the twips-to-pixel rule and the pixel lookup built on it: edges are
// round(position / 15) of summed twips, and each edge pixel belongs to the
// column that starts there, never to an empty one.
void TestGridCells::pixelEdges()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, edges);
    QFETCH(QList<int>, colAtEdges);

    GridCells cells = cellsOf(1, int(widths.size()));
    for (int c = 0; c < widths.size(); ++c)
        cells.setColWidth(c, widths[c]);
    for (int c = 0; c <= widths.size(); ++c) {
        QCOMPARE(cells.colEdge(c), edges[c]);
        QCOMPARE(cells.colEdge(c), qRound(cells.colPos(c) / 15.0));
        QCOMPARE(cells.colAt(edges[c]), colAtEdges[c]);
    }
    QCOMPARE(cells.colAt(-1), -1);
    QCOMPARE(cells.colAt(edges.last() - 1), int(widths.size()) - 1);
}

// ---- ranges and counts ----

void TestGridCells::rangesOutsideChangeNothing_data()
{
    QTest::addColumn<CellRange>("range");
    QTest::addColumn<bool>("inside");

    QTest::newRow("whole grid") << CellRange{0, 0, 1, 2} << true;
    QTest::newRow("swapped corners") << CellRange{1, 2, 0, 0} << true;
    QTest::newRow("one row too far") << CellRange{0, 0, 2, 2} << false;
    QTest::newRow("negative column") << CellRange{0, -1, 1, 2} << false;
}

// Guards the range setters: a range reaching outside the cells sets none of
// them (no partial fill) and says so, as the grid repaints only on true.
void TestGridCells::rangesOutsideChangeNothing()
{
    QFETCH(CellRange, range);
    QFETCH(bool, inside);

    GridCells cells = cellsOf(2, 3);
    QCOMPARE(cells.setText(range, "7"), inside);
    QCOMPARE(cells.setBackground(range, red), inside);
    QCOMPARE(cells.setData(range, 4), inside);
    QCOMPARE(cells.setBorders(range, red, 1, 1, 1, 1, 1, 1), inside);
    QCOMPARE(cells.text(1, 1), inside ? QString("7") : QString());
    QCOMPARE(cells.background(1, 1), inside ? std::optional<QColor>(red) : std::nullopt);
    QCOMPARE(cells.data(0, 0), inside ? std::optional<int>(4) : std::nullopt);
    QCOMPARE(cells.border(0, 0, GridCells::Left).width, inside ? 1 : 0);
}

// Guards the counts: shrinking and growing keeps the cells that stay inside,
// cells added come back empty (no leftover of a removed cell), sizes set for
// every row (-1) reach rows added later, and merge flags start off.
void TestGridCells::countsKeepAndResetCells()
{
    GridCells cells = cellsOf(3, 3);
    cells.setRowHeight(-1, 315);
    cells.setText({0, 0, 2, 2}, "5");
    cells.setMergeRow(2, true);
    cells.setRowCount(2);
    cells.setColCount(2);
    cells.setRowCount(4);
    cells.setColCount(4);

    QCOMPARE(cells.text(1, 1), QString("5"));
    QCOMPARE(cells.text(2, 2), QString());
    QCOMPARE(cells.text(1, 2), QString());
    QCOMPARE(cells.rowHeight(3), 315);
    QCOMPARE(cells.rowEdge(4), qRound(4 * 315 / 15.0));
    QVERIFY(!cells.mergeRow(2));
}

QTEST_MAIN(TestGridCells)
#include "tst_gridcells.moc"
