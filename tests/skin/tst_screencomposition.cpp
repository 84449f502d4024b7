#include "platform/Surface.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"

#include <QTest>

using skin::Look;

Q_DECLARE_METATYPE(Look)

namespace {

QRect toQRect(const atlas::Rect &r)
{
    return QRect(r.x, r.y, r.w, r.h);
}

// The first pixel of `placed` in `image` that differs from the atlas piece
// `piece`, as text; empty when the piece stands there whole.
QString pieceMismatch(const QImage &image, const QRect &placed, const atlas::Rect &piece)
{
    const QImage &atlasImage = skin::pSablon(1.0);
    for (int y = 0; y < piece.h; ++y) {
        for (int x = 0; x < piece.w; ++x) {
            const QRgb want = atlasImage.pixel(piece.x + x, piece.y + y) | 0xFF000000u;
            const QRgb got = image.pixel(placed.x() + x, placed.y() + y) | 0xFF000000u;
            if (want != got)
                return QString("at (%1, %2): %3, expected %4")
                    .arg(placed.x() + x)
                    .arg(placed.y() + y)
                    .arg(got, 6, 16, QChar('0'))
                    .arg(want, 6, 16, QChar('0'));
        }
    }
    return {};
}

constexpr int W = 400;
constexpr int H = 300;

}  // namespace

class TestScreenComposition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initPictures();
        registerProgramFonts();
    }
    void framePieces_data();
    void framePieces();
    void controlFrameCorners_data();
    void controlFrameCorners();
    void stageLookOnTheScreen_data();
    void stageLookOnTheScreen();
};

void TestScreenComposition::framePieces_data()
{
    QTest::addColumn<Look>("look");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRect>("piece");
    const QPoint topRight(W - 30, 0);
    const QPoint bottomLeft(0, H - 40);
    const QPoint bottomRight(W - 40, H - 40);
    const std::tuple<const char *, Look, atlas::Rect, atlas::Rect> looks[] = {
        {"settings", Look::Settings, atlas::settingsTopLeftCorner, atlas::settingsTopRightCorner},
        {"competition background", Look::CompetitionBackground, atlas::headerLeftPieceBackground,
         atlas::headerRightPieceBackground},
        {"stage", Look::Stage, atlas::headerLeftPieceStage, atlas::headerRightPieceStage},
    };
    for (const auto &[name, look, left, right] : looks) {
        QTest::addRow("%s: top left", name) << look << QPoint(0, 0) << toQRect(left);
        QTest::addRow("%s: top right", name) << look << topRight << toQRect(right);
        QTest::addRow("%s: bottom left", name) << look << bottomLeft << toQRect(atlas::bottomLeftCorner);
        QTest::addRow("%s: bottom right", name) << look << bottomRight << toQRect(atlas::bottomRightCorner);
    }
}

// Guards each look's corner and header pieces against being copied to the
// wrong place or from the wrong region: every pixel of the piece must stand
// at its place in the composed window.
void TestScreenComposition::framePieces()
{
    QFETCH(Look, look);
    QFETCH(QPoint, at);
    QFETCH(QRect, piece);
    platform::Surface window;
    window.resize(W, H);
    skin::drawWindowFrame(window, look);
    const QString mismatch = pieceMismatch(window.persistentImage(), QRect(at, piece.size()),
                                           {piece.x(), piece.y(), piece.width(), piece.height()});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestScreenComposition::controlFrameCorners_data()
{
    QTest::addColumn<QRect>("control");
    QTest::newRow("settings panel") << QRect(25, 120, 350, 140);
    QTest::newRow("odd sizes") << QRect(31, 101, 117, 93);
}

// Guards the control frame's four corners: each 10 x 10 corner piece whole at
// its place around the control, 4 pixels outside its top and left edges and
// 6 pixels inside its right and bottom ones.
void TestScreenComposition::controlFrameCorners()
{
    QFETCH(QRect, control);
    platform::Surface window;
    window.resize(W, H);
    skin::drawWindowFrame(window, Look::Settings);
    skin::drawControlFrame(window, control);
    const int L = control.left();
    const int T = control.top();
    const int w = control.width();
    const int h = control.height();
    const std::pair<QPoint, atlas::Rect> corners[] = {
        {QPoint(L - 4, T - 4), atlas::frameTopLeftCorner},
        {QPoint(L + w - 6, T - 4), atlas::frameTopRightCorner},
        {QPoint(L - 4, T + h - 6), atlas::frameBottomLeftCorner},
        {QPoint(L + w - 6, T + h - 6), atlas::frameBottomRightCorner},
    };
    for (const auto &[at, piece] : corners) {
        const QString mismatch = pieceMismatch(window.persistentImage(), QRect(at, QSize(piece.w, piece.h)), piece);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

void TestScreenComposition::stageLookOnTheScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024 x 768") << QSize(1024, 743);
    QTest::newRow("1280 x 800") << QSize(1280, 775);
    QTest::newRow("odd sizes") << QSize(1097, 611);
}

// Guards what the stage window shows: its look, titles and control frames,
// kept as copies and text and drawn again at each paint, must show on the
// screen exactly as composed into an image, in the whole window and in the
// parts a paint is asked for.
void TestScreenComposition::stageLookOnTheScreen()
{
    QFETCH(QSize, size);
    const QColor background(0xC5, 0xD6, 0xED);
    platform::Surface listed;
    platform::Surface imaged;
    for (platform::Surface *window : {&listed, &imaged}) {
        window->resize(size);
        window->setBackgroundColour(background);
        if (window == &imaged) {
            // Any other drawing makes the layer an image from then on.
            platform::Surface::PersistentDrawing persistent(*window);
            window->paintWith([](QPainter &) {});
        }
        skin::drawStageLook(*window, "COMPETITION STAGE");
        skin::drawControlFrame(*window, QRect(40, 90, size.width() - 80, 200));
        skin::drawControlFrame(*window, QRect(41, 330, 517, 121));
    }
    // On a high-density screen (the test run again on one) the images have
    // its ratio: a part of the window is that many pixels of them.
    const QImage expected = imaged.persistentImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = expected.devicePixelRatio();
    QCOMPARE(ratio, listed.devicePixelRatioF());
    QCOMPARE(listed.persistentImage().convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(listed.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    for (const QRect &part : {QRect(200, 0, 300, 30), QRect(size.width() - 131, 1, 120, 29), QRect(35, 85, 20, 400)}) {
        const QRect pixels = QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio).toRect();
        QCOMPARE(listed.grab(part).toImage().convertToFormat(QImage::Format_RGB32), expected.copy(pixels));
    }
    // The titles are drawn: navy at the left of the header, red at its right.
    const auto count = [&](QRgb colour) {
        int n = 0;
        for (int y = 0; y < 30 * ratio; ++y)
            for (int x = 0; x < expected.width(); ++x)
                n += (expected.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
        return n;
    };
    QVERIFY(count(qRgb(0, 0, 0x80)) > 100);
    QVERIFY(count(qRgb(0xFF, 0, 0)) > 50);
}

QTEST_MAIN(TestScreenComposition)
#include "tst_screencomposition.moc"
