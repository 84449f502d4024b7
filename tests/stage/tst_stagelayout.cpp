#include "stage/StageGrids.h"
#include "stage/StageLayout.h"

#include <QTest>

#include <cmath>

using platform::PixelRect;

Q_DECLARE_METATYPE(PixelRect)

namespace {

QRect toQRect(const PixelRect &r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// The grid's column edges in pixels as its cells come out: each edge the
// running twips total / 15, rounded half-even.
std::function<double(int)> columnEdges(const std::vector<int> &widths)
{
    return [widths](int col) {
        long twips = 0;
        for (int c = 0; c < col && c < int(widths.size()); ++c)
            twips += widths[std::size_t(c)];
        return std::nearbyint(double(twips) / 15.0);
    };
}

}  // namespace

class TestStageLayout : public QObject
{
    Q_OBJECT

private slots:
    void answerPanelFormatOne_data();
    void answerPanelFormatOne();
    void answerPanelFormatTwo_data();
    void answerPanelFormatTwo();
    void circleGapRoundsHalfToEven();
    void stageScreen_data();
    void stageScreen();
    void clockBoxCoversThePlateMiddle();
    void formatTwoStandsAboveTheCentre();
    void listClearOfTheClock();
};

void TestStageLayout::answerPanelFormatOne_data()
{
    QTest::addColumn<int>("digits");
    QTest::newRow("3 digits") << 3;
    QTest::newRow("10 digits") << 10;
}

// Guards format 1's panel: the grid fills the panel below a 50-pixel strip,
// marks sit 34 pixels apart from the right end leftwards, 40 above the grid,
// one over each operand column from the units digit on, and no circles.
void TestStageLayout::answerPanelFormatOne()
{
    QFETCH(int, digits);
    const stage::AnswerGridGeometry grid(1, digits);
    const int panelWidth = grid.width() + 8;
    const int panelHeight = grid.height() + 54;
    const auto edges = columnEdges(grid.colWidths());
    const stage::AnswerPanelLayout layout = stage::layoutAnswerPanel(panelWidth, panelHeight, 1, digits, edges);
    QCOMPARE(toQRect(layout.grid), QRect(4, 50, grid.width(), grid.height()));
    QCOMPARE(int(layout.marks.size()), digits);
    QVERIFY(layout.circles.empty());
    for (int i = 0; i < digits; ++i) {
        const PixelRect &mark = layout.marks[std::size_t(i)];
        QCOMPARE(toQRect(mark), QRect(4 + grid.width() - 40 - 34 * i, 10, 32, 32));
        // Each mark lies over its own operand column (the grid has its
        // 1-pixel frame left of column 0).
        const int columnLeft = 4 + 1 + int(edges(2 * digits - i));
        QVERIFY2(mark.left >= columnLeft - 2 && mark.left + mark.width <= columnLeft + 34 + 2,
                 qPrintable(QStringLiteral("mark %1 at %2, column at %3").arg(i).arg(mark.left).arg(columnLeft)));
    }
}

void TestStageLayout::answerPanelFormatTwo_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("mark0Left");
    QTest::newRow("3 digits on 1280") << 3 << 1280 << 4 + 6 + 6 * 34 + 1;
    QTest::newRow("4 digits on 1280") << 4 << 1280 << 4 + 6 + 8 * 34 + 1;
    QTest::newRow("8 digits on 1280") << 8 << 1280 << 4 + 6 + 16 * 34 + 1;
    QTest::newRow("3 digits on 1024: column 9 is beyond operand 2") << 3 << 1024 << 4 + 6 + 6 * 34 + 1;
    QTest::newRow("4 digits on 1024: operand 2's units column narrow") << 4 << 1024 << 4 + 6 + 8 * 34 + 1;
    QTest::newRow("5 digits on 1024: operand 2's third digit narrow") << 5 << 1024 << 4 + 6 + 9 * 34 + 22 + 1;
    QTest::newRow("6 digits on 1024: operand 2's second digit narrow") << 6 << 1024 << 4 + 6 + 11 * 34 + 22 + 1;
    QTest::newRow("7 digits on 1024: operand 2's first digit narrow") << 7 << 1024 << 4 + 6 + 13 * 34 + 22 + 1;
    QTest::newRow("8 digits on 1024: the sign column narrow") << 8 << 1024 << 4 + 6 + 15 * 34 + 22 + 1;
}

// Guards format 2's panel: the grid 89 pixels shorter than the panel, mark 0
// on operand 2's units column, marks 34 apart leftwards, and every circle
// 20 x 20 at 28 pixels above the panel's bottom, centred under its digit
// (operand 2's past the "x" column).
void TestStageLayout::answerPanelFormatTwo()
{
    QFETCH(int, digits);
    QFETCH(int, settingsWidth);
    QFETCH(int, mark0Left);
    const stage::AnswerGridGeometry grid(2, digits, settingsWidth);
    const int panelWidth = grid.width() + 8;
    const int panelHeight = grid.height() + 89;
    const auto edges = columnEdges(grid.colWidths());
    const stage::AnswerPanelLayout layout = stage::layoutAnswerPanel(panelWidth, panelHeight, 2, digits, edges);
    QCOMPARE(toQRect(layout.grid), QRect(4, 50, grid.width(), grid.height()));
    QCOMPARE(int(layout.marks.size()), digits);
    for (int i = 0; i < digits; ++i)
        QCOMPARE(toQRect(layout.marks[std::size_t(i)]), QRect(mark0Left - 34 * i, 10, 32, 32));
    QCOMPARE(int(layout.circles.size()), 2 * digits);
    for (int i = 0; i < 2 * digits; ++i) {
        const stage::CellAddress digit = grid.operandDigitCell(i < digits ? 1 : 2, i % digits + 1);
        const double columnCentre = 4 + (edges(digit.col) + edges(digit.col + 1)) / 2.0;
        const PixelRect &circle = layout.circles[std::size_t(i)];
        QCOMPARE(toQRect(circle), QRect(circle.left, panelHeight - 28, 20, 20));
        QCOMPARE(circle.left + 10.0, columnCentre);
    }
}

// Guards d = round((width of the digit's column - 20) / 2) with halves to the
// even neighbour: 33-pixel columns give 6, 35-pixel columns give 8.
void TestStageLayout::circleGapRoundsHalfToEven()
{
    for (const auto &row : {std::pair{33, 6}, std::pair{35, 8}, std::pair{34, 7}}) {
        const int width = row.first;
        const int d = row.second;
        const auto edges = [width](int col) { return col == 0 ? 0.0 : 6.0 + width * (col - 1); };
        const stage::AnswerPanelLayout layout = stage::layoutAnswerPanel(400, 137, 2, 3, edges);
        QCOMPARE(layout.circles[0].left, 4 + 6 + d);
        QCOMPARE(layout.circles[1].left, 4 + 6 + d + width);
        // Operand 2's circles step over the sign column.
        QCOMPARE(layout.circles[3].left, 4 + 6 + d + 4 * width);
    }
}

void TestStageLayout::stageScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("plateLeft");
    QTest::addColumn<int>("plateMiddle0");
    QTest::addColumn<int>("plateRight");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("back");
    QTest::addColumn<QRect>("finish");
    QTest::addColumn<QRect>("concentration");
    QTest::newRow("1280 x 775, format 1, 3 digits")
        << 1280 << 775 << 1 << 3 << 1280 << 630 << 699 << 861 << QRect(384, 151, 512, 191) << QRect(527, 442, 226, 182)
        << QRect(347, 574, 150, 50) << QRect(783, 574, 150, 50) << QRect(20, 90, 1240, 655);
    QTest::newRow("1024 x 743, format 2, 8 digits: halves go to even")
        << 1024 << 743 << 2 << 8 << 1024 << 502 << 571 << 733 << QRect(30, 158, 965, 191) << QRect(31, 419, 962, 137)
        << QRect(31, 586, 150, 50) << QRect(843, 586, 150, 50) << QRect(20, 90, 984, 623);
    QTest::newRow("1025 x 744, format 1, 10 digits: odd width, buttons moved in")
        << 1025 << 744 << 1 << 10 << 1025 << 502 << 572 << 734 << QRect(54, 86, 917, 291) << QRect(182, 477, 662, 182)
        << QRect(17, 609, 150, 50) << QRect(858, 609, 150, 50) << QRect(20, 90, 985, 624);
    QTest::newRow("1024 x 743, format 1, 10 digits: a narrower grid, the buttons inside the outline")
        << 1024 << 743 << 1 << 10 << 1024 << 502 << 571 << 733 << QRect(54, 85, 917, 291) << QRect(181, 476, 662, 182)
        << QRect(17, 608, 150, 50) << QRect(857, 608, 150, 50) << QRect(20, 90, 984, 623);
    QTest::newRow("1024 x 743, format 1, 9 digits: the buttons moved in off the outline")
        << 1024 << 743 << 1 << 9 << 1024 << 502 << 571 << 733 << QRect(90, 85, 845, 291) << QRect(195, 476, 634, 182)
        << QRect(17, 608, 150, 50) << QRect(857, 608, 150, 50) << QRect(20, 90, 984, 623);
    QTest::newRow("1280 x 775, format 2, 8 digits")
        << 1280 << 775 << 2 << 8 << 1280 << 630 << 699 << 861 << QRect(158, 174, 965, 191) << QRect(51, 435, 1178, 137)
        << QRect(51, 602, 150, 50) << QRect(1079, 602, 150, 50) << QRect(20, 90, 1240, 655);
    QTest::newRow("1280 x 775, format 1, 9 digits")
        << 1280 << 775 << 1 << 9 << 1280 << 630 << 699 << 861 << QRect(218, 101, 845, 291) << QRect(323, 492, 634, 182)
        << QRect(143, 624, 150, 50) << QRect(987, 624, 150, 50) << QRect(20, 90, 1240, 655);
}

// Guards layoutStageScreen: the clock plate's pieces, the clock box, the
// list and panel centred across with the list's top by format, the buttons
// beside (format 1) or under (format 2) the panel, moved in just enough where
// they would reach the window's outline (17 pixels in from either side), and
// the countdown panel.
void TestStageLayout::stageScreen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(int, settingsWidth);
    QFETCH(int, plateLeft);
    QFETCH(int, plateMiddle0);
    QFETCH(int, plateRight);
    QFETCH(QRect, list);
    QFETCH(QRect, panel);
    QFETCH(QRect, back);
    QFETCH(QRect, finish);
    QFETCH(QRect, concentration);
    const stage::QuestionListGeometry listGeometry(digits);
    const stage::AnswerGridGeometry grid(format, digits, settingsWidth);
    const stage::StageScreenLayout layout = stage::layoutStageScreen(
        width, height, format, listGeometry.width(), listGeometry.height(), grid.width(), grid.height());
    QCOMPARE(layout.clockPlateLeftCap, plateLeft);
    QCOMPARE(layout.clockPlateMiddle.front(), plateMiddle0);
    QCOMPARE(layout.clockPlateMiddle.back(), plateMiddle0 + 160);
    for (std::size_t k = 1; k < layout.clockPlateMiddle.size(); ++k)
        QCOMPARE(layout.clockPlateMiddle[k], layout.clockPlateMiddle[k - 1] + 2);
    QCOMPARE(layout.clockPlateRightCap, plateRight);
    QCOMPARE(toQRect(layout.picTime), QRect(plateMiddle0, 0, 162, 81));
    QCOMPARE(toQRect(layout.gTumSorular), list);
    QCOMPARE(toQRect(layout.pSoruAlt), panel);
    QCOMPARE(toQRect(layout.btnBack), back);
    QCOMPARE(toQRect(layout.btnFinish), finish);
    QCOMPARE(toQRect(layout.picConcentration), concentration);
}

// Guards the choice for odd widths: the clock box always starts on the
// plate's first middle column, so no cap pixel shows inside it.
void TestStageLayout::clockBoxCoversThePlateMiddle()
{
    for (int width = 900; width <= 1400; ++width) {
        const stage::StageScreenLayout layout = stage::layoutStageScreen(width, 775, 1, 512, 191, 218, 128);
        QCOMPARE(layout.picTime.left, layout.clockPlateMiddle.front());
        QCOMPARE(layout.clockPlateRightCap, layout.clockPlateMiddle.back() + 2);
    }
}

// Guards the vertical placing: format 1 centres list, gap and panel; format
// 2 puts the panel 70 pixels under the list and the group 15 pixels above
// the centre.
void TestStageLayout::formatTwoStandsAboveTheCentre()
{
    for (const int height : {743, 775, 1000}) {
        const stage::StageScreenLayout one = stage::layoutStageScreen(1280, height, 1, 512, 191, 218, 128);
        QCOMPARE(one.pSoruAlt.top - (one.gTumSorular.top + one.gTumSorular.height), 100);
        const int oneBelow = height - (one.pSoruAlt.top + one.pSoruAlt.height);
        QVERIFY(std::abs(oneBelow - one.gTumSorular.top) <= 1);

        const stage::StageScreenLayout two = stage::layoutStageScreen(1280, height, 2, 512, 191, 490, 48);
        QCOMPARE(two.pSoruAlt.top - (two.gTumSorular.top + two.gTumSorular.height), 70);
        const int twoBelow = height - (two.pSoruAlt.top + two.pSoruAlt.height);
        QVERIFY(std::abs((twoBelow - two.gTumSorular.top) - 30) <= 1);
    }
}

// Guards a list too high to centre with the answer panel (a practice list of
// three bands with verdict rows on a 743-pixel window) going up under the
// clock box; a list that fits keeps its centred place.
void TestStageLayout::listClearOfTheClock()
{
    const stage::QuestionListGeometry practice(10, 10, 10, true);
    const stage::AnswerGridGeometry grid(1, 10, 10, 1024);
    const stage::StageScreenLayout high
        = stage::layoutStageScreen(1024, 743, 1, practice.width(), practice.height(), grid.width(), grid.height());
    QCOMPARE(high.gTumSorular.top, stage::StageScreenLayout::highestListTop);
    QVERIFY(high.gTumSorular.top - 4 >= high.picTime.top + high.picTime.height);
    QVERIFY(high.pSoruAlt.top + high.pSoruAlt.height <= 743);
    const stage::StageScreenLayout centred = stage::layoutStageScreen(1280, 775, 1, 512, 191, 218, 128);
    QCOMPARE(centred.gTumSorular.top, (775 - (191 + 128 + 100 + 54)) / 2);
}

QTEST_APPLESS_MAIN(TestStageLayout)
#include "tst_stagelayout.moc"
