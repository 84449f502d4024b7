#include "platform/Surface.h"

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

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
