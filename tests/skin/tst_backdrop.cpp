#include "skin/frmZFon.h"

#include <QScreen>
#include <QTest>

class TestBackdrop : public QObject
{
    Q_OBJECT

private slots:
    void gradientCornersAndDiagonal();
    void triangleMixesItsCorners_data();
    void triangleMixesItsCorners();
    void handsTheFocusOn();
};

// Guards the backdrop's size and its four corner colours (red 80 top left,
// green 80 top right, blue 80 bottom right, red and green 40 bottom left).
void TestBackdrop::gradientCornersAndDiagonal()
{
    frmZFon backdrop(QGuiApplication::primaryScreen(), [] { return QList<QWidget *>{}; });
    const QImage image = backdrop.persistentImage();
    QCOMPARE(backdrop.geometry(), QRect(0, 0, 1280, 800));
    QCOMPARE(backdrop.windowTitle(), QString("Fon"));
    QCOMPARE(image.pixel(0, 0) | 0xFF000000u, qRgb(80, 0, 0));
    // The far corners are one pixel short of the vertices at (W, 0), (W, H), (0, H).
    const QColor topRight = image.pixelColor(1279, 0);
    QVERIFY(topRight.green() >= 79 && topRight.red() <= 1 && topRight.blue() == 0);
    const QColor bottomRight = image.pixelColor(1279, 799);
    QVERIFY(bottomRight.blue() >= 79 && bottomRight.red() <= 1 && bottomRight.green() <= 1);
    const QColor bottomLeft = image.pixelColor(0, 799);
    QVERIFY(bottomLeft.red() >= 39 && bottomLeft.green() >= 39 && bottomLeft.blue() == 0);
    // On the diagonal both triangles mix only the top-left and bottom-right corners.
    for (int i = 0; i <= 4; ++i) {
        const int x = 320 * i, y = 200 * i;
        if (x >= 1280)
            break;
        const QColor c = image.pixelColor(x, y);
        QCOMPARE(c.green(), 0);
        QCOMPARE(c.red(), (80 * 256 * (4 - i) / 4) >> 8);
        QCOMPARE(c.blue(), (80 * 256 * i / 4) >> 8);
    }
}

void TestBackdrop::triangleMixesItsCorners_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    // Above the diagonal: triangle (top left, top right, bottom right).
    QTest::newRow("top edge middle") << QPoint(640, 0) << QColor(40, 40, 0);
    QTest::newRow("right edge middle, top triangle") << QPoint(1279, 400) << QColor(0, 39, 39);
    // Below it: triangle (top left, bottom right, bottom left).
    QTest::newRow("left edge middle") << QPoint(0, 400) << QColor(60, 20, 0);
    QTest::newRow("bottom edge middle") << QPoint(640, 799) << QColor(19, 19, 39);
}

// Guards the linear mix inside each triangle (each channel 16-bit, shown as
// its high byte), including which triangle a pixel belongs to.
void TestBackdrop::triangleMixesItsCorners()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    frmZFon backdrop(QGuiApplication::primaryScreen(), [] { return QList<QWidget *>{}; });
    const QColor c = backdrop.persistentImage().pixelColor(point);
    QVERIFY2(std::abs(c.red() - colour.red()) <= 1 && std::abs(c.green() - colour.green()) <= 1
                 && std::abs(c.blue() - colour.blue()) <= 1,
             qPrintable(QString("got %1").arg(c.name())));
}

// Guards that the backdrop never keeps the focus: activating it activates
// the front window, unless there is none (the settings window minimised).
void TestBackdrop::handsTheFocusOn()
{
    QWidget front;
    front.setObjectName("frmMain");
    front.resize(300, 200);
    front.show();
    bool minimised = false;
    frmZFon backdrop(QGuiApplication::primaryScreen(),
                     [&] { return minimised ? QList<QWidget *>{} : QList<QWidget *>{&front}; });
    backdrop.show();
    backdrop.activateWindow();
    QTRY_VERIFY(front.isActiveWindow());

    minimised = true;
    backdrop.activateWindow();
    QTRY_VERIFY(backdrop.isActiveWindow());
}

QTEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
