#include "platform/Surface.h"

#include <QBackingStore>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

const QRect mark(10, 6, 8, 5);
const QColor markColour(0xC0, 0x20, 0x40);
const QColor background(0x30, 0x60, 0x90);

// Where the drawing happens, relative to PersistentDrawing scopes.
enum class Where {
    NoScope,
    InScope,
    AfterScope,
    InNestedScopes,
    AfterInnerOfNestedScopes,
    AfterEarlyReturnFromScope,
    InBatchInScope,
};

void drawMark(platform::Surface &surface)
{
    surface.paintWith([](QPainter &painter) { painter.fillRect(mark, markColour); });
}

// A composition that gives up half-way, leaving its scope by a return.
bool composeOrGiveUp(platform::Surface &surface, bool giveUp)
{
    platform::Surface::PersistentDrawing persistent(surface);
    surface.clear();
    if (giveUp)
        return false;
    drawMark(surface);
    return true;
}

void drawMarkAt(platform::Surface &surface, Where where)
{
    using Persistent = platform::Surface::PersistentDrawing;
    switch (where) {
    case Where::NoScope:
        drawMark(surface);
        break;
    case Where::InScope: {
        Persistent persistent(surface);
        drawMark(surface);
        break;
    }
    case Where::AfterScope: {
        Persistent persistent(surface);
    }
        drawMark(surface);
        break;
    case Where::InNestedScopes: {
        Persistent outer(surface);
        Persistent inner(surface);
        drawMark(surface);
        break;
    }
    case Where::AfterInnerOfNestedScopes: {
        Persistent outer(surface);
        {
            Persistent inner(surface);
        }
        drawMark(surface);
        break;
    }
    case Where::AfterEarlyReturnFromScope:
        QVERIFY(!composeOrGiveUp(surface, true));
        drawMark(surface);
        break;
    case Where::InBatchInScope: {
        Persistent persistent(surface);
        platform::Surface::Batch batch(surface);
        drawMark(surface);
        break;
    }
    }
}

// A 40 x 30 surface showing the background alone.
std::unique_ptr<platform::Surface> blankSurface()
{
    auto surface = std::make_unique<platform::Surface>();
    surface->setBackgroundColour(background);
    surface->resize(40, 30);
    platform::Surface::PersistentDrawing scope(*surface);
    surface->clear();
    return surface;
}

QColor at(const QImage &image, const QPoint &point)
{
    return QColor(image.pixel(point));
}

}  // namespace

Q_DECLARE_METATYPE(Where)

class TestSurface : public QObject
{
    Q_OBJECT

private slots:
    void drawingGoesWhereTheScopeSays_data();
    void drawingGoesWhereTheScopeSays();
    void clearWipesWhereTheScopeSays_data();
    void clearWipesWhereTheScopeSays();
    void showsItsBackgroundWhereNothingIsDrawn_data();
    void showsItsBackgroundWhereNothingIsDrawn();
    void paintsAllAroundAnOpaqueChild_data();
    void paintsAllAroundAnOpaqueChild();
    void showsTheLayerAsAnImageWouldHoldIt_data();
    void showsTheLayerAsAnImageWouldHoldIt();
    void keepsWhatAShrinkingCutOff_data();
    void keepsWhatAShrinkingCutOff();
    void keepsEveryCopyOfALongComposition();
    void paintsFirstIntoTheBufferMadeBeforeShowing();
};

void TestSurface::drawingGoesWhereTheScopeSays_data()
{
    QTest::addColumn<Where>("where");
    QTest::addColumn<bool>("persistent");
    QTest::newRow("outside any scope") << Where::NoScope << false;
    QTest::newRow("inside a scope") << Where::InScope << true;
    QTest::newRow("after a scope ended") << Where::AfterScope << false;
    QTest::newRow("inside nested scopes") << Where::InNestedScopes << true;
    QTest::newRow("in the outer scope after the inner one ended") << Where::AfterInnerOfNestedScopes << true;
    QTest::newRow("after a function returned early from its scope") << Where::AfterEarlyReturnFromScope << false;
    QTest::newRow("through a batch inside a scope") << Where::InBatchInScope << true;
}

// Guards the drawing mode leaking past its scope (or an inner scope ending
// the outer one's): persistent drawing must stay after a refresh, screen
// drawing must show at once and vanish at the refresh.
void TestSurface::drawingGoesWhereTheScopeSays()
{
    QFETCH(Where, where);
    QFETCH(bool, persistent);
    const auto owner = blankSurface();
    platform::Surface &surface = *owner;
    drawMarkAt(surface, where);
    const QPoint inside = mark.center();
    const QPoint outside(mark.right() + 2, mark.top());
    QCOMPARE(at(surface.persistentImage(), inside), persistent ? markColour : background);
    QCOMPARE(at(surface.screenImage(), inside), markColour);
    QCOMPARE(at(surface.screenImage(), outside), background);

    surface.refresh();
    QCOMPARE(at(surface.screenImage(), inside), persistent ? markColour : background);
    QCOMPARE(at(surface.persistentImage(), inside), persistent ? markColour : background);
}

void TestSurface::clearWipesWhereTheScopeSays_data()
{
    QTest::addColumn<bool>("inScope");
    QTest::newRow("inside a scope: the persistent image") << true;
    QTest::newRow("outside: the screen drawing only") << false;
}

// Guards clear() wiping the wrong image: inside a scope it fills the
// persistent image with the background, outside it drops only what was drawn
// on the screen.
void TestSurface::clearWipesWhereTheScopeSays()
{
    QFETCH(bool, inScope);
    const auto owner = blankSurface();
    platform::Surface &surface = *owner;
    {
        platform::Surface::PersistentDrawing scope(surface);
        drawMark(surface);
    }
    const QRect screenMark = mark.translated(mark.width() + 4, 0);
    surface.paintWith([&](QPainter &painter) { painter.fillRect(screenMark, Qt::black); });

    if (inScope) {
        platform::Surface::PersistentDrawing scope(surface);
        surface.clear();
    } else {
        surface.clear();
    }
    QCOMPARE(at(surface.persistentImage(), mark.center()), inScope ? background : markColour);
    QCOMPARE(at(surface.screenImage(), mark.center()), inScope ? background : markColour);
    // Drawing on the screen survives a clear of the persistent image alone.
    QCOMPARE(at(surface.screenImage(), screenMark.center()), inScope ? QColor(Qt::black) : background);
}

void TestSurface::showsItsBackgroundWhereNothingIsDrawn_data()
{
    QTest::addColumn<bool>("drawFirst");
    QTest::addColumn<bool>("clearAfter");
    QTest::newRow("nothing drawn yet") << false << false;
    QTest::newRow("cleared before any drawing") << false << true;
    QTest::newRow("drawn, then cleared") << true << true;
}

// Guards the painting of a surface whose persistent image is all background
// (or not made yet): it must show the background colour on the screen, not
// whatever the window held before.
void TestSurface::showsItsBackgroundWhereNothingIsDrawn()
{
    QFETCH(bool, drawFirst);
    QFETCH(bool, clearAfter);
    platform::Surface surface;
    surface.setBackgroundColour(background);
    surface.resize(40, 30);
    if (drawFirst) {
        platform::Surface::PersistentDrawing scope(surface);
        drawMark(surface);
    }
    if (clearAfter) {
        platform::Surface::PersistentDrawing scope(surface);
        surface.clear();
    }
    const QImage shown = surface.grab().toImage();
    QCOMPARE(shown.size(), QSize(40, 30));
    for (const QPoint &point : {QPoint(0, 0), mark.center(), QPoint(39, 29)})
        QCOMPARE(at(shown, point), background);
    QCOMPARE(at(surface.persistentImage(), mark.center()), background);
}

void TestSurface::paintsAllAroundAnOpaqueChild_data()
{
    QTest::addColumn<bool>("persistentMark");
    QTest::addColumn<bool>("screenMark");
    QTest::newRow("nothing drawn: the background") << false << false;
    QTest::newRow("the persistent image") << true << false;
    QTest::newRow("drawing on the screen") << false << true;
}

// Guards the surface's paint skipping parts of what it is asked to paint: an
// opaque child in the middle leaves a frame of rectangles to paint around it,
// and each must show the surface (a mark across the child's row in each).
void TestSurface::paintsAllAroundAnOpaqueChild()
{
    QFETCH(bool, persistentMark);
    QFETCH(bool, screenMark);
    platform::Surface surface;
    surface.setBackgroundColour(background);
    surface.resize(60, 40);
    const QRect middle(20, 12, 20, 16);
    // Opaque marks above, below, left and right of the child, all in one row
    // or column through it.
    const QList<QRect> marks{{28, 2, 4, 4}, {28, 33, 4, 4}, {4, 18, 4, 4}, {50, 18, 4, 4}};
    auto drawMarks = [&] {
        surface.paintWith([&](QPainter &painter) {
            for (const QRect &m : marks)
                painter.fillRect(m, markColour);
        });
    };
    if (persistentMark) {
        platform::Surface::PersistentDrawing scope(surface);
        drawMarks();
    }
    if (screenMark)
        drawMarks();
    QWidget child(&surface);
    child.setGeometry(middle);
    child.setAutoFillBackground(true);
    QPalette palette = child.palette();
    palette.setColor(QPalette::Window, Qt::black);
    child.setPalette(palette);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    const QImage shown = surface.grab().toImage();
    const QColor expected = persistentMark || screenMark ? markColour : background;
    for (const QRect &m : marks)
        QCOMPARE(at(shown, m.center()), expected);
    QCOMPARE(at(shown, middle.center()), QColor(Qt::black));
}

namespace {

// A 6 x 4 picture: red on the left half, green on the right.
QImage twoColourPiece()
{
    QImage piece(6, 4, QImage::Format_RGB32);
    piece.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 3; x < 6; ++x)
            piece.setPixel(x, y, qRgb(0, 0xC0, 0));
    return piece;
}

// Copies, text across an edge and over the copies, and a copy cut by the
// surface's edge, into `surface`'s persistent layer; with `anImage`, into an
// image from the start (any other drawing first makes the layer one).
void drawLayer(platform::Surface &surface, bool anImage)
{
    const QImage piece = twoColourPiece();
    platform::Surface::PersistentDrawing persistent(surface);
    surface.clear();
    if (anImage)
        surface.paintWith([](QPainter &) {});
    {
        platform::Surface::Batch batch(surface);
        for (int x = -3; x < surface.width(); x += 5)
            surface.copyRect(piece, QRect(1, 0, 5, 4), QPoint(x, 3));
    }
    surface.copyRect(piece, QRect(0, 0, 6, 4), QPoint(surface.width() - 4, surface.height() - 2));
    QFont font = surface.font();
    font.setPixelSize(14);
    surface.setTextFont(font);
    surface.setTextColour(markColour);
    surface.drawText(QRect(-2, 1, 40, 12), QStringLiteral("Wg 42"), platform::Surface::TextAlign::Left);
    surface.drawText(QRect(10, 12, 60, 14), QStringLiteral("78 x 9"), platform::Surface::TextAlign::Right);
}

}  // namespace

void TestSurface::showsTheLayerAsAnImageWouldHoldIt_data()
{
    QTest::addColumn<QRect>("part");
    QTest::newRow("the whole surface") << QRect(0, 0, 70, 30);
    QTest::newRow("a part cutting copies and text") << QRect(7, 2, 23, 13);
    QTest::newRow("the bottom right corner") << QRect(60, 24, 10, 6);
}

// Guards the persistent layer kept as a list of copies and text, drawn again
// at each paint: the screen must show, pixel for pixel, what drawing the same
// into an image shows, in a part of the surface as in the whole.
void TestSurface::showsTheLayerAsAnImageWouldHoldIt()
{
    QFETCH(QRect, part);
    platform::Surface listed;
    platform::Surface imaged;
    for (platform::Surface *surface : {&listed, &imaged}) {
        surface->setBackgroundColour(background);
        surface->resize(70, 30);
        drawLayer(*surface, surface == &imaged);
    }
    const QImage expected = imaged.persistentImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(imaged.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(listed.persistentImage().convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(listed.grab(part).toImage().convertToFormat(QImage::Format_RGB32), expected.copy(part));
    // Other drawing makes the list an image, which keeps what the list showed.
    {
        platform::Surface::PersistentDrawing persistent(listed);
        listed.paintWith([](QPainter &) {});
    }
    QCOMPARE(listed.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

void TestSurface::keepsWhatAShrinkingCutOff_data()
{
    QTest::addColumn<bool>("anImage");
    QTest::newRow("a list of copies") << false;
    QTest::newRow("an image") << true;
}

// Guards a surface made smaller and then larger again before its next
// composition: the part the smaller size cut off shows the background, as a
// kept image does, not the drawing that stood there before.
void TestSurface::keepsWhatAShrinkingCutOff()
{
    QFETCH(bool, anImage);
    platform::Surface surface;
    surface.setBackgroundColour(background);
    surface.resize(70, 30);
    drawLayer(surface, anImage);
    const QImage before = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    surface.resize(40, 20);
    surface.grab();
    surface.resize(70, 30);
    const QImage after = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(after.copy(0, 0, 40, 20), before.copy(0, 0, 40, 20));
    for (const QPoint &point : {QPoint(41, 4), QPoint(50, 5), QPoint(69, 29), QPoint(20, 25)})
        QCOMPARE(at(after, point), background);
    QCOMPARE(at(before, QPoint(69, 29)), QColor(0, 0xC0, 0));
}

// Guards a composition of more copies than the layer keeps as a list, which
// then becomes an image: no copy may be lost on the way, the one that finds
// the list full included.
void TestSurface::keepsEveryCopyOfALongComposition()
{
    QImage dots(2, 1, QImage::Format_RGB32);
    dots.setPixel(0, 0, qRgb(0xFF, 0, 0));
    dots.setPixel(1, 0, qRgb(0, 0, 0xFF));
    platform::Surface listed;
    platform::Surface imaged;
    for (platform::Surface *surface : {&listed, &imaged}) {
        surface->setBackgroundColour(background);
        surface->resize(100, 60);
        platform::Surface::PersistentDrawing persistent(*surface);
        surface->clear();
        if (surface == &imaged)
            surface->paintWith([](QPainter &) {});
        for (int i = 0; i < 6000; ++i)
            surface->copyRect(dots, QRect(i % 7 == 0 ? 1 : 0, 0, 1, 1), QPoint(i % 100, i / 100));
    }
    const QImage expected = imaged.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(at(expected, QPoint(0, 0)), QColor(0, 0, 0xFF));
    QCOMPARE(at(expected, QPoint(1, 0)), QColor(0xFF, 0, 0));
    QCOMPARE(listed.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

void TestSurface::paintsFirstIntoTheBufferMadeBeforeShowing()
{
    // An owner with a control, as the settings window is for the stage.
    QWidget owner;
    owner.resize(200, 100);
    auto *control = new QLabel(QStringLiteral("START"), &owner);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    platform::Surface window(&owner, Qt::Tool | Qt::FramelessWindowHint);
    window.setBackgroundColour(background);
    window.resize(120, 80);
    {
        platform::Surface::PersistentDrawing persistent(window);
        window.clear();
        drawMark(window);
    }
    window.prepareFirstPaint();
    QBackingStore *store = window.backingStore();
    QVERIFY(store != nullptr);
    QCOMPARE(store->size(), window.size());
    QPaintDevice *prepared = store->paintDevice();
    QCOMPARE(prepared->devType(), int(QInternal::Image));
    const qint64 preparedImage = static_cast<const QImage *>(prepared)->cacheKey() >> 32;
    // The owner's controls still paint into the owner's buffer.
    QVERIFY(!control->testAttribute(Qt::WA_NativeWindow));
    QCOMPARE(control->internalWinId(), WId(0));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(at(*static_cast<const QImage *>(prepared), mark.center()), markColour);
    QCOMPARE(store->paintDevice(), prepared);
    QCOMPARE(static_cast<const QImage *>(prepared)->cacheKey() >> 32, preparedImage);
    QCOMPARE(at(*static_cast<const QImage *>(prepared), QPoint(100, 70)), background);
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
