#include "skin/DrawnButton.h"

#include "platform/PointFont.h"
#include "skin/AtlasRegions.h"
#include "skin/DrawnButtonRules.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowControlStrip.h"

#include <QSignalSpy>
#include <QTest>

using skin::DrawnButton;

namespace {

QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

QCursor hand()
{
    return QCursor(skin::loadPicture(pictures::handCursor), pictures::handCursorHotX, pictures::handCursorHotY);
}

// The look a button shows, judged by its two ends (the caption never
// reaches them): 'N', 'H', 'P', or '?' for none of them.
char lookShown(const DrawnButton &b)
{
    const QImage shown = b.screenImage();
    const QImage &source = skin::pSablon(1.0);
    for (const atlas::ButtonLook &look : atlas::buttonLooks) {
        bool same = true;
        for (int y = 0; y < 50 && same; ++y) {
            for (int x = 0; x < 20 && same; ++x) {
                same = pixel(shown, x, y) == pixel(source, look.leftEnd.x + x, look.leftEnd.y + y)
                    && pixel(shown, b.width() - 20 + x, y) == pixel(source, look.rightEnd.x + x, look.rightEnd.y + y);
            }
        }
        if (same)
            return look.state;
    }
    return '?';
}

// Pixels of exactly `rgb` in the image.
int countColour(const QImage &image, QRgb rgb, int *left = nullptr, int *right = nullptr)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixel(image, x, y) != rgb)
                continue;
            ++n;
            if (left)
                *left = std::min(*left, x);
            if (right)
                *right = std::max(*right, x);
        }
    }
    return n;
}

// A hidden widget gets its resize event when it is shown, and the button its
// normal look with it: the button as a layout places it.
void place(DrawnButton &b, int width)
{
    b.resize(width, 50);
    b.show();
}

// A button 150 x 50 in a shown window, with room around it to move off it.
struct ButtonInWindow
{
    ButtonInWindow(const QString &caption, std::optional<QCursor> handPointer)
    {
        window.resize(400, 200);
        button = new DrawnButton(caption, std::move(handPointer), &window);
        button->setGeometry(100, 50, 150, 50);
        window.show();
    }
    ~ButtonInWindow() { window.close(); }

    // The pointer comes in from the window, so the button sees it arrive. On
    // a real X server the moves are pointer warps whose motion the server may
    // fold together under load: the way in is made again until the button
    // has seen it (hot), a few times at most.
    void pointTo(QPoint onButton)
    {
        for (int attempt = 0; attempt < 5 && button->hot() != 1; ++attempt) {
            QTest::mouseMove(&window, QPoint(20, 20));
            QTest::mouseMove(button, onButton);
            // The loop's own condition tells whether the wait was enough.
            static_cast<void>(QTest::qWaitFor([this] { return button->hot() == 1; }, 1000));
        }
    }

    QWidget window;
    DrawnButton *button = nullptr;
};

}  // namespace

class TestDrawnButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void piecesFromTheAtlas_data();
    void piecesFromTheAtlas();
    void captionInItsColour_data();
    void captionInItsColour();
    void otherStateDrawsNothing();
    void moves_data();
    void moves();
    void pointer_data();
    void pointer();
    void captionShrinksAndKeepsItsSize();
    void oneCaptureWithTheControlStrip();
    void realMouseEvents();
    void onlyTheLeftButtonClicks_data();
    void onlyTheLeftButtonClicks();
};

void TestDrawnButton::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestDrawnButton::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestDrawnButton::piecesFromTheAtlas_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("state");
    QTest::newRow("150, normal") << 150 << "N";
    QTest::newRow("150, hover") << 150 << "H";
    QTest::newRow("150, pressed") << 150 << "P";
    QTest::newRow("155, not a multiple of 10") << 155 << "N";
    QTest::newRow("73, hover") << 73 << "H";
}

// Guards the painting: every column of the button is the atlas column the
// slices and ends put there (middle slices from x 0 in steps of 10, then
// the left end and the right end at W - 20 over them), above and below the
// caption, on the screen for the drawn state and in the persistent image in
// the normal look.
void TestDrawnButton::piecesFromTheAtlas()
{
    QFETCH(int, width);
    QFETCH(QString, state);
    DrawnButton b("BACK", hand(), nullptr);
    place(b, width);
    b.drawButton(state, b.caption());
    const QImage &source = skin::pSablon(1.0);
    const int rightEnd = skin::button::rightEndX(width);
    auto check = [&](const QImage &image, const atlas::ButtonLook &look) {
        for (int x = 0; x < width; ++x) {
            atlas::Rect piece = look.middleSlice;
            int dx = x % 10;
            if (x < 20) {
                piece = look.leftEnd;
                dx = x;
            } else if (x >= rightEnd) {
                piece = look.rightEnd;
                dx = x - rightEnd;
            }
            for (int y : {0, 1, 5, 10, 44, 49})
                QCOMPARE(pixel(image, x, y), pixel(source, piece.x + dx, piece.y + y));
        }
    };
    check(b.screenImage(), *skin::button::lookOf(state.toStdString()));
    check(b.persistentImage(), *skin::button::lookOf("N"));
}

void TestDrawnButton::captionInItsColour_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<uint>("colour");
    QTest::newRow("normal: black") << "N" << 0x000000u;
    QTest::newRow("hover: dark olive") << "H" << 0x404000u;
    QTest::newRow("pressed: dark olive") << "P" << 0x404000u;
}

// Guards the caption: drawn in the look's colour (which the bare look does
// not contain), centred across the button.
void TestDrawnButton::captionInItsColour()
{
    QFETCH(QString, state);
    QFETCH(uint, colour);
    const QRgb ink = 0xFF000000u | colour;
    DrawnButton bare("", std::nullopt, nullptr);
    place(bare, 150);
    bare.drawButton(state, "");
    QCOMPARE(countColour(bare.screenImage(), ink), 0);

    DrawnButton b("FINISH", std::nullopt, nullptr);
    place(b, 150);
    b.drawButton(state, "FINISH");
    int left = 150, right = -1;
    QVERIFY(countColour(b.screenImage(), ink, &left, &right) > 20);
    QVERIFY2(std::abs((left + right + 1) - 150) <= 3, qPrintable(QString("%1..%2").arg(left).arg(right)));
}

// Guards any other state text: nothing is painted.
void TestDrawnButton::otherStateDrawsNothing()
{
    DrawnButton b("BACK", std::nullopt, nullptr);
    place(b, 150);
    const QImage before = b.screenImage();
    b.drawButton("X", "BACK");
    b.drawButton("h", "BACK");
    QCOMPARE(b.screenImage(), before);
}

void TestDrawnButton::moves_data()
{
    // A script: "m<x>,<y>" a move with no button, "l<x>,<y>" with the left
    // button held, "r<x>,<y>" with the right one, "b<x>,<y>" with both, "d"
    // a press, "c" a click;
    // then the hot flag, the capture, the look shown and the clicks.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("hot");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QString>("look");
    QTest::addColumn<int>("clicks");
    QTest::newRow("idle") << QStringList{} << 0 << false << "N" << 0;
    QTest::newRow("entering with no button: hover") << QStringList{"m75,25"} << 1 << true << "H" << 0;
    QTest::newRow("entering with the left button: pressed") << QStringList{"l75,25"} << 1 << true << "P" << 0;
    QTest::newRow("entering with the right button: hover") << QStringList{"r75,25"} << 1 << true << "H" << 0;
    QTest::newRow("entering with left and right held: hover") << QStringList{"b75,25"} << 1 << true << "H" << 0;
    QTest::newRow("x = 0 is outside") << QStringList{"m0,25"} << 0 << false << "N" << 0;
    QTest::newRow("x = W is inside") << QStringList{"m150,25"} << 1 << true << "H" << 0;
    QTest::newRow("y = 0 is outside") << QStringList{"m75,0"} << 0 << false << "N" << 0;
    QTest::newRow("y = H is inside") << QStringList{"m75,50"} << 1 << true << "H" << 0;
    QTest::newRow("moves inside draw nothing") << QStringList{"m75,25", "l80,25", "m3,3"} << 1 << true << "H" << 0;
    QTest::newRow("right press on a hot button: pressed") << QStringList{"m75,25", "d"} << 1 << true << "P" << 0;
    QTest::newRow("leaving: normal again") << QStringList{"m75,25", "m0,25"} << 0 << false << "N" << 0;
    QTest::newRow("dragging out of a pressed button")
        << QStringList{"m75,25", "d", "l200,25", "c"} << 0 << false << "N" << 0;
    QTest::newRow("a press on an idle button draws nothing") << QStringList{"d"} << 0 << false << "N" << 0;
    QTest::newRow("a click on an idle button does nothing") << QStringList{"c"} << 0 << false << "N" << 0;
    QTest::newRow("a click while hot") << QStringList{"m75,25", "d", "c"} << 0 << false << "N" << 1;
    QTest::newRow("hot again after a click") << QStringList{"m75,25", "d", "c", "m76,25"} << 1 << true << "H" << 1;
}

// Guards the button's state machine move by move: the looks (pressed only
// with the left button alone held), the hot flag, the capture, and a click
// that acts only while hot and ends idle in the normal look.
void TestDrawnButton::moves()
{
    QFETCH(QStringList, script);
    QFETCH(int, hot);
    QFETCH(bool, capture);
    QFETCH(QString, look);
    QFETCH(int, clicks);
    DrawnButton b("FINISH", hand(), nullptr);
    place(b, 150);
    QSignalSpy clicked(&b, &DrawnButton::clicked);
    for (const QString &step : script) {
        if (step == "d") {
            b.buttonMouseDown();
        } else if (step == "c") {
            b.buttonClick();
        } else {
            const Qt::MouseButtons buttons = step[0] == 'l' ? Qt::MouseButtons(Qt::LeftButton)
                : step[0] == 'r'                            ? Qt::MouseButtons(Qt::RightButton)
                : step[0] == 'b'                            ? Qt::LeftButton | Qt::RightButton
                                                            : Qt::MouseButtons(Qt::NoButton);
            const QStringList xy = step.mid(1).split(',');
            b.buttonMouseMove(buttons, xy[0].toDouble(), xy[1].toDouble());
        }
    }
    QCOMPARE(b.hot(), hot);
    QCOMPARE(b.holdsCapture(), capture);
    QCOMPARE(QString(QChar(lookShown(b))), look);
    QCOMPARE(clicked.count(), clicks);
    // The persistent image holds the normal look whatever is shown.
    QCOMPARE(b.persistentImage().pixel(5, 5), skin::pSablon(1.0).pixel(68 + 5, 593 + 5));
}

void TestDrawnButton::pointer_data()
{
    QTest::addColumn<bool>("withHand");
    QTest::newRow("BACK and FINISH: the hand") << true;
    QTest::newRow("CANCEL: the arrow") << false;
}

// Guards the pointer: the hand while hot for a button that has one, the
// arrow otherwise and after leaving.
void TestDrawnButton::pointer()
{
    QFETCH(bool, withHand);
    DrawnButton b("CANCEL", withHand ? std::optional<QCursor>(hand()) : std::nullopt, nullptr);
    place(b, 150);
    QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);
    b.buttonMouseMove(Qt::NoButton, 75, 25);
    QCOMPARE(b.cursor().shape(), withHand ? Qt::BitmapCursor : Qt::ArrowCursor);
    if (withHand)
        QCOMPARE(b.cursor().hotSpot(), QPoint(pictures::handCursorHotX, pictures::handCursorHotY));
    b.buttonMouseMove(Qt::NoButton, 200, 25);
    QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);
}

// Guards the caption fit on the widget: a caption wider than W - 20 is drawn
// one point smaller at a time until it fits, and the button keeps that size
// when it grows again.
void TestDrawnButton::captionShrinksAndKeepsItsSize()
{
    DrawnButton b("CANCEL", std::nullopt, nullptr);
    place(b, 150);
    QCOMPARE(b.captionPoints(), 12.75);
    const QFont design = platform::pointFont("Tahoma", 12.75, true);
    const int designWidth = QFontMetrics(design).horizontalAdvance("CANCEL");
    const int narrow = designWidth + 20 - 15;  // 15 pixels too narrow
    place(b, narrow);
    const double points = b.captionPoints();
    QVERIFY(points < 12.75);
    QCOMPARE(std::fmod(12.75 - points, 1.0), 0.0);
    QVERIFY(QFontMetrics(platform::withPoints(design, points)).horizontalAdvance("CANCEL") <= narrow - 20);
    QVERIFY(QFontMetrics(platform::withPoints(design, points + 1)).horizontalAdvance("CANCEL") > narrow - 20);
    place(b, 150);
    QCOMPARE(b.captionPoints(), points);
}

// Guards the one mouse capture of the program: a button taking it takes it
// from the control strip (which no longer holds it), and the other way round.
void TestDrawnButton::oneCaptureWithTheControlStrip()
{
    WindowControlStrip strip;
    strip.drawIdleLook();
    DrawnButton b("BACK", hand(), nullptr);
    place(b, 150);
    strip.stripMouseMove(Qt::NoButton, 5);
    QVERIFY(strip.holdsCapture());
    b.buttonMouseMove(Qt::NoButton, 75, 25);
    QVERIFY(b.holdsCapture());
    QVERIFY(!strip.holdsCapture());
    QCOMPARE(strip.hotStripItem(), 1);  // it never heard of the loss
    strip.stripMouseMove(Qt::NoButton, 20);
    QVERIFY(strip.holdsCapture());
    QVERIFY(!b.holdsCapture());
    // The button, without the capture, no longer sees itself leave.
    b.buttonMouseMove(Qt::NoButton, 200, 25);
    QCOMPARE(b.hot(), 1);
}

// Guards the wiring of Qt's mouse events under a window: entering makes the
// button hot, a press and release on it is one click, leaving drops the
// hover, and a press dragged out and released outside does nothing.
void TestDrawnButton::realMouseEvents()
{
    ButtonInWindow shown("BACK", hand());
    QWidget &window = shown.window;
    DrawnButton *b = shown.button;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(b, &DrawnButton::clicked);

    shown.pointTo(QPoint(75, 25));
    QTRY_COMPARE(b->hot(), 1);
    QCOMPARE(lookShown(*b), 'H');
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(75, 25));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(b->hot(), 0);
    QCOMPARE(lookShown(*b), 'N');

    QTest::mouseMove(b, QPoint(70, 25));
    QTRY_COMPARE(b->hot(), 1);
    QTest::mouseMove(&window, QPoint(20, 20));
    QTRY_COMPARE(b->hot(), 0);
    QCOMPARE(lookShown(*b), 'N');

    QTest::mouseMove(b, QPoint(75, 25));
    QTRY_COMPARE(b->hot(), 1);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(75, 25));
    QCOMPARE(lookShown(*b), 'P');
    QTest::mouseMove(b, QPoint(300, 25));
    QTRY_COMPARE(b->hot(), 0);
    QCOMPARE(lookShown(*b), 'N');
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 25));
    QCOMPARE(clicked.count(), 1);
}

void TestDrawnButton::onlyTheLeftButtonClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left button clicks") << Qt::LeftButton << 1;
    QTest::newRow("right button does not") << Qt::RightButton << 0;
    QTest::newRow("middle button does not") << Qt::MiddleButton << 0;
}

// Guards the left-button check on release: without it a right or middle
// click would press BACK, FINISH, CANCEL or CLEAR.
void TestDrawnButton::onlyTheLeftButtonClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, clicks);
    ButtonInWindow shown("CANCEL", std::nullopt);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QSignalSpy clicked(shown.button, &DrawnButton::clicked);
    shown.pointTo(QPoint(75, 25));
    QTRY_COMPARE(shown.button->hot(), 1);
    QTest::mouseClick(shown.button, button, {}, QPoint(75, 25));
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TestDrawnButton)
#include "tst_drawnbutton.moc"
