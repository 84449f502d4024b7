#include "platform/Surface.h"

#include <QtTest>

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

void drawMark(Surface &surface)
{
    surface.paintWith([](QPainter &painter) { painter.fillRect(mark, markColour); });
}

// A composition that gives up half-way, leaving its scope by a return.
bool composeOrGiveUp(Surface &surface, bool giveUp)
{
    Surface::PersistentDrawing persistent(surface);
    surface.clear();
    if (giveUp)
        return false;
    drawMark(surface);
    return true;
}

void drawMarkAt(Surface &surface, Where where)
{
    using Persistent = Surface::PersistentDrawing;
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
        Surface::Batch batch(surface);
        drawMark(surface);
        break;
    }
    }
}

// A 40 x 30 surface showing the background alone.
std::unique_ptr<Surface> blankSurface()
{
    auto surface = std::make_unique<Surface>();
    surface->setBackgroundColour(background);
    surface->resize(40, 30);
    Surface::PersistentDrawing scope(*surface);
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
    Surface &surface = *owner;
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
    Surface &surface = *owner;
    {
        Surface::PersistentDrawing scope(surface);
        drawMark(surface);
    }
    const QRect screenMark = mark.translated(mark.width() + 4, 0);
    surface.paintWith([&](QPainter &painter) { painter.fillRect(screenMark, Qt::black); });

    if (inScope) {
        Surface::PersistentDrawing scope(surface);
        surface.clear();
    } else {
        surface.clear();
    }
    QCOMPARE(at(surface.persistentImage(), mark.center()), inScope ? background : markColour);
    QCOMPARE(at(surface.screenImage(), mark.center()), inScope ? background : markColour);
    // Drawing on the screen survives a clear of the persistent image alone.
    QCOMPARE(at(surface.screenImage(), screenMark.center()), inScope ? QColor(Qt::black) : background);
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
