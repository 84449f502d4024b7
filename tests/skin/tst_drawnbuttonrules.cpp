#include "skin/DrawnButtonRules.h"

#include <QTest>

#include <cmath>

namespace button = skin::button;

class TestDrawnButtonRules : public QObject
{
    Q_OBJECT

private slots:
    void looks_data();
    void looks();
    void pointerInside_data();
    void pointerInside();
    void pieces_data();
    void pieces();
    void captionFit_data();
    void captionFit();
    void moves_data();
    void moves();
};

void TestDrawnButtonRules::looks_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("top");  // -1: no look
    QTest::addColumn<uint>("captionColour");
    QTest::newRow("normal") << "N" << 593 << 0x000000u;
    QTest::newRow("hover") << "H" << 643 << 0x404000u;
    QTest::newRow("pressed") << "P" << 693 << 0x404000u;
    QTest::newRow("lower case") << "n" << -1 << 0u;
    QTest::newRow("empty") << "" << -1 << 0u;
    QTest::newRow("two letters") << "NH" << -1 << 0u;
    QTest::newRow("unused pale look") << "X" << -1 << 0u;
}

// Guards the looks: the rows each state copies, the caption colour, and no
// look at all for any other state text.
void TestDrawnButtonRules::looks()
{
    QFETCH(QString, state);
    QFETCH(int, top);
    QFETCH(uint, captionColour);
    const atlas::ButtonLook *look = button::lookOf(state.toStdString());
    if (top < 0) {
        QVERIFY(!look);
        return;
    }
    QVERIFY(look);
    for (const atlas::Rect &piece : {look->leftEnd, look->middleSlice, look->rightEnd}) {
        QCOMPARE(piece.y, top);
        QCOMPARE(piece.h, 50);
    }
    QCOMPARE(look->leftEnd.x, 68);
    QCOMPARE(look->leftEnd.w, 20);
    QCOMPARE(look->middleSlice.x, 90);
    QCOMPARE(look->middleSlice.w, 10);
    QCOMPARE(look->rightEnd.x, 228);
    QCOMPARE(look->rightEnd.w, 20);
    QCOMPARE(look->captionColour, captionColour);
}

void TestDrawnButtonRules::pointerInside_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    QTest::newRow("leftmost column") << 0.0 << 25.0 << false;
    QTest::newRow("just right of it") << 0.5 << 25.0 << true;
    QTest::newRow("x = W") << 150.0 << 25.0 << true;
    QTest::newRow("past x = W") << 150.5 << 25.0 << false;
    QTest::newRow("top row") << 75.0 << 0.0 << false;
    QTest::newRow("y = H") << 75.0 << 50.0 << true;
    QTest::newRow("past y = H") << 75.0 << 51.0 << false;
    QTest::newRow("left of the button") << -4.0 << 25.0 << false;
    QTest::newRow("above the button") << 75.0 << -1.0 << false;
}

// Guards the inside test at the button's edges (150 x 50).
void TestDrawnButtonRules::pointerInside()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    QCOMPARE(button::pointerInside(x, y, 150, 50), inside);
}

void TestDrawnButtonRules::pieces_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("slices");
    QTest::addColumn<int>("lastSlice");
    QTest::addColumn<int>("rightEnd");
    QTest::newRow("150: slices 0..140, right end 130") << 150 << 15 << 140 << 130;
    QTest::newRow("155: one slice more, clipped") << 155 << 16 << 150 << 135;
    QTest::newRow("151: the last slice just in") << 151 << 16 << 150 << 131;
    QTest::newRow("40") << 40 << 4 << 30 << 20;
    QTest::newRow("5: one slice") << 5 << 1 << 0 << -15;
}

// Guards the slice loop (width / 10 unrounded) and the right end's place:
// every column of the button is covered, none is left blank.
void TestDrawnButtonRules::pieces()
{
    QFETCH(int, width);
    QFETCH(int, slices);
    QFETCH(int, lastSlice);
    QFETCH(int, rightEnd);
    const std::vector<int> xs = button::middleSliceXs(width);
    QCOMPARE(int(xs.size()), slices);
    for (std::size_t i = 0; i < xs.size(); ++i)
        QCOMPARE(xs[i], 10 * int(i));
    QCOMPARE(xs.back(), lastSlice);
    QVERIFY(xs.back() + 10 >= width);
    QCOMPARE(button::rightEndX(width), rightEnd);
}

void TestDrawnButtonRules::captionFit_data()
{
    // The caption is `perPoint` pixels wide per point of font size.
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("perPoint");
    QTest::addColumn<double>("points");
    QTest::newRow("fits at the caption's own size") << 150 << 4.0 << 12.75;  // 51 <= 130
    QTest::newRow("exactly W - 20 fits") << 71 << 4.0 << 12.75;  // 51 <= 51
    QTest::newRow("one pixel short: one point less") << 70 << 4.0 << 11.75;  // 47 <= 50
    QTest::newRow("three points less") << 60 << 4.0 << 9.75;  // 39 <= 40
    QTest::newRow("never fits: stops at the floor") << 25 << 4.0 << 6.75;
}

// Guards the fit loop: one point at a time, only while W - 20 is less than
// the caption's width, and never below the floor.
void TestDrawnButtonRules::captionFit()
{
    QFETCH(int, width);
    QFETCH(double, perPoint);
    QFETCH(double, points);
    QList<double> asked;
    const double fitted = button::fittedCaptionPoints(12.75, width, [&](double p) {
        asked << p;
        return int(std::floor(p * perPoint));
    });
    QCOMPARE(fitted, points);
    QVERIFY(fitted >= button::smallestCaptionPoints);
    for (int i = 1; i < asked.size(); ++i)
        QCOMPARE(asked[i], asked[i - 1] - 1.0);
}

void TestDrawnButtonRules::moves_data()
{
    QTest::addColumn<int>("hot");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("onlyLeft");
    QTest::addColumn<QString>("draw");  // "" for none
    QTest::addColumn<bool>("take");
    QTest::addColumn<bool>("release");
    QTest::addColumn<int>("hotAfter");
    QTest::newRow("entering, no button") << 0 << false << true << false << "H" << true << false << 1;
    QTest::newRow("entering with the left button") << 0 << false << true << true << "P" << true << false << 1;
    QTest::newRow("moving inside a hot button") << 1 << true << true << true << "" << false << false << 1;
    QTest::newRow("leaving under capture") << 1 << true << false << false << "N" << false << true << 0;
    QTest::newRow("leaving while dragging") << 1 << true << false << true << "N" << false << true << 0;
    QTest::newRow("capture lost to another control") << 1 << false << false << false << "" << false << false << 1;
    QTest::newRow("outside, idle") << 0 << false << false << false << "" << false << false << 0;
    QTest::newRow("inside again after a lost capture") << 1 << false << true << false << "" << false << false << 1;
}

// Guards the move rule step by step: which look is drawn on entering and
// leaving, when the capture is taken and released, the hot flag after, and
// the hand pointer exactly while hot.
void TestDrawnButtonRules::moves()
{
    QFETCH(int, hot);
    QFETCH(bool, capture);
    QFETCH(bool, inside);
    QFETCH(bool, onlyLeft);
    QFETCH(QString, draw);
    QFETCH(bool, take);
    QFETCH(bool, release);
    QFETCH(int, hotAfter);
    const button::Move move = button::mouseMove(hot, capture, inside, onlyLeft);
    QCOMPARE(move.draw == 0 ? QString() : QString(QChar(move.draw)), draw);
    QCOMPARE(move.takeCapture, take);
    QCOMPARE(move.releaseCapture, release);
    QCOMPARE(move.hot, hotAfter);
    QCOMPARE(move.handPointer, hotAfter == 1);
}

QTEST_APPLESS_MAIN(TestDrawnButtonRules)
#include "tst_drawnbuttonrules.moc"
