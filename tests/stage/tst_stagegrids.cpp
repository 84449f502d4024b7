#include "stage/StageGrids.h"

#include <QTest>

#include <numeric>

using platform::CellRange;
using stage::AnswerGridGeometry;
using stage::CellAddress;
using stage::FrameLine;
using stage::QuestionListGeometry;
using stage::Side;

Q_DECLARE_METATYPE(CellAddress)
Q_DECLARE_METATYPE(CellRange)

namespace {

QList<int> toList(const std::vector<int> &values)
{
    return QList<int>(values.begin(), values.end());
}

// Sizes in whole pixels; every size the stage grids use is a whole number of pixels.
QList<int> inPixels(const std::vector<int> &twips)
{
    QList<int> pixels;
    for (int t : twips)
        pixels << t / 15;
    return pixels;
}

// The heights of the list's rows: a 6-pixel margin, per band 6 21 21 4 21 6
// with a 21-pixel row between bands, and the last row 6.
QList<int> listRowPixels(int bands)
{
    QList<int> rows{6};
    for (int b = 0; b < bands; ++b) {
        if (b > 0)
            rows << 21;
        rows << 6 << 21 << 21 << 4 << 21 << 6;
    }
    return rows << 6;
}

// The columns whose final width is `twips`.
QList<int> columnsOfWidth(const std::vector<int> &widths, int twips)
{
    QList<int> columns;
    for (int c = 0; c < int(widths.size()); ++c)
        if (widths[std::size_t(c)] == twips)
            columns << c;
    return columns;
}

QList<int> range(int from, int to)
{
    QList<int> values;
    for (int v = from; v <= to; ++v)
        values << v;
    return values;
}

}  // namespace

class TestStageGrids : public QObject
{
    Q_OBJECT

private slots:
    void appliedSizesKeepTheLastSetting();
    void questionListShape_data();
    void questionListShape();
    void questionListColumns_data();
    void questionListColumns();
    void questionBlocks_data();
    void questionBlocks();
    void blockFrameLines_data();
    void blockFrameLines();
    void questionAtCell_data();
    void questionAtCell();
    void questionAtMatchesBlockAreas_data();
    void questionAtMatchesBlockAreas();
    void answerGridShape_data();
    void answerGridShape();
    void answerCells_data();
    void answerCells();
    void operandCells_data();
    void operandCells();
    void practiceListShape_data();
    void practiceListShape();
    void practiceAnswerGrid_data();
    void practiceAnswerGrid();
};

// Guards the order of size settings: an "every row" setting after a single
// one must overwrite it, a single one after it must win, and an index
// outside the grid must be skipped, not written past the end.
void TestStageGrids::appliedSizesKeepTheLastSetting()
{
    QCOMPARE(toList(stage::appliedSizes(4, {{1, 90}, {-1, 315}, {2, 60}, {7, 10}, {-2, 5}})),
             QList<int>({315, 315, 60, 315}));
    QCOMPARE(toList(stage::appliedSizes(3, {{-1, 510}, {0, 90}, {2, 90}})), QList<int>({90, 510, 90}));
}

void TestStageGrids::questionListShape_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("perBand");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("width");
    QTest::newRow("3 digits: two bands of 5") << 3 << 5 << 15 << 26 << 2 << 512;
    QTest::newRow("4 digits") << 4 << 5 << 15 << 26 << 2 << 603;
    QTest::newRow("5 digits") << 5 << 5 << 15 << 26 << 2 << 693;
    QTest::newRow("6 digits") << 6 << 5 << 15 << 26 << 2 << 784;
    QTest::newRow("7 digits") << 7 << 5 << 15 << 26 << 2 << 875;
    QTest::newRow("8 digits: 15 x 26") << 8 << 5 << 15 << 26 << 2 << 965;
    QTest::newRow("9 digits: 22 x 21, bands of 4") << 9 << 4 << 22 << 21 << 3 << 845;
    QTest::newRow("10 digits") << 10 << 4 << 22 << 21 << 3 << 917;
}

// Guards the list's size: blocks per band, row and column counts, each row's
// final height (the thin rows of the third band only with 9 and 10 digits)
// and questionListWidth rounded from the twips.
void TestStageGrids::questionListShape()
{
    QFETCH(int, digits);
    QFETCH(int, perBand);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, bands);
    QFETCH(int, width);
    const QuestionListGeometry list(digits);
    QCOMPARE(stage::questionsPerBand(digits), perBand);
    QCOMPARE(list.questionsPerBand(), perBand);
    QCOMPARE(list.rowCount(), rows);
    QCOMPARE(list.colCount(), cols);
    QCOMPARE(int(list.rowHeights().size()), rows);
    QCOMPARE(inPixels(list.rowHeights()), listRowPixels(bands));
    const std::vector<int> heights = list.rowHeights();
    QCOMPARE(std::accumulate(heights.begin(), heights.end(), 0) / 15, bands == 2 ? 191 : 291);
    QCOMPARE(list.width(), width);
    // The grid gets every row at 315 first; the thin rows follow.
    QCOMPARE(list.rowHeightSteps().front(), (stage::SizeStep{-1, 315}));
}

void TestStageGrids::questionListColumns_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("numberTwips");
    QTest::newRow("3 digits") << 3 << 816;
    QTest::newRow("8 digits: number columns 2176 twips") << 8 << 2176;
    QTest::newRow("9 digits") << 9 << 2448;
    QTest::newRow("10 digits") << 10 << 2720;
}

// Guards each column's width by its place in a block, and the margins at
// both ends overriding the gap width.
void TestStageGrids::questionListColumns()
{
    QFETCH(int, digits);
    QFETCH(int, numberTwips);
    const QuestionListGeometry list(digits);
    const std::vector<int> widths = list.colWidths();
    QCOMPARE(int(widths.size()), list.colCount());
    for (int c = 0; c < list.colCount(); ++c) {
        const int byPlace[5] = {180, 90, 360, numberTwips, 90};
        const int expected = c == 0 || c == list.colCount() - 1 ? 90 : byPlace[c % 5];
        QCOMPARE(widths[std::size_t(c)], expected);
    }
}

void TestStageGrids::questionBlocks_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("question");
    QTest::addColumn<CellAddress>("origin");
    QTest::addColumn<CellAddress>("operand1");
    QTest::addColumn<CellAddress>("operand2");
    QTest::addColumn<CellAddress>("sign");
    QTest::addColumn<CellRange>("answer");
    QTest::addColumn<CellRange>("area");
    QTest::newRow("question 1") << 3 << 1 << CellAddress{1, 0} << CellAddress{2, 3} << CellAddress{3, 3}
                                << CellAddress{3, 2} << CellRange{5, 2, 5, 3} << CellRange{1, 1, 6, 4};
    QTest::newRow("question 5 ends the first band")
        << 8 << 5 << CellAddress{1, 20} << CellAddress{2, 23} << CellAddress{3, 23} << CellAddress{3, 22}
        << CellRange{5, 22, 5, 23} << CellRange{1, 21, 6, 24};
    QTest::newRow("question 6 opens the second band")
        << 8 << 6 << CellAddress{8, 0} << CellAddress{9, 3} << CellAddress{10, 3} << CellAddress{10, 2}
        << CellRange{12, 2, 12, 3} << CellRange{8, 1, 13, 4};
    QTest::newRow("9 digits: question 5 opens the second band")
        << 9 << 5 << CellAddress{8, 0} << CellAddress{9, 3} << CellAddress{10, 3} << CellAddress{10, 2}
        << CellRange{12, 2, 12, 3} << CellRange{8, 1, 13, 4};
    QTest::newRow("9 digits: question 9 at row 15")
        << 9 << 9 << CellAddress{15, 0} << CellAddress{16, 3} << CellAddress{17, 3} << CellAddress{17, 2}
        << CellRange{19, 2, 19, 3} << CellRange{15, 1, 20, 4};
    QTest::newRow("10 digits: question 10 at row 15")
        << 10 << 10 << CellAddress{15, 5} << CellAddress{16, 8} << CellAddress{17, 8} << CellAddress{17, 7}
        << CellRange{19, 7, 19, 8} << CellRange{15, 6, 20, 9};
}

// Guards block placement in bands (5 or 4 per band) and the cells of a
// block: operands in the number column, the sign beside operand 2, the two
// answer cells and the coloured area.
void TestStageGrids::questionBlocks()
{
    QFETCH(int, digits);
    QFETCH(int, question);
    QFETCH(CellAddress, origin);
    QFETCH(CellAddress, operand1);
    QFETCH(CellAddress, operand2);
    QFETCH(CellAddress, sign);
    QFETCH(CellRange, answer);
    QFETCH(CellRange, area);
    const QuestionListGeometry list(digits);
    QCOMPARE(list.blockOrigin(question), origin);
    QCOMPARE(list.operandCell(question, 1), operand1);
    QCOMPARE(list.operandCell(question, 2), operand2);
    QCOMPARE(list.signCell(question), sign);
    QCOMPARE(list.answerCells(question), answer);
    QCOMPARE(list.blockArea(question), area);
}

void TestStageGrids::blockFrameLines_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("r0");
    QTest::addColumn<int>("x0");
    QTest::newRow("question 1: lines on the margin row 0") << 3 << 1 << 1 << 0;
    QTest::newRow("question 6 with 8 digits") << 8 << 6 << 8 << 0;
    QTest::newRow("question 5: light line on the last column") << 8 << 5 << 1 << 20;
    QTest::newRow("question 10 with 9 digits") << 9 << 10 << 15 << 5;
}

// Guards the nine frame lines: their ranges, sides, shades and drawing order
// (the dark frame inside, the light line just outside it, the rule last).
void TestStageGrids::blockFrameLines()
{
    QFETCH(int, digits);
    QFETCH(int, question);
    QFETCH(int, r0);
    QFETCH(int, x0);
    const std::uint32_t light = 0xE0E0E0;
    const std::uint32_t dark = 0x808080;
    const std::array<FrameLine, 9> expected{{
        {{r0, x0, r0 + 5, x0}, Side::Right, light},
        {{r0, x0 + 1, r0 + 5, x0 + 1}, Side::Left, dark},
        {{r0, x0 + 4, r0 + 5, x0 + 4}, Side::Right, dark},
        {{r0, x0 + 5, r0 + 5, x0 + 5}, Side::Left, light},
        {{r0 - 1, x0 + 1, r0 - 1, x0 + 4}, Side::Bottom, light},
        {{r0, x0 + 1, r0, x0 + 4}, Side::Top, dark},
        {{r0 + 5, x0 + 1, r0 + 5, x0 + 4}, Side::Bottom, dark},
        {{r0 + 6, x0 + 1, r0 + 6, x0 + 4}, Side::Top, light},
        {{r0 + 3, x0 + 2, r0 + 3, x0 + 3}, Side::Top, dark},
    }};
    const QuestionListGeometry list(digits);
    const std::array<FrameLine, 9> lines = list.frameLines(question);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i] == expected[i], qPrintable(QStringLiteral("line %1").arg(i)));
        // Every line lies on cells the grid has.
        QVERIFY(lines[i].range.row1 >= 0 && lines[i].range.row2 < list.rowCount());
        QVERIFY(lines[i].range.col1 >= 0 && lines[i].range.col2 < list.colCount());
    }
}

void TestStageGrids::questionAtCell_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("question");  // 0: no question
    QTest::newRow("question 1's top left corner") << 3 << 1 << 1 << 1;
    QTest::newRow("question 1's answer") << 3 << 5 << 3 << 1;
    QTest::newRow("question 1's bottom right corner") << 3 << 6 << 4 << 1;
    QTest::newRow("question 6's operand") << 8 << 9 << 3 << 6;
    QTest::newRow("question 10's last cell") << 8 << 13 << 24 << 10;
    QTest::newRow("margin row 0") << 3 << 0 << 3 << 0;
    QTest::newRow("gap column between blocks") << 3 << 3 << 5 << 0;
    QTest::newRow("margin column 0") << 3 << 3 << 0 << 0;
    QTest::newRow("right margin") << 3 << 3 << 25 << 0;
    QTest::newRow("row between bands") << 3 << 7 << 3 << 0;
    QTest::newRow("last row") << 3 << 14 << 3 << 0;
    QTest::newRow("9 digits: empty third place of the last band") << 9 << 16 << 13 << 0;
    QTest::newRow("9 digits: question 10") << 9 << 19 << 8 << 10;
    QTest::newRow("outside the grid") << 3 << -1 << 3 << 0;
    QTest::newRow("below the grid") << 3 << 15 << 3 << 0;
}

// Guards the cell-to-question map the list's mouse press uses: block cells
// give their question; margins, gaps, spacer rows and a short band's empty
// places give none.
void TestStageGrids::questionAtCell()
{
    QFETCH(int, digits);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, question);
    QCOMPARE(QuestionListGeometry(digits).questionAt(row, col).value_or(0), question);
}

void TestStageGrids::questionAtMatchesBlockAreas_data()
{
    QTest::addColumn<int>("digits");
    for (int n : {3, 8, 9, 10})
        QTest::addRow("%d digits", n) << n;
}

// Guards that the cell map and the block areas agree cell by cell: the user
// data the set-up writes over each block area is what the map returns.
void TestStageGrids::questionAtMatchesBlockAreas()
{
    QFETCH(int, digits);
    const QuestionListGeometry list(digits);
    int blockCells = 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c < list.colCount(); ++c) {
            int owner = 0;
            for (int q = 1; q <= 10; ++q) {
                const CellRange a = list.blockArea(q);
                if (r >= a.row1 && r <= a.row2 && c >= a.col1 && c <= a.col2)
                    owner = q;
            }
            QCOMPARE(list.questionAt(r, c).value_or(0), owner);
            blockCells += owner ? 1 : 0;
        }
    }
    QCOMPARE(blockCells, 10 * 6 * 4);
}

void TestStageGrids::answerGridShape_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("narrowed");  // columns 22 pixels wide
    QTest::addColumn<int>("answerOnly");  // format 1: the twips of columns 1..N, which hold only answer digits
    QTest::newRow("format 1, 3 digits: 7 x 8, 218 x 128")
        << 1 << 3 << 1280 << 7 << 8 << 218 << 128 << QList<int>() << 510;
    QTest::newRow("format 1, 3 digits on 1024: never narrowed")
        << 1 << 3 << 1024 << 7 << 8 << 218 << 128 << QList<int>() << 510;
    QTest::newRow("format 1, 10 digits on 1280") << 1 << 10 << 1280 << 7 << 22 << 694 << 128 << QList<int>() << 510;
    QTest::newRow("format 1, 10 digits on 1024: the answer's own columns give 4 pixels each")
        << 1 << 10 << 1024 << 7 << 22 << 654 << 128 << QList<int>() << 450;
    QTest::newRow("format 1, 9 digits on 1024: room for the buttons as it is")
        << 1 << 9 << 1024 << 7 << 20 << 626 << 128 << QList<int>() << 510;
    QTest::newRow("format 1, 10 digits on 1058: just room as it is")
        << 1 << 10 << 1058 << 7 << 22 << 694 << 128 << QList<int>() << 510;
    QTest::newRow("format 1, 10 digits on 1057: a pixel each")
        << 1 << 10 << 1057 << 7 << 22 << 684 << 128 << QList<int>() << 495;
    QTest::newRow("format 2, 8 digits on 1280: 1170") << 2 << 8 << 1280 << 3 << 36 << 1170 << 48 << QList<int>() << 510;
    QTest::newRow("format 2, 8 digits on 1024: 954")
        << 2 << 8 << 1024 << 3 << 36 << 954 << 48 << (QList<int>{9, 18} + range(19, 34)) << 510;
    QTest::newRow("format 2, 8 digits on 1279 is narrow")
        << 2 << 8 << 1279 << 3 << 36 << 954 << 48 << (QList<int>{9, 18} + range(19, 34)) << 510;
    QTest::newRow("format 2, 3 digits on 1024: only column 9")
        << 2 << 3 << 1024 << 3 << 16 << 478 << 48 << QList<int>{9} << 510;
    QTest::newRow("format 2, 3 digits on 1280") << 2 << 3 << 1280 << 3 << 16 << 490 << 48 << QList<int>() << 510;
    QTest::newRow("format 2, 7 digits on 1024: 9, 18 and 19 on")
        << 2 << 7 << 1024 << 3 << 32 << 866 << 48 << (QList<int>{9, 18} + range(19, 30)) << 510;
    QTest::newRow("format 2, 4 digits on 1024: 9 and 18 only")
        << 2 << 4 << 1024 << 3 << 20 << 602 << 48 << QList<int>{9, 18} << 510;
}

// Guards the answer grid's size: counts, the margins, the narrow-screen rule
// (fixed columns, only those that exist, the right margin still 6 pixels),
// format 1's answer-only columns narrowed just enough for BACK and FINISH
// beside the panel (and never the operands' columns), and
// answerGridWidth/Height with their 2 extra pixels.
void TestStageGrids::answerGridShape()
{
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(int, settingsWidth);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<int>, narrowed);
    QFETCH(int, answerOnly);
    const AnswerGridGeometry grid(format, digits, settingsWidth);
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(grid.colCount(), cols);
    const std::vector<int> widths = grid.colWidths();
    QCOMPARE(int(widths.size()), cols);
    QCOMPARE(columnsOfWidth(widths, 90), QList<int>({0, cols - 1}));
    QCOMPARE(columnsOfWidth(widths, 330), narrowed);
    const QList<int> answerOnlyColumns = answerOnly == 510 ? QList<int>() : range(1, digits);
    if (answerOnly != 510)
        QCOMPARE(columnsOfWidth(widths, answerOnly), answerOnlyColumns);
    QCOMPARE(int(columnsOfWidth(widths, 510).size()), cols - 2 - int(narrowed.size()) - int(answerOnlyColumns.size()));
    const QList<int> thinRows = format == 1 ? QList<int>{0, 3, 4, 6} : QList<int>{0, 2};
    QCOMPARE(columnsOfWidth(grid.rowHeights(), 90), thinRows);
    QCOMPARE(int(columnsOfWidth(grid.rowHeights(), 510).size()), rows - int(thinRows.size()));
    QCOMPARE(grid.width(), width);
    QCOMPARE(grid.height(), height);
    // The grid is never asked to size a column it does not have.
    for (const stage::SizeStep &step : grid.colWidthSteps())
        QVERIFY2(step.index >= -1 && step.index < cols, qPrintable(QString::number(step.index)));
}

void TestStageGrids::answerCells_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("format 1, 3 digits") << 1 << 3 << 5 << 1 << 6;
    QTest::newRow("format 1, 10 digits") << 1 << 10 << 5 << 1 << 20;
    QTest::newRow("format 2, 3 digits: columns 9 to 14") << 2 << 3 << 1 << 9 << 14;
    QTest::newRow("format 2, 4 digits") << 2 << 4 << 1 << 11 << 18;
    QTest::newRow("format 2, 8 digits") << 2 << 8 << 1 << 19 << 34;
}

// Guards the answer row and columns, and the answer-cell test at each of
// its edges (the cursor may never leave these cells).
void TestStageGrids::answerCells()
{
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, last);
    const AnswerGridGeometry grid(format, digits);
    QCOMPARE(grid.answerRow(), row);
    QCOMPARE(grid.firstAnswerColumn(), first);
    QCOMPARE(grid.lastAnswerColumn(), last);
    QCOMPARE(grid.answerCells(), (CellRange{row, first, row, last}));
    QCOMPARE(last - first + 1, 2 * digits);
    QVERIFY(grid.isAnswerCell(row, first));
    QVERIFY(grid.isAnswerCell(row, last));
    QVERIFY(!grid.isAnswerCell(row, first - 1));
    QVERIFY(!grid.isAnswerCell(row, last + 1));
    QVERIFY(!grid.isAnswerCell(row - 1, first));
    QVERIFY(!grid.isAnswerCell(row + 1, last));
}

void TestStageGrids::operandCells_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<CellAddress>("operand1First");
    QTest::addColumn<CellAddress>("operand1Units");
    QTest::addColumn<CellAddress>("operand2First");
    QTest::addColumn<CellAddress>("operand2Units");
    QTest::addColumn<CellAddress>("sign");
    QTest::addColumn<CellAddress>("equals");  // (-1, -1): none
    QTest::addColumn<CellRange>("operandArea");
    QTest::newRow("format 1, 3 digits: columns 4 to 6")
        << 1 << 3 << CellAddress{1, 4} << CellAddress{1, 6} << CellAddress{2, 4} << CellAddress{2, 6}
        << CellAddress{2, 1} << CellAddress{-1, -1} << CellRange{1, 1, 2, 6};
    QTest::newRow("format 1, 10 digits") << 1 << 10 << CellAddress{1, 11} << CellAddress{1, 20} << CellAddress{2, 11}
                                         << CellAddress{2, 20} << CellAddress{2, 1} << CellAddress{-1, -1}
                                         << CellRange{1, 1, 2, 20};
    QTest::newRow("format 2, 4 digits on one line")
        << 2 << 4 << CellAddress{1, 1} << CellAddress{1, 4} << CellAddress{1, 6} << CellAddress{1, 9}
        << CellAddress{1, 5} << CellAddress{1, 10} << CellRange{1, 1, 1, 9};
    QTest::newRow("format 2, 8 digits") << 2 << 8 << CellAddress{1, 1} << CellAddress{1, 8} << CellAddress{1, 10}
                                        << CellAddress{1, 17} << CellAddress{1, 9} << CellAddress{1, 18}
                                        << CellRange{1, 1, 1, 17};
}

// Guards where loadQuestion writes the operand digits, the "x" and "=", and
// the operand area whose highlight a new question clears.
void TestStageGrids::operandCells()
{
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(CellAddress, operand1First);
    QFETCH(CellAddress, operand1Units);
    QFETCH(CellAddress, operand2First);
    QFETCH(CellAddress, operand2Units);
    QFETCH(CellAddress, sign);
    QFETCH(CellAddress, equals);
    QFETCH(CellRange, operandArea);
    const AnswerGridGeometry grid(format, digits);
    QCOMPARE(grid.operandDigitCell(1, 1), operand1First);
    QCOMPARE(grid.operandDigitCell(1, digits), operand1Units);
    QCOMPARE(grid.operandDigitCell(2, 1), operand2First);
    QCOMPARE(grid.operandDigitCell(2, digits), operand2Units);
    // The digits in between run on column by column.
    for (int p = 1; p <= digits; ++p) {
        QCOMPARE(grid.operandDigitCell(1, p).col, operand1First.col + p - 1);
        QCOMPARE(grid.operandDigitCell(2, p).col, operand2First.col + p - 1);
    }
    QCOMPARE(grid.signCell(), sign);
    QCOMPARE(grid.equalsCell().value_or(CellAddress{-1, -1}), equals);
    QCOMPARE(grid.operandArea(), operandArea);
    if (format == 1)
        QCOMPARE(grid.ruleCells().value_or(CellRange{}), (CellRange{4, 1, 4, 2 * digits}));
    else
        QVERIFY(!grid.ruleCells());
}

void TestStageGrids::practiceListShape_data()
{
    QTest::addColumn<int>("multiplicand");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("numberTwips");
    // A band with verdict rows: 6 21 21 4 21 21 6, with 21 between bands.
    QTest::newRow("8 x 4, ten: two bands of 5") << 8 << 4 << 10 << 17 << 233 << 2176;
    QTest::newRow("2 x 1, five: one band") << 2 << 1 << 5 << 9 << 112 << 544;
    QTest::newRow("3 x 9, ten: the longer operand sets the bands") << 3 << 9 << 10 << 25 << 354 << 2448;
    QTest::newRow("10 x 10, five: 4 and 1") << 10 << 10 << 5 << 17 << 233 << 2720;
}

// Guards a practice list: its bands and rows with a verdict row under each
// answer, its height, the number column as wide as the longer operand, the
// verdict row belonging to its block (a click there chooses the question),
// the block's frame closing under the verdict row, and no block past the
// last question.
void TestStageGrids::practiceListShape()
{
    QFETCH(int, multiplicand);
    QFETCH(int, multiplier);
    QFETCH(int, blocks);
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(int, numberTwips);
    const QuestionListGeometry list(multiplicand, multiplier, blocks, true);
    QCOMPARE(list.rowCount(), rows);
    QCOMPARE(int(list.rowHeights().size()), rows);
    QCOMPARE(list.height(), height);
    QCOMPARE(list.colWidths()[3], numberTwips);
    QVERIFY(list.hasVerdictRows());
    for (int q = 1; q <= blocks; ++q) {
        const CellRange answer = list.answerCells(q);
        const std::optional<CellRange> verdict = list.verdictCells(q);
        QVERIFY(verdict);
        QCOMPARE(*verdict, (CellRange{answer.row1 + 1, answer.col1, answer.row2 + 1, answer.col2}));
        QCOMPARE(list.questionAt(verdict->row1, verdict->col2), std::optional<int>(q));
        QCOMPARE(list.blockArea(q).row2, verdict->row1 + 1);
        QCOMPARE(list.rowHeights()[std::size_t(verdict->row1)], 315);
        QCOMPARE(list.frameLines(q)[6].range.row1, verdict->row1 + 1);
    }
    const CellAddress after = list.blockOrigin(blocks + 1);
    QCOMPARE(list.questionAt(after.row + 1, after.col + 3), std::nullopt);
    // The competition's lists have no verdict rows.
    QVERIFY(!QuestionListGeometry(multiplicand).verdictCells(1));
}

void TestStageGrids::practiceAnswerGrid_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("multiplicand");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("cols");
    QTest::addColumn<CellRange>("answer");
    QTest::addColumn<CellAddress>("first1");
    QTest::addColumn<CellAddress>("first2");
    QTest::addColumn<CellAddress>("sign");
    QTest::addColumn<CellRange>("operands");
    // Stacked: 12 answer cells, operand 1 over the last 8, operand 2 over the last 4.
    QTest::newRow("8 x 4 stacked") << 1 << 8 << 4 << 14 << CellRange{5, 1, 5, 12} << CellAddress{1, 5}
                                   << CellAddress{2, 9} << CellAddress{2, 1} << CellRange{1, 1, 2, 12};
    QTest::newRow("2 x 1 stacked") << 1 << 2 << 1 << 5 << CellRange{5, 1, 5, 3} << CellAddress{1, 2}
                                   << CellAddress{2, 3} << CellAddress{2, 1} << CellRange{1, 1, 2, 3};
    // One line: 1..8 operand 1, 9 "x", 10..13 operand 2, 14 "=", 15..26 the answer.
    QTest::newRow("8 x 4 on one line") << 2 << 8 << 4 << 28 << CellRange{1, 15, 1, 26} << CellAddress{1, 1}
                                       << CellAddress{1, 10} << CellAddress{1, 9} << CellRange{1, 1, 1, 13};
    QTest::newRow("1 x 3 on one line") << 2 << 1 << 3 << 12 << CellRange{1, 7, 1, 10} << CellAddress{1, 1}
                                       << CellAddress{1, 3} << CellAddress{1, 2} << CellRange{1, 1, 1, 5};
}

// Guards the answer grid of operands of two sizes: as many answer cells as
// the product can have digits, each operand right-aligned over the answer
// when stacked and one after the other on one line, the sign and "=" between
// them, the guide marks as many as the longer operand's digits, and each
// operand's digits counted from its own units digit.
void TestStageGrids::practiceAnswerGrid()
{
    QFETCH(int, format);
    QFETCH(int, multiplicand);
    QFETCH(int, multiplier);
    QFETCH(int, cols);
    QFETCH(CellRange, answer);
    QFETCH(CellAddress, first1);
    QFETCH(CellAddress, first2);
    QFETCH(CellAddress, sign);
    QFETCH(CellRange, operands);
    const AnswerGridGeometry grid(format, multiplicand, multiplier, 1280);
    QCOMPARE(grid.colCount(), cols);
    QCOMPARE(grid.answerCells(), answer);
    QCOMPARE(grid.answerCellCount(), multiplicand + multiplier);
    QCOMPARE(grid.operandDigitCell(1, 1), first1);
    QCOMPARE(grid.operandDigitCell(2, 1), first2);
    QCOMPARE(grid.signCell(), sign);
    QCOMPARE(grid.operandArea(), operands);
    QCOMPARE(grid.markCount(), std::max(multiplicand, multiplier));
    QCOMPARE(grid.operandDigitFromUnits(1, 0), std::optional(grid.operandDigitCell(1, multiplicand)));
    QCOMPARE(grid.operandDigitFromUnits(2, multiplier - 1), std::optional(first2));
    QCOMPARE(grid.operandDigitFromUnits(2, multiplier), std::nullopt);
    if (format == 2)
        QCOMPARE(grid.equalsCell(), std::optional(CellAddress{1, multiplicand + multiplier + 2}));
    else
        QCOMPARE(grid.ruleCells(), std::optional(CellRange{4, 1, 4, multiplicand + multiplier}));
}

QTEST_APPLESS_MAIN(TestStageGrids)
#include "tst_stagegrids.moc"
