#include "results/ResultsScreen.h"

#include <QTest>

using platform::PixelRect;
using results::ResultsScreenLayout;

Q_DECLARE_METATYPE(PixelRect)

class TestResultsScreen : public QObject
{
    Q_OBJECT

private slots:
    void scoreText_data();
    void scoreText();
    void timeText_data();
    void timeText();
    void layout_data();
    void layout();
    void scoreTableSize();
};

void TestResultsScreen::scoreText_data()
{
    QTest::addColumn<qint64>("thousandths");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("nine right") << qint64(9000) << "."
                                << "9";
    QTest::newRow("none right") << qint64(0) << "."
                                << "0";
    QTest::newRow("complete at the limit") << qint64(10000) << "."
                                           << "10";
    QTest::newRow("three decimals") << qint64(12565) << "."
                                    << "12.565";
    QTest::newRow("trailing zero dropped") << qint64(12500) << "."
                                           << "12.5";
    QTest::newRow("inner zero kept") << qint64(10050) << "."
                                     << "10.05";
    QTest::newRow("one thousandth") << qint64(100001) << "."
                                    << "100.001";
    QTest::newRow("comma locale") << qint64(12565) << ","
                                  << "12,565";
    QTest::newRow("comma locale, whole") << qint64(9000) << ","
                                         << "9";
}

// Guards the score text: exact from its thousandths, no trailing zeros, the
// locale's separator, no separator for a whole number.
void TestResultsScreen::scoreText()
{
    QFETCH(qint64, thousandths);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(results::scoreText(thousandths, separator.toStdString())), text);
}

void TestResultsScreen::timeText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole limit") << 120.0 << "."
                                 << "120.00";
    QTest::newRow("one decimal") << 95.5 << "."
                                 << "95.50";
    QTest::newRow("two decimals") << 37.52 << "."
                                  << "37.52";
    QTest::newRow("below one") << 0.5 << "."
                               << "0.50";
    QTest::newRow("zero") << 0.0 << "."
                          << "0.00";
    QTest::newRow("no grouping") << 1410.0 << "."
                                 << "1410.00";
    QTest::newRow("binary fraction below .x5 rounds as read") << 2.675 << "."
                                                              << "2.68";
    QTest::newRow("comma locale") << 95.5 << ","
                                  << "95,50";
    QTest::newRow("comma locale, limit") << 120.0 << ","
                                         << "120,00";
}

// Guards the "###0.00" time texts: one integer digit at least, always two
// decimals, no grouping, the locale's separator.
void TestResultsScreen::timeText()
{
    QFETCH(double, seconds);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(results::timeText(seconds, separator.toStdString())), text);
}

void TestResultsScreen::layout_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<PixelRect>("score");
    QTest::addColumn<PixelRect>("grid");
    QTest::addColumn<PixelRect>("button");
    QTest::newRow("1280, wide grid") << 1280 << 1164 << PixelRect{290, 90, 700, 140} << PixelRect{58, 310, 1164, 244}
                                     << PixelRect{565, 604, 150, 50};
    QTest::newRow("1024, narrow grid wider than the window")
        << 1024 << 1034 << PixelRect{162, 90, 700, 140} << PixelRect{-5, 310, 1034, 244}
        << PixelRect{437, 604, 150, 50};
    QTest::newRow("odd width: halves to the even pixel")
        << 1281 << 1164 << PixelRect{290, 90, 700, 140} << PixelRect{58, 310, 1164, 244}
        << PixelRect{566, 604, 150, 50};
}

// Guards layoutResultsScreen: the table 90 from the top, the grid 80 below
// it, FINISH 50 below that, all centred across.
void TestResultsScreen::layout()
{
    QFETCH(int, W);
    QFETCH(int, gridWidth);
    QFETCH(PixelRect, score);
    QFETCH(PixelRect, grid);
    QFETCH(PixelRect, button);
    const ResultsScreenLayout l = results::layoutResultsScreen(W, gridWidth, 244);
    QVERIFY(l.gScore == score);
    QVERIFY(l.gTumSorular == grid);
    QVERIFY(l.btnFinish == button);
}

// Guards the score table's size: its columns and rows add up to 700 x 140.
void TestResultsScreen::scoreTableSize()
{
    using results::ScoreTable;
    int twips = 0;
    for (int w : ScoreTable::colTwips)
        twips += w;
    QCOMPARE(twips / 15, ScoreTable::width);
    QCOMPARE(ScoreTable::rowCount * ScoreTable::rowTwips / 15, ScoreTable::height);
}

QTEST_APPLESS_MAIN(TestResultsScreen)
#include "tst_resultsscreen.moc"
