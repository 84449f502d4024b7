#include "results/ReviewGrid.h"

#include "skin/AtlasRegions.h"

#include <QTest>

#include <vector>

using platform::CellRange;
using results::AnswerCellText;
using results::BlockLine;
using results::ReviewGridGeometry;
using stage::CellAddress;
using stage::Side;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(CellAddress)
Q_DECLARE_METATYPE(BlockLine)

namespace {

std::vector<int> twips(std::vector<int> pixels)
{
    for (int &p : pixels)
        p *= 15;
    return pixels;
}

}  // namespace

class TestReviewGrid : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void rowHeights();
    void blockCells_data();
    void blockCells();
    void frameLines_data();
    void frameLines();
    void labels();
    void answerCell_data();
    void answerCell();
    void numberDigits_data();
    void numberDigits();
};

void TestReviewGrid::sizes_data()
{
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("content");
    QTest::addColumn<int>("gap");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("gridWidth");
    QTest::newRow("1280 wide") << 1280 << 80 << 6 << 194 << 12 << 10.5 << 1164;
    QTest::newRow("wider screen") << 1600 << 80 << 6 << 194 << 12 << 10.5 << 1164;
    QTest::newRow("one pixel short of 1280") << 1279 << 80 << 6 << 168 << 12 << 9.5 << 1034;
    QTest::newRow("narrow grid and frame just fit inside the outline") << 1076 << 80 << 6 << 168 << 12 << 9.5 << 1034;
    QTest::newRow("two pixels short: the label column gives them") << 1074 << 78 << 6 << 168 << 12 << 9.5 << 1032;
    QTest::newRow("1024 wide: labels, margins, then gaps give") << 1024 << 72 << 4 << 168 << 6 << 9.5 << 982;
    QTest::newRow("far too narrow: content last, gaps stop at their lines") << 900 << 72 << 4 << 167 << 2 << 9.5 << 961;
}

// Guards the column table and the wide/narrow switch at 1280 pixels: label
// column, block margins, content, gaps, right margin, and the grid's size;
// and the columns giving just the pixels for the grid and its control frame
// to stand inside the outline of a window too narrow for them, the content
// columns never below a twenty-digit product.
void TestReviewGrid::sizes()
{
    QFETCH(int, settingsWidth);
    QFETCH(int, labels);
    QFETCH(int, margin);
    QFETCH(int, content);
    QFETCH(int, gap);
    QFETCH(double, points);
    QFETCH(int, gridWidth);
    const ReviewGridGeometry g(settingsWidth);
    const int c = content;
    const int m = margin;
    QCOMPARE(g.colWidths(), twips({labels, m, c, m, gap, m, c, m, gap, m, c, m, gap, m, c, m, gap, m, c, m, 6}));
    QCOMPARE(g.fontPoints(), points);
    QCOMPARE(g.width(), gridWidth);
    QCOMPARE(g.height(), 244);
    QCOMPARE(ReviewGridGeometry::labelPoints, 10.0);
    if (gap > 2)
        QVERIFY(gridWidth + 2 * atlas::frameRingWidth + 2 * atlas::windowInteriorInset <= settingsWidth);
}

// Guards the row table: margins, operand rows, the 4-pixel gaps under the
// operands, product and answer rows, and the gap between the bands.
void TestReviewGrid::rowHeights()
{
    const std::vector<int> band{6, 20, 4, 20, 4, 20, 6, 20, 6};
    std::vector<int> expected{6};
    expected.insert(expected.end(), band.begin(), band.end());
    expected.push_back(20);
    expected.insert(expected.end(), band.begin(), band.end());
    expected.push_back(6);
    QCOMPARE(ReviewGridGeometry(1280).rowHeights(), twips(expected));
    QCOMPARE(ReviewGridGeometry(1024).rowHeights(), twips(expected));
}

void TestReviewGrid::blockCells_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<CellAddress>("base");
    QTest::newRow("first of band 1") << 1 << CellAddress{0, 0};
    QTest::newRow("middle of band 1") << 3 << CellAddress{0, 8};
    QTest::newRow("last of band 1") << 5 << CellAddress{0, 16};
    QTest::newRow("first of band 2") << 6 << CellAddress{10, 0};
    QTest::newRow("last of band 2") << 10 << CellAddress{10, 16};
}

// Guards where each question's block and its cells lie.
void TestReviewGrid::blockCells()
{
    QFETCH(int, question);
    QFETCH(CellAddress, base);
    const int R = base.row;
    const int C = base.col;
    QCOMPARE(ReviewGridGeometry::blockBase(question), base);
    QCOMPARE(ReviewGridGeometry::blockArea(question), (CellRange{R + 1, C + 1, R + 9, C + 3}));
    QCOMPARE(ReviewGridGeometry::operandCell(question, 1), (CellAddress{R + 2, C + 2}));
    QCOMPARE(ReviewGridGeometry::operandCell(question, 2), (CellAddress{R + 4, C + 2}));
    QCOMPARE(ReviewGridGeometry::productCell(question), (CellAddress{R + 6, C + 2}));
    QCOMPARE(ReviewGridGeometry::answerCell(question), (CellAddress{R + 8, C + 2}));
}

void TestReviewGrid::frameLines_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("index");
    QTest::addColumn<BlockLine>("line");
    const std::uint32_t light = 0xE0E0E0, dark = 0x808080;
    // Question 7: R = 10, C = 4.
    QTest::newRow("outer left") << 7 << 0 << BlockLine{{11, 4, 19, 4}, Side::Right, light, 1};
    QTest::newRow("inner left") << 7 << 1 << BlockLine{{11, 5, 19, 5}, Side::Left, dark, 1};
    QTest::newRow("inner right") << 7 << 2 << BlockLine{{11, 7, 19, 7}, Side::Right, dark, 1};
    QTest::newRow("outer right") << 7 << 3 << BlockLine{{11, 8, 19, 8}, Side::Left, light, 1};
    QTest::newRow("outer top") << 7 << 4 << BlockLine{{10, 5, 10, 7}, Side::Bottom, light, 1};
    QTest::newRow("inner top") << 7 << 5 << BlockLine{{11, 5, 11, 7}, Side::Top, dark, 1};
    QTest::newRow("inner bottom") << 7 << 6 << BlockLine{{19, 5, 19, 7}, Side::Bottom, dark, 1};
    QTest::newRow("outer bottom") << 7 << 7 << BlockLine{{20, 5, 20, 7}, Side::Top, light, 1};
    QTest::newRow("operand line") << 7 << 8 << BlockLine{{13, 6, 13, 7}, Side::Top, dark, 1};
    QTest::newRow("product line 3 pixels") << 7 << 9 << BlockLine{{15, 6, 15, 7}, Side::Top, dark, 3};
    QTest::newRow("first block's outer left in the label column")
        << 1 << 0 << BlockLine{{1, 0, 9, 0}, Side::Right, light, 1};
    QTest::newRow("last block's outer right in the right margin")
        << 10 << 3 << BlockLine{{11, 20, 19, 20}, Side::Left, light, 1};
    QTest::newRow("band 1's outer top in the top margin") << 2 << 4 << BlockLine{{0, 5, 0, 7}, Side::Bottom, light, 1};
}

// Guards each of a block's ten lines: its cells, side, colour, width and place
// in the drawing order.
void TestReviewGrid::frameLines()
{
    QFETCH(int, question);
    QFETCH(int, index);
    QFETCH(BlockLine, line);
    QVERIFY(ReviewGridGeometry::frameLines(question)[std::size_t(index)] == line);
}

// Guards the row labels beside the product and answer rows of both bands.
void TestReviewGrid::labels()
{
    const auto labels = ReviewGridGeometry::labels();
    QStringList shown;
    for (const auto &label : labels)
        shown << QString("%1,%2 %3").arg(label.cell.row).arg(label.cell.col).arg(label.text);
    QCOMPARE(shown, QStringList({"6,0 QUESTION", "8,0 ANSWER", "16,0 QUESTION", "18,0 ANSWER"}));
}

void TestReviewGrid::answerCell_data()
{
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("dogrucevap");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("text");
    QTest::newRow("right") << "56088"
                           << "56088" << true << " ";
    QTest::newRow("wrong") << "56087"
                           << "56088" << false << "56087";
    QTest::newRow("wrong, leading zeros left in") << "0012"
                                                  << "13" << false << "12";
    QTest::newRow("unanswered") << ""
                                << "56088" << false << " ";
    QTest::newRow("twenty digits right") << "99999999980000000001"
                                         << "99999999980000000001" << true << " ";
    QTest::newRow("twenty digits, last one wrong") << "99999999980000000002"
                                                   << "99999999980000000001" << false << "99999999980000000002";
    QTest::newRow("not a number, unchanged") << "12a"
                                             << "121" << false << "12a";
    QTest::newRow("right but one digit short") << "5608"
                                               << "56088" << false << "5608";
}

// Guards the answer cell: a tick only for an answer equal to the product as
// text, digits without leading zeros in red otherwise, a blank for none.
void TestReviewGrid::answerCell()
{
    QFETCH(QString, cleaned);
    QFETCH(QString, dogrucevap);
    QFETCH(bool, tick);
    QFETCH(QString, text);
    const AnswerCellText cell = results::answerCellText(cleaned.toStdString(), dogrucevap.toStdString());
    QCOMPARE(cell.tick, tick);
    QCOMPARE(QString::fromStdString(cell.text), text);
}

void TestReviewGrid::numberDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::newRow("plain") << "121401"
                           << "121401";
    QTest::newRow("leading zeros") << "000123"
                                   << "123";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("zeros only") << "000"
                                << "0";
    QTest::newRow("twenty digits, exact") << "98765432109876543211"
                                          << "98765432109876543211";
    QTest::newRow("inner zeros stay") << "1000200"
                                      << "1000200";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("sign, unchanged") << "-12"
                                     << "-12";
}

// Guards the product cell's number shown as its digits, exactly at any length.
void TestReviewGrid::numberDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(QString::fromStdString(results::numberDigits(text.toStdString())), digits);
}

QTEST_APPLESS_MAIN(TestReviewGrid)
#include "tst_reviewgrid.moc"
