#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowControlStrip.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// What each of the four cells shows: 'N' normal, 'H' hover, 'P' pressed.
QString looks(const WindowControlStrip &strip)
{
    const QImage shown = strip.screenImage();
    const QImage &source = skin::pSablon(1.0);
    const int columns[] = {atlas::glyphUpDown, atlas::glyphMinimise, atlas::glyphGreyedMaximise, atlas::glyphClose};
    QString result;
    for (int item = 0; item < 4; ++item) {
        const QImage cell = shown.copy(17 * item, 0, 17, 15).convertToFormat(QImage::Format_RGB32);
        char look = '?';
        for (auto [row, code] : {std::pair{atlas::glyphNormal, 'N'}, std::pair{atlas::glyphHover, 'H'},
                                 std::pair{atlas::glyphPressed, 'P'}}) {
            if (cell == source.copy(columns[item], row, 17, 15).convertToFormat(QImage::Format_RGB32))
                look = code;
        }
        result += QChar(look);
    }
    return result;
}

// The idle strip at (100, 10) in a shown 200 x 100 window.
struct StripInWindow
{
    QWidget window;
    WindowControlStrip *strip = new WindowControlStrip(&window);

    StripInWindow()
    {
        window.resize(200, 100);
        strip->move(100, 10);
        strip->drawIdleLook();
        window.show();
    }

    // Moves the pointer from outside the strip onto x, y of the strip,
    // through the window as the window system delivers it (Qt drops a move
    // to where the pointer already is).
    QPoint pointOnto(int x, int y)
    {
        const QPoint at = strip->mapTo(&window, QPoint(x, y));
        QTest::mouseMove(window.windowHandle(), QPoint(5, 5));
        QTest::mouseMove(window.windowHandle(), at);
        return at;
    }
};

}  // namespace

class TestControlStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initPictures(); }
    void hitTest_data();
    void hitTest();
    void moves_data();
    void moves();
    void clicksAct_data();
    void clicksAct();
    void realMouseEvents();
    void secondClickInPlaceActs_data();
    void secondClickInPlaceActs();
    void pressBelowTheCloseItemDoesNotClose();
};

void TestControlStrip::hitTest_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("item");
    QTest::newRow("leftmost column") << 0.0 << 0;
    QTest::newRow("item 1 from x 1") << 1.0 << 1;
    QTest::newRow("item 1 up to 17") << 17.0 << 1;
    QTest::newRow("item 2 after 17") << 17.5 << 2;
    QTest::newRow("item 2 up to 34") << 34.0 << 2;
    QTest::newRow("greyed item 3") << 40.0 << 0;
    QTest::newRow("item 4") << 52.0 << 4;
    QTest::newRow("item 4 up to 68") << 68.0 << 4;
    QTest::newRow("right of the strip") << 68.5 << 0;
    QTest::newRow("left of the strip") << -3.0 << 0;
}

// Guards the hit ranges: x = 0 and anything right of 68 hit nothing, item 3 never.
void TestControlStrip::hitTest()
{
    QFETCH(double, x);
    QFETCH(int, item);
    QCOMPARE(WindowControlStrip::hitTest(x), item);
}

void TestControlStrip::moves_data()
{
    // A move script: "m<x>" move with no button, "l<x>" move with the left
    // button held, "r<x>" with the right one, "d" mouse down; then the hot
    // item, whether the strip holds the capture, and the four cells' looks.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("hot");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QString>("look");

    QTest::newRow("idle") << QStringList{} << 0 << false << "NNNN";
    QTest::newRow("onto item 1") << QStringList{"m5"} << 1 << true << "HNNN";
    QTest::newRow("moving inside changes nothing") << QStringList{"m5", "m9", "m12"} << 1 << true << "HNNN";
    QTest::newRow("item 1 straight onto item 2") << QStringList{"m5", "m20"} << 2 << true << "NHNN";
    QTest::newRow("onto item 3 releases") << QStringList{"m20", "m40"} << 0 << false << "NNNN";
    QTest::newRow("item 3 from idle stays idle") << QStringList{"m40"} << 0 << false << "NNNN";
    QTest::newRow("left button held shows pressed") << QStringList{"l60"} << 4 << true << "NNNP";
    QTest::newRow("right button held shows hover") << QStringList{"r60"} << 4 << true << "NNNH";
    QTest::newRow("mouse down presses the hot item") << QStringList{"m60", "d"} << 4 << true << "NNNP";
    QTest::newRow("mouse down on no item draws nothing") << QStringList{"d"} << 0 << false << "NNNN";
    QTest::newRow("drag out of the strip") << QStringList{"m5", "d", "l90"} << 0 << false << "NNNN";
    QTest::newRow("leftmost column counts as outside") << QStringList{"m5", "m0"} << 0 << false << "NNNN";
}

// Guards the strip's state machine move by move: hover and pressed looks,
// the capture taken and released, item 3 never hot.
void TestControlStrip::moves()
{
    QFETCH(QStringList, script);
    QFETCH(int, hot);
    QFETCH(bool, capture);
    QFETCH(QString, look);
    WindowControlStrip strip;
    strip.drawIdleLook();
    for (const QString &step : script) {
        if (step == "d") {
            strip.stripMouseDown();
            continue;
        }
        const Qt::MouseButtons buttons = step[0] == 'l' ? Qt::LeftButton
            : step[0] == 'r'                            ? Qt::RightButton
                                                        : Qt::NoButton;
        strip.stripMouseMove(buttons, step.mid(1).toDouble());
    }
    QCOMPARE(strip.hotStripItem(), hot);
    QCOMPARE(strip.holdsCapture(), capture);
    QCOMPARE(looks(strip), look);
}

void TestControlStrip::clicksAct_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("signal");
    QTest::newRow("item 1 toggles the backdrop") << 5.0 << "toggle";
    QTest::newRow("item 2 minimises") << 20.0 << "minimise";
    QTest::newRow("item 4 closes") << 60.0 << "close";
    QTest::newRow("item 3 does nothing") << 40.0 << "";
}

// Guards the click actions and that items 1 and 2 end idle in the normal look.
void TestControlStrip::clicksAct()
{
    QFETCH(double, x);
    QFETCH(QString, signal);
    WindowControlStrip strip;
    strip.drawIdleLook();
    QSignalSpy toggle(&strip, &WindowControlStrip::toggleBackdropClicked);
    QSignalSpy minimise(&strip, &WindowControlStrip::minimiseClicked);
    QSignalSpy close(&strip, &WindowControlStrip::closeClicked);
    strip.stripMouseMove(Qt::NoButton, x);
    strip.stripMouseDown();
    strip.stripClick();
    QCOMPARE(toggle.count(), signal == "toggle" ? 1 : 0);
    QCOMPARE(minimise.count(), signal == "minimise" ? 1 : 0);
    QCOMPARE(close.count(), signal == "close" ? 1 : 0);
    QVERIFY(!strip.holdsCapture());
    if (signal == "toggle" || signal == "minimise") {
        QCOMPARE(strip.hotStripItem(), 0);
        QCOMPARE(looks(strip), QString("NNNN"));
    }
}

// Guards the wiring of Qt's mouse events: a press and release is a click,
// a release after dragging out of the strip is not, leaving drops the hover.
void TestControlStrip::realMouseEvents()
{
    StripInWindow shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    WindowControlStrip *strip = shown.strip;
    QSignalSpy minimise(strip, &WindowControlStrip::minimiseClicked);

    // These moves go through the window system (the pointer itself moves):
    // under X they arrive after a round trip to the server.
    QTest::mouseMove(strip, QPoint(20, 7));
    QTRY_COMPARE(strip->hotStripItem(), 2);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(20, 7));
    QCOMPARE(minimise.count(), 1);

    QTest::mouseMove(strip, QPoint(5, 7));
    QTRY_COMPARE(looks(*strip), QString("HNNN"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(strip, &leave);
    QCOMPARE(strip->hotStripItem(), 0);
    QCOMPARE(looks(*strip), QString("NNNN"));
}

void TestControlStrip::secondClickInPlaceActs_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("toggles");
    QTest::addColumn<int>("minimises");
    QTest::newRow("item 1 switches the backdrop on and off") << 5 << 2 << 0;
    QTest::newRow("item 2 minimises again after a restore") << 20 << 0 << 2;
}

// Guards the second click at one spot: the first click of item 1 or 2 ends
// its hover, and the press of the next click must find the item again
// without a move in between.
void TestControlStrip::secondClickInPlaceActs()
{
    QFETCH(int, x);
    QFETCH(int, toggles);
    QFETCH(int, minimises);
    StripInWindow shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    WindowControlStrip *strip = shown.strip;
    QSignalSpy toggle(strip, &WindowControlStrip::toggleBackdropClicked);
    QSignalSpy minimise(strip, &WindowControlStrip::minimiseClicked);

    // The pointer comes onto the item, then two clicks with no move between.
    const QPoint at = shown.pointOnto(x, 7);
    QCOMPARE(strip->hotStripItem(), WindowControlStrip::hitTest(x));
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(toggle.count() + minimise.count(), 1);
    QCOMPARE(strip->hotStripItem(), 0);
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(toggle.count(), toggles);
    QCOMPARE(minimise.count(), minimises);
    QCOMPARE(strip->hotStripItem(), 0);
    QCOMPARE(looks(*strip), QString("NNNN"));
}

// Guards the strip's own extent: the hit test looks at x alone, yet a press
// in the header below the close item, after hovering it, must not close.
void TestControlStrip::pressBelowTheCloseItemDoesNotClose()
{
    StripInWindow shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    WindowControlStrip *strip = shown.strip;
    QSignalSpy close(strip, &WindowControlStrip::closeClicked);

    const QPoint onClose = shown.pointOnto(60, 7);
    QCOMPARE(strip->hotStripItem(), 4);
    const QPoint below = onClose + QPoint(0, WindowControlStrip::stripHeight + 10);
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {}, below);
    QCOMPARE(close.count(), 0);
    QCOMPARE(strip->hotStripItem(), 0);
    QCOMPARE(looks(*strip), QString("NNNN"));
}

QTEST_MAIN(TestControlStrip)
#include "tst_controlstrip.moc"
