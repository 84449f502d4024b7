#include "app/SessionEnd.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

volatile std::sig_atomic_t caughtBefore = 0;

void handlerBefore(int signal)
{
    caughtBefore = signal;
}

}  // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void signalAsksTheEnd_data();
    void signalAsksTheEnd();
};

void TestSessionEnd::signalAsksTheEnd_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM: the session or the system ending") << int(SIGTERM);
    QTest::newRow("SIGHUP: the session or the terminal gone") << int(SIGHUP);
    QTest::newRow("SIGINT: Ctrl+C in a terminal") << int(SIGINT);
}

// Guards a logout or Ctrl+C killing the program on the spot, before its
// history has kept the stages that wait: the signal becomes endRequested on
// the main loop (the handler itself only writes a byte), every time it
// comes, and once the object is gone the handler before it is back.
void TestSessionEnd::signalAsksTheEnd()
{
    QFETCH(int, signal);
    struct sigaction original = {};
    struct sigaction before = {};
    before.sa_handler = handlerBefore;
    sigemptyset(&before.sa_mask);
    QCOMPARE(::sigaction(signal, &before, &original), 0);
    {
        SessionEnd end;
        QSignalSpy asked(&end, &SessionEnd::endRequested);
        for (int time = 1; time <= 2; ++time) {
            QCOMPARE(::raise(signal), 0);
            QTRY_COMPARE(asked.count(), time);
            QCOMPARE(asked.last().at(0).toInt(), signal);
        }
        QCOMPARE(int(caughtBefore), 0);
    }
    QCOMPARE(::raise(signal), 0);
    QCOMPARE(int(caughtBefore), signal);
    caughtBefore = 0;
    ::sigaction(signal, &original, nullptr);
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
