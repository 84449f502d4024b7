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
    void preparedFrame_data();
    void preparedFrame();
    void preparedStageLook_data();
    void preparedStageLook();
    void framesAfterReleasingTheAtlas();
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

namespace {

// The frame drawWindowFrame draws for a window of `size` and `background`
// with nothing prepared.
QImage frameDrawnAtOnce(QSize size, const QColor &background, Look look)
{
    platform::Surface window;
    window.resize(size);
    window.setBackgroundColour(background);
    skin::drawWindowFrame(window, look);
    return window.persistentImage();
}

}  // namespace

void TestScreenComposition::preparedFrame_data()
{
    QTest::addColumn<QSize>("preparedSize");
    QTest::addColumn<Look>("preparedLook");
    QTest::addColumn<QColor>("preparedBackground");
    const QColor background(0xC5, 0xD6, 0xED);
    QTest::newRow("for the window") << QSize(W, H) << Look::Settings << background;
    QTest::newRow("another size") << QSize(W + 10, H) << Look::Settings << background;
    QTest::newRow("another look") << QSize(W, H) << Look::Stage << background;
    QTest::newRow("another background") << QSize(W, H) << Look::Settings << QColor(Qt::red);
}

// Guards a frame composed on another thread showing anything but what the
// window would draw itself: taken when it was made for the window, dropped
// (and the frame drawn) when made for another size, look or background.
void TestScreenComposition::preparedFrame()
{
    QFETCH(QSize, preparedSize);
    QFETCH(Look, preparedLook);
    QFETCH(QColor, preparedBackground);
    const QColor background(0xC5, 0xD6, 0xED);
    const QImage expected = frameDrawnAtOnce(QSize(W, H), background, Look::Settings);

    skin::prepareWindowFrame(preparedSize, 1.0, preparedLook, preparedBackground);
    platform::Surface window;
    window.resize(W, H);
    window.setBackgroundColour(background);
    skin::drawWindowFrame(window, Look::Settings);
    QCOMPARE(window.persistentImage(), expected);
}

void TestScreenComposition::preparedStageLook_data()
{
    QTest::addColumn<QSize>("preparedSize");
    QTest::addColumn<QString>("preparedTitle");
    QTest::newRow("for the window") << QSize(W, H) << "COMPETITION STAGE";
    QTest::newRow("another title") << QSize(W, H) << "RESULTS";
    QTest::newRow("another size") << QSize(W, H + 10) << "COMPETITION STAGE";
}

// Guards the stage look composed on another thread, its titles' text drawn
// there, showing anything but what the window draws itself; and the window's
// font left as its own titles leave it.
void TestScreenComposition::preparedStageLook()
{
    QFETCH(QSize, preparedSize);
    QFETCH(QString, preparedTitle);
    const QColor background(0xC5, 0xD6, 0xED);
    platform::Surface drawn;
    drawn.resize(W, H);
    drawn.setBackgroundColour(background);
    skin::drawStageLook(drawn, "COMPETITION STAGE");

    skin::prepareStageLook(preparedSize, 1.0, background, preparedTitle);
    platform::Surface window;
    window.resize(W, H);
    window.setBackgroundColour(background);
    skin::drawStageLook(window, "COMPETITION STAGE");
    QCOMPARE(window.persistentImage(), drawn.persistentImage());
    QCOMPARE(window.textFont(), drawn.textFont());
}

// Guards the atlas's pages given back to the system: a window composed after
// them copies the same pixels as before.
void TestScreenComposition::framesAfterReleasingTheAtlas()
{
    const QColor background(0xC5, 0xD6, 0xED);
    const QImage before = frameDrawnAtOnce(QSize(W, H), background, Look::Stage);
    const QImage atlasBefore = skin::pSablon(1.0).copy();
    skin::releaseAtlasPages();
    QCOMPARE(frameDrawnAtOnce(QSize(W, H), background, Look::Stage), before);
    skin::releaseAtlasPages();
    QCOMPARE(skin::pSablon(1.0), atlasBefore);
}

QTEST_MAIN(TestScreenComposition)
#include "tst_screencomposition.moc"
