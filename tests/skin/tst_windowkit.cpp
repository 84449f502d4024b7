#include "skin/WindowKit.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

// Work put off until a window has painted: the results' history stored after
// their first paint.
class TestWindowKit : public QObject
{
    Q_OBJECT

private slots:
    void afterNextPaint_data();
    void afterNextPaint();
};

void TestWindowKit::afterNextPaint_data()
{
    QTest::addColumn<QString>("gone");  // what goes before the window paints
    QTest::newRow("nothing") << "";
    QTest::newRow("the context") << "context";
    QTest::newRow("the window") << "window";
}

// Guards the work run during the paint (the window half drawn), more than
// once, or for a context or window that is gone (a call into freed memory):
// once, after the paint, and only while both are there.
void TestWindowKit::afterNextPaint()
{
    QFETCH(QString, gone);
    auto window = std::make_unique<QWidget>();
    window->resize(200, 100);
    auto context = std::make_unique<QObject>();
    int calls = 0;
    int callsAtPaint = -1;
    // Installed before the watch, so it sees a paint after the watch has: a
    // call made at the paint itself shows here.
    class PaintSeen : public QObject
    {
    public:
        PaintSeen(int &calls, int &seen) : m_calls(calls), m_seen(seen) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && m_seen < 0)
                m_seen = m_calls;
            return false;
        }

    private:
        int &m_calls;
        int &m_seen;
    } paintSeen(calls, callsAtPaint);
    window->installEventFilter(&paintSeen);
    skin::afterNextPaint(*window, *context, [&calls] { ++calls; });

    if (gone == "context")
        context.reset();
    QPointer<QWidget> watched = window.get();
    if (gone == "window")
        window.reset();
    else
        window->show();
    if (window) {
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(callsAtPaint >= 0);
        QCOMPARE(callsAtPaint, 0);
        window->repaint();
    }
    QTest::qWait(50);
    QCOMPARE(calls, gone.isEmpty() ? 1 : 0);
    // The watch has gone with the paint, or with the window.
    if (watched)
        QCOMPARE(watched->findChildren<QObject *>().size(), 0);
}

QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
